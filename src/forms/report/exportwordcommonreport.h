#pragma once
// The holder-analysis report builder: fills the report template (exportWordTemplate.docx in
// the run's temporary folder) through the process-wide WordTemplateWriter with the frame
// (page header, title, table of contents, bonus-share hint) and the chosen sections, taking
// every figure from dbExportWordReport and drawing the chart pictures into the temporary
// folder. It never saves: the calling page saves the document (wordreportexportflow.h).
// A failure of the template writer throws WordTemplateError; a chart picture that cannot
// be written throws ReportPictureError; both reach the page, which reports "E0060".
#include "DBSrc/dbexportwordreport.h"
#include "DBSrc/reportroworder.h"
#include "common/RatioText.h"
#include "forms/report/reportbuilderkit.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class WordTemplateWriter;

// Orders of change rows by their signed difference (a text that is not a whole number reads 0).
constexpr auto holderRowDiffGreater = &reportorder::greater<QCOM_HolderCompareItem, &QCOM_HolderCompareItem::difference>;
constexpr auto holderRowDiffLess = &reportorder::less<QCOM_HolderCompareItem, &QCOM_HolderCompareItem::difference>;
constexpr auto orgRowDiffGreater = &reportorder::greater<QCOM_FundProductHoldingItem, &QCOM_FundProductHoldingItem::difference>;
constexpr auto orgRowDiffLess = &reportorder::less<QCOM_FundProductHoldingItem, &QCOM_FundProductHoldingItem::difference>;

class exportWordCommonReport : public ReportBuilderBase
{
    Q_OBJECT
public:
    exportWordCommonReport();
    ~exportWordCommonReport() override;

    // Whether the word processor that refreshes the table of contents on opening is installed;
    // this build writes the contents itself, so the answer is always no (method 1).
    bool exportWordBeforeCheck();
    // Builds the whole document in the template writer; false when the template is missing.
    bool exportWord(const QString &currentDate, const QString &compareDate);

    // Options set by the calling page before exportWord.
    QString groupCodes = QStringLiteral("00");
    QString groupNames;
    int groupCount = 0;
    bool part1 = true, part1_1 = true, part1_2 = true, part1_3 = true, part1_4 = true, part1_5 = true, part1_6 = true;
    bool part2 = true, part2_1 = true, part2_2 = true, part2_3 = true;
    bool part3 = true, part3_1 = true, part3_2 = true, part3_3 = true, part3_4 = true, part3_5 = true, part3_6 = true;
    bool part4 = true, part4_1 = true, part4_2 = true, part4_3 = true, part4_4 = true, part4_5 = true;

    static const QString placeholder;
    // The template the login copies into the temporary folder.
    static const QString templateFileName;

private:
    void setExportWordParts();
    void exportPart0_EventInfoDescribe();
    void exportPart1_HolderInfoSituation();
    void exportPart1_1_HolderInfoSituation(const QStringList &periodCounts);
    void exportPart1_2_HolderInfoSituation(const QStringList &periodCounts);
    void exportPart1_3_HolderInfoSituation();
    void exportPart1_4_HolderInfoSituation(const QList<QStringList> &focusRows, const QStringList &focusSums,
                                           const QStringList &periodCounts);
    void exportPart1_5_HolderInfoSituation(const QStringList &periodCounts);
    void exportPart1_6_1_HolderInfoSituation(const QStringList &periodCounts);
    void exportPart1_6_2_HolderInfoSituation(const QStringList &periodCounts);
    // A current figure against a compare figure brought to the current basis, grouped; changed
    // is false within the bonus tolerance.
    QString changeText(double current, double compare, bool *changed) const;
    void exportPart2_HolderStructure();
    void exportPart2_1_Top100HolderStructure();
    void exportPart2_2_Top100HolderRegionDistribution();
    void exportPart2_3_Top100HolderHoldingDistribution();
    void exportPart3_HolderInfoCompare();
    void exportPart3_1_HolderInfoCompare();
    void exportPart3_2_HolderInfoCompare();
    void exportPart3_3_HolderInfoCompare();
    void exportPart3_4_HolderInfoCompare();
    void exportPart3_5_HolderInfoCompare();
    void exportPart3_6_HolderInfoCompare();
    // 3-5 (institution holders) and 3-6 (natural persons) differ only in texts.
    void exportHolderChangeBlocks(bool organization);
    // The holdings, change and ratio change fields of a total row of 3-4 to 3-6; the change
    // (bonus adjusted) and the ratio change are also given back.
    QMap<QString, QString> changeSumFields(qint64 current, qint64 compare, double *difference, QString *ratio) const;
    void exportPart4_ImportantHolderInfoCompare();
    void exportPart4_1_ImportantHolderInfoCompare();
    void exportPart4_2_ImportantHolderInfoCompare();
    void exportPart4_3_ImportantHolderInfoCompare();
    void exportPart4_4_ImportantHolderInfoCompare();
    void exportPart4_5_ImportantHolderInfoCompare();
    void exportImportantClassBlock(int index);
    struct ImportantTotals
    {
        qint64 sumCur = 0, sumComp = 0, diffSum = 0;
        QString ratio;
    };
    // The rows and the total row of a class block or a group table.
    ImportantTotals writeImportantRows(const QString &rowItem, const QList<QCOM_HolderCompareItem> &rows);
    QString importantDiffSentence(const ImportantTotals &totals) const;
    QString importantSumSentence(const ImportantTotals &totals) const;
    // value * 100 / total with two decimals; "--" without a total.
    QString ratioOfTotal(double value, const QString &total) const;
    // The change of the share of the total shares between the dates (no sign on a change that
    // rounds to zero).
    QString ratioChange(double current, double compare) const;


    QString currentDate;
    QString compareDate;
    std::unique_ptr<dbExportWordReport> reportQuery;
    bool applyBonus = true;
    QList<double> stockDividendList;
    QString totalCount;
    QString totalCountBefore;
    QList<QCOM_GroupInfoItem> groupInfoList;
    // Holders of the current range, counted by 2-3 for its ratios and chart.
    double distributionChartBase = 0;
    // The controlling holders of 3-1, kept until the next report.
    QList<QCOM_HolderCompareItem> controllingHolders;
    const QString orderKeyHolding = QStringLiteral("totalCount");
};
