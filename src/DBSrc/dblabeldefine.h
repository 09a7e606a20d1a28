#pragma once
// Holder label definitions (holderLabelMT) and their conditions (holderLabelConditionsTable).
// Labels are kept for the whole company database, not per stock; holderLabelDetailTable
// assigns them to holders per stock.
#include "DBSrc/dbcomholderindicatorcompute.h"
#include "DBSrc/dbfailure.h"
#include "common/CommonItems.h"

#include <QList>
#include <QObject>

class dbLabelDefine : public QObject
{
    Q_OBJECT
public:
    dbLabelDefine() = default;

    // Every label (code, name, built-in flag), by code as text: the built-in codes 1001..1004
    // first, then the user's labels in order of creation. The caller owns the records; empty
    // when the read fails.
    static QList<QCOM_HolderLabelItem *> selectAllLabelInfoList();

    // Imported registers of the current stock.
    static int getAnalyzeFileCount();
    // Stored labels, built-in and user labels alike.
    static int getLabelCount();
    // projectCode and projectName of a classification of commonCodeTable; the caller owns them.
    static QList<QCOM_CommonCodeItem *> getProjectList(const QString &classifyCode);
    // Labels with this name and another code (with an empty code every label counts).
    static int getSameLabelNameCount(const QString &labelName, const QString &labelCode);
    // The conditions of a label by indicator, the greater comparison first; a stored number is
    // given without a trailing ".00" (180 as "180", 0.5 as "0.50"), a missing one as "". The
    // caller owns the records.
    static QList<QCOM_LabelConditionItem *> selectLabelIndicatorInfoList(const QString &labelCode);
    // Replaces the label's conditions and stores its name and flag, in one transaction; false
    // (nothing changed) when a statement fails, with *failure (when given) its cause.
    static bool saveLabelIndicatorInfos(const QString &labelCode, const QString &labelName, const QString &labelFixFlg,
                                        const QList<QCOM_LabelConditionItem *> &conditions,
                                        dbfailure::Kind *failure = nullptr);
    // Removes the label, its conditions and its assignments in every stock, in one transaction;
    // false (nothing changed) when a statement fails, with *failure (when given) its cause.
    static bool deleteLabelInfo(const QString &labelCode, dbfailure::Kind *failure = nullptr);
};
