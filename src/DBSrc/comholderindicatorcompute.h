#pragma once
// The holder behaviour indicator engine. One object runs one mode for one stock:
//   0  compute the indicators of every holder over all register dates and match every label,
//   1  the same for the given holders only (after a same-holder link or unlink),
//   2  match every label again on the stored indicators,
//   3  match the given labels again on the stored indicators (after a label was saved).
// The holdings are read in one ordered pass (holder, then date) and each holder's indicators
// and labels are computed and written when its block ends, so no run holds all rows. The
// deletes and inserts of a run form one transaction: a run stores all its results or none.
#include "DBSrc/dbcomholderindicatorcompute.h"
#include "DBSrc/dbfailure.h"

#include <QObject>
#include <QStringList>
#include <QVector>

class comHolderIndicatorCompute : public QObject
{
    Q_OBJECT
public:
    enum Outcome {
        NotRun,
        Stored,           // the run's results replaced the stored ones
        NothingToCompute, // no register date, or (mode 0) no holder: nothing was changed
        Failed            // a statement failed: everything was rolled back
    };

    // mode 1 needs holderIds, mode 3 labelCodes (an empty list matches no label); the lists are
    // read during doCompute only. The stock is the current one unless setStockCode says else.
    comHolderIndicatorCompute(int mode, QStringList *holderIds, QStringList *labelCodes, QObject *parent = nullptr);
    void setStockCode(const QString &stockCode) { m_stock = stockCode; }

    // Runs the mode on the calling thread; true when the results were stored (outcome Stored).
    bool doCompute();
    Outcome outcome() const { return m_outcome; }
    // Why a Failed run failed (another program holds the database, the disk is full, ...).
    dbfailure::Kind failureKind() const { return m_failureKind; }
    // Holders whose indicators were computed (modes 0, 1) or matched (modes 2, 3).
    int holderCount() const { return m_holderCount; }
    int labelAssignmentCount() const { return m_assignmentCount; }

    // The indicators of one holder from its holding rows (ascending by date), the register
    // dates of the stock (ascending) and the stock-dividend factors of each window, stored under
    // the index of its earlier date.
    static QCOM_HolderIndicatorItem computeHolderIndicators(const QString &stockCode, const QString &holderId,
                                                            const QStringList &dates, const QVector<QList<double>> &factors,
                                                            const QVector<HoldingRow> &rows);
    // Whether the record satisfies every condition (a label without conditions: always).
    static bool mateLabelConditions(const QList<QCOM_LabelConditionItem> &conditions, const QCOM_HolderIndicatorItem &record);
    // The factor lists of the windows between consecutive register dates.
    static QVector<QList<double>> makeDividendFactors(const QStringList &dates, const QList<DividendEvent> &events);

signals:
    void valueChanged(int iNum);

private:
    struct Condition
    {
        int field = -1;   // position in the record; -1 never satisfied
        int compare = 0;  // 1..5; 0 never satisfied
        bool yesNo = false;
        QString yesNoCode;
        double threshold = 0;
    };
    struct Label
    {
        QString code;
        QVector<Condition> conditions;
    };
    static QVector<Label> compileLabels(const QStringList &codes, const QList<QCOM_LabelConditionItem> &conditions);
    // values: the record's seventeen positions as numbers; lastHold: its zq_Last_holdYN text.
    static bool satisfies(const QVector<Condition> &conditions, const double *values, const QString &lastHold);
    static void numbersOf(const QCOM_HolderIndicatorItem &record, double *values);

    Outcome computeAndStore(bool allHolders);
    Outcome rematchStored(bool allLabels);

    int m_mode;
    QStringList *m_holderIds;
    QStringList *m_labelCodes;
    QString m_stock;
    Outcome m_outcome = NotRun;
    dbfailure::Kind m_failureKind = dbfailure::Kind::None;
    int m_holderCount = 0;
    int m_assignmentCount = 0;
};

// Installs the engine (mode 1) as the same-holder dialogs' recomputation hook.
void installHolderIndicatorRecomputeHook();
