#pragma once
// Saved searches ("常用检索") of the advanced-search dialogs and the reference code lists they
// offer. A saved search belongs to one host form and one stock code:
//
//   host-form code (searchBelonged)          dialog
//   "1" SEARCH_BELONGED_TWO_PERIOD            holderCompareAdvanceSearchPopForm
//   "2" SEARCH_BELONGED_INSTITUTION           orgholderanalyzepopformlo_AdvanceSearch
//   "3" SEARCH_BELONGED_HOLDER_SEARCH         holderSearchFormLO_AdvanceSearchPopForm
//   "4" SEARCH_BELONGED_MULTI_PERIOD          holderMultiDateCompareAdvanceSearchPopForm
//                                             (the plain and the chain multi-period pages share it)
//
// A saved search is one searchBaseInfoTable row (id, name, host form, stock) and its criteria,
// the searchConditionTable rows of the same id (criterion code "distinguish" and its value
// text, whose forms each dialog defines). Ids are the host-form code followed by the creation
// time "yyyyMMddhhmmsszzz" (createSearchId), so ordering by id orders by creation; the presets
// the database upgrade seeds (code + "0001"/"0002" + stock code) sort first.
//
// No state but the cause of the last failed write: every page or dialog creates its own
// instance. Records returned are the caller's.
// Reads that fail give empty results; writes run in one transaction and report success.
#include "DBSrc/dbfailure.h"
#include "common/CommonItems.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

class dbAdvanceSearch : public QObject
{
    Q_OBJECT
public:
    dbAdvanceSearch() = default;

    // The most saved searches a host form keeps per stock code (presets included).
    static constexpr int kMaxSavedSearches = 10;

    // id and name of every saved search of the host form and stock, in stored order.
    QList<QCOM_SearchBaseInfoItem *> getSearchBaseInfo(const QString &searchBelonged, const QString &stockCode);
    // The same as a map id -> name: the order in which host pages show their tags.
    QMap<QString, QString> getSearchTagMap(const QString &searchBelonged, const QString &stockCode);
    // distinguish and searchCondition of every criterion of the saved search, in stored order;
    // the records' id stays empty.
    QList<QCOM_SearchConditionItem *> getSearchConditionList(const QString &id);
    // Stores the saved search: its criteria are replaced by the given records (each stored under
    // its own id; the dialogs set it to id) and its base row is written or replaced. All or
    // nothing: false, with both tables as before, when any statement or the commit failed.
    bool saveSearchConditionList(const QString &id, const QString &name, const QString &searchBelonged,
                                 const QString &stockCode, const QList<QCOM_SearchConditionItem *> &conditions);
    // Removes the criteria of id and its base row for the stock. All or nothing, as above.
    bool deleteSearchCondition(const QString &id, const QString &stockCode);

    // Why the last save or delete failed (another program holds the database, the disk is full,
    // ...); None after one that worked.
    dbfailure::Kind failureKind() const { return m_failureKind; }

    // projectCode and projectName of the code list, in stored order.
    QList<QCOM_CommonCodeItem *> getProjectList(const QString &classifyCode);
    // Every code list: classifyCode -> its (projectCode, projectName) pairs in stored order. A
    // list whose rows do not follow each other keeps its last run.
    QMap<QString, QList<QPair<QString, QString>>> getProjectMap();

    // A new saved-search id: the host-form code and the time "yyyyMMddhhmmsszzz".
    static QString createSearchId(const QString &searchBelonged, const QDateTime &at = QDateTime::currentDateTime());

private:
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
};
