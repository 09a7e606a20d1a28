#pragma once
// The holder-analysis report builder: fills the report template (exportWordTemplate.docx in
// the run's temporary folder) through the process-wide WordTemplateWriter with the frame
// (page header, title, table of contents, bonus-share hint) and the chosen sections, taking
// every figure from dbExportWordReport and drawing the chart pictures into the temporary
// folder. It never saves: the calling page saves the document (wordreportexportflow.h).
// A failure of the template writer throws WordTemplateError; a chart picture that cannot
// be written throws ReportPictureError; both reach the page, which reports "E0060".
#include "DBSrc/dbexportwordreport.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

class WordTemplateWriter;

class ReportPictureError : public std::runtime_error
{
public:
    explicit ReportPictureError(const QString &path)
        : std::runtime_error(("cannot write picture " + path).toStdString()) {}
};

class exportWordCommonReport : public QObject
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
    QString showCount = QStringLiteral("10");
    QString showRange = QStringLiteral("100");
    QString groupCodes = QStringLiteral("00");
    QString groupNames;
    int groupCount = 0;
    bool wordInstalled = false;
    bool part1 = true, part1_1 = true, part1_2 = true, part1_3 = true, part1_4 = true, part1_5 = true, part1_6 = true;
    bool part2 = true, part2_1 = true, part2_2 = true, part2_3 = true;
    bool part3 = true, part3_1 = true, part3_2 = true, part3_3 = true, part3_4 = true, part3_5 = true, part3_6 = true;
    bool part4 = true, part4_1 = true, part4_2 = true, part4_3 = true, part4_4 = true, part4_5 = true;
    // Where the template is read and the pictures are written (the run's temporary folder
    // unless a caller points elsewhere).
    QString templatePath;
    QString pictureFolder;

    // Time spent per written section ("1-1", "1-4", ...) of the last export, in write order.
    QList<QPair<QString, qint64>> sectionTimes() const { return m_sectionTimes; }

    static const QString placeholder;
    // The template the login copies into the temporary folder.
    static const QString templateFileName;

signals:
    void valueChangedProgress();

private:
    void setExportWordParts();
    void exportPart0_ReportTitle();
    void exportPart0_EventInfoDescribe();
    void exportPart1_HolderInfoSituation();
    void exportPart1_1_HolderInfoSituation(const QStringList &periodCounts);
    void exportPart1_2_HolderInfoSituation(const QStringList &periodCounts);
    void exportPart1_3_HolderInfoSituation();
    void exportPart1_4_HolderInfoSituation(const QList<QStringList> &focusRows, const QStringList &focusSums,
                                           const QStringList &periodCounts);
    void exportPart1_5_HolderInfoSituation(const QStringList &periodCounts);

    QString picturePath(const QString &fileName) const;
    void savePicture(class ReportChartBase &chart, const QString &path);
    void beginSection(const QString &name);
    void endSection();

    QString currentDate;
    QString compareDate;
    std::unique_ptr<dbExportWordReport> reportQuery;
    WordTemplateWriter *templateWriter = nullptr;
    bool applyBonus = true;
    QList<double> stockDividendList;
    QString totalCount;
    QString totalCountBefore;
    QList<QCOM_GroupInfoItem> groupInfoList;

    QList<QPair<QString, qint64>> m_sectionTimes;
    QString m_section;
    QElapsedTimer m_sectionClock;
};
