#pragma once
// Pure builders of the institution tab and the fund dialogs: the relation tree document, the
// industry allocation option and its summary sentence, the nodes of the holding change chart,
// the attention degree option, and the date list those dialogs ask the service about.
#include "common/CommonItems.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace orginfo {

// How long a section or dialog waits for its reply (ms). Tests shorten it.
int replyTimeoutMs();
void setReplyTimeoutMs(int ms);

// The relation of a related institution as the chart names it: "证券公司分公司" for the two
// spellings that list it together with "券商分公司", else the text unchanged.
QString relationText(const QString &relationship);
// {"data":[root]}: root named after the institution, then the branches 高管, 股东, 关联机构
// for the lists that are not empty, one leaf per element in list order.
QJsonObject relationTreeDocument(const QString &orgName, const QVariantList &holders, const QVariantList &executives,
                                 const QVariantList &relations);
// True when at least one of the three lists has an element.
bool hasRelationData(const QVariantList &holders, const QVariantList &executives, const QVariantList &relations);

// An industry name on the category axis: split over two lines from 8 characters on.
QString industryAxisLabel(const QString &name);
// The bar-and-line option of a fund company's industry allocation; the own industry's two
// entries are highlighted.
QJsonObject allocationOption(const QList<QCOM_EachHoldIndustryInfoItem *> &industries,
                             const QString &belongIndustryName);
// The rich-text sentence above the allocation chart (service texts HTML-escaped); empty when
// the service names no industry of the company.
QString industryMateSentence(const QCOM_FundHoldIndustryInfoItem &summary, const QString &industryStandard);

// The dates the holding change and attention dialogs ask about: the local register dates of
// the range, To, and every quarter end from To back to From, ascending and without
// duplicates. Empty (valid false) when the range is not valid: a missing or malformed bound,
// or From not earlier than To.
QStringList reportRangeDates(const QString &from, const QString &to, const QStringList &localDates,
                             bool *valid = nullptr);
bool isValidReportRange(const QString &from, const QString &to);

// {"nodes":[...]} of "holdingLinePop.html": per reply date the local holding, the shares
// held as a registered holder and the fund shares ("0" when empty), and the first scheme
// whose ex-dividend date falls after the previous date and on or before this one.
QJsonObject holdingLineDocument(const QList<QCOM_FundInfoItem *> &figures,
                                const QList<QCOM_AssignSchemeItem *> &schemes);
// The line option of the attention degree dialog for the dates of the reply.
QJsonObject attentionOption(const QMap<QString, QString> &values, const QString &from, const QString &to);

} // namespace orginfo
