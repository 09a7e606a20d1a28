#pragma once
// The A+B holder-analysis report builder: fills the A+B template (exportWordTemplateAB.docx in
// the run's temporary folder) through the process-wide WordTemplateWriter with the frame (page
// header, title, table of contents, share-change hint) and the chosen sections over both
// registers of two synchronised dates. Every holding change is adjusted for the bonus and
// conversion events of each class; the changes come from one read of both dates' holdings per
// export (ABHoldingChanges). Charts are drawn with the holder report's chart classes into the
// temporary folder. It never saves: the page saves through wordreportexportflow.
// A template writer failure throws WordTemplateError, a picture that cannot be written
// ReportPictureError; the page reports both as "E0060".
#include "DBSrc/dbexportwordreportab.h"
#include "forms/report/reportbuilderkit.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class WordTemplateWriter;

class exportWordForABCommonReport : public ReportBuilderBase
{
    Q_OBJECT
public:
    exportWordForABCommonReport();
    ~exportWordForABCommonReport() override;

    // No word processor refreshes the contents here: always false (update method 1).
    bool exportWordBeforeCheck();
    // Builds the whole document in the template writer: 1 when filled, 0 when the template is
    // missing. The argument selects nothing.
    int exportWordForAB(int flag = 1);
    // The institution holders of the range without a managing institution at the builder's two
    // dates (getUnmatchedOrgCount), read as the sections read their dates.
    QString unmatchedOrgCount(const QString &range);
    // The A+B template the login copies into the temporary folder.
    static const QString templateFileName;

    // Options set by the page before exportWordForAB.
    QString currentDate;
    QString compareDate;
    bool part1 = true, part1_1 = true, part1_2 = true, part1_3 = true, part1_5 = true, part1_6 = true;
    bool part2 = true, part2_1 = true, part2_2 = true;
    bool part3 = true, part3_1 = true, part3_2 = true, part3_3 = true, part3_4 = true, part3_5 = true;
    bool part4 = true, part4_1 = true, part4_2 = true, part4_3 = true, part4_4 = true;

private:
    // The holding institutions of the top ranges, read once per export (1-6, 3-2, 3-3).
    const QList<ABInstitutionRow> &fundCompanies();
    // The share-change notice, then the chosen chapters.
    void exportPart0_EventInfoDescribe();
    void setExportWordParts();
    void exportPart1_HolderInfoSituation();
    void exportPart1_1_HolderInfoSituation(const QStringList &totals);
    void exportPart1_2_HolderInfoSituation(const QStringList &totals);
    void exportPart1_3_HolderInfoSituation(const QList<QStringList> &rows);
    void exportPart1_5_HolderInfoSituation(const QStringList &totals);
    void exportPart1_6_1_HolderInfoSituation(const QStringList &totals);
    void exportPart1_6_2_HolderInfoSituation(const QStringList &totals);
    void exportPart2_HolderStructure();
    void exportPart2_1_Top100HolderStructure();
    void exportPart2_2_Top100HolderHoldingDistribution();
    void exportPart2_DistributionChart();
    void exportPart3_HolderInfoCompare();
    // 3-4 (institution holders) or 3-5 (natural persons).
    void exportHolderGroups(bool persons);
    void exportPart3_1_HolderInfoCompare();
    void exportPart3_2_HolderInfoCompare();
    void exportPart3_3_HolderInfoCompare();
    void exportPart3_4_HolderInfoCompare();
    void exportPart3_5_HolderInfoCompare();
    // One class of chapter four (0 funds .. 3 QFII).
    void exportImportantGroup(int group);
    void exportPart4_ImportantHolderInfoCompare();

    void step();

    std::unique_ptr<dbExportWordForABReport> reportQuery;
    qint64 currentTotalCount = 0;
    qint64 compareTotalCount = 0;
    QList<double> aShareFactors;
    QList<double> bShareFactors;
    double holdingDistributionTotal = 0;
    ABHoldingChanges m_changes;
    bool m_fundCompaniesRead = false;
    QList<ABInstitutionRow> m_fundCompanies;
};
