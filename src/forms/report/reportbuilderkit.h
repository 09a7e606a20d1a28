#pragma once
// What the two report builders (exportWordCommonReport, exportWordForABCommonReport) share:
// the template they open, the section clock of their timings, where their pictures go, the
// report charts they both draw, the frame of the document (title, event notice) and the table
// rows whose items and fields they both write. Each builder keeps its own figures and texts;
// the kit only writes what it is given.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <utility>
#include <stdexcept>

class ReportBarLineChart;
class ReportChartBase;
class ReportGroupedBarChart;
class ReportStackedBarChart;
class WordTemplateWriter;

// A chart picture that could not be written; the page reports it as "E0060" with its cause
// (the picture's path and the error number of the failing step).
class ReportPictureError : public std::runtime_error
{
public:
    explicit ReportPictureError(const QString &path, int saveErrno = 0)
        : std::runtime_error(("cannot write picture " + path).toStdString()), m_path(path), m_saveErrno(saveErrno) {}
    QString path() const { return m_path; }
    int saveErrno() const { return m_saveErrno; }

private:
    QString m_path;
    int m_saveErrno;
};

namespace reportkit {

// The time spent per written section ("frame", "1-1", ...) in write order. begin() ends a
// section still open; run() writes one chosen section between begin and end.
class SectionClock
{
public:
    void clear() { m_times.clear(); m_section.clear(); }
    void begin(const QString &name);
    void end();
    void run(bool chosen, const QString &name, const std::function<void()> &write);
    QList<QPair<QString, qint64>> times() const { return m_times; }
    // The sections "<chapter>-1", "<chapter>-2", ... of a builder, each written by its member
    // function when chosen.
    template <typename Builder>
    void runChapter(int chapter, Builder *builder, std::initializer_list<std::pair<bool, void (Builder::*)()>> sections)
    {
        int number = 0;
        for (const auto &section : sections)
            run(section.first, QStringLiteral("%1-%2").arg(chapter).arg(++number),
                [builder, &section] { (builder->*section.second)(); });
    }

private:
    QList<QPair<QString, qint64>> m_times;
    QString m_section;
    QElapsedTimer m_clock;
};

// Calls each chosen part's member function of a builder, in order.
template <typename Builder>
void writeChosen(Builder *builder, std::initializer_list<std::pair<bool, void (Builder::*)()>> parts)
{
    for (const auto &part : parts)
        if (part.first)
            (builder->*part.second)();
}

// The company of the report (the page header and the title).
QString companyName();

// The template a builder reads: templatePath, else fileName in the run's temporary folder.
// Empty (and logged) when there is no such file.
QString templateFile(const QString &templatePath, const QString &fileName);
// Loads the template into the writer and fills the page header.
void loadTemplate(WordTemplateWriter *writer, const QString &path);
// Opens 1-2 (item b2); false, with the notice in resetItem, when the accounts and holdings of
// institutions and natural persons (counts 0..7) are all "0".
bool openTypeShares(WordTemplateWriter *writer, const QStringList &counts, const QString &resetItem);
// Items a1, a2 and a3: the two dates in Chinese and the company.
void writeTitle(WordTemplateWriter *writer, const QString &currentDate, const QString &compareDate);
// The close of the share-change notice, by the kinds of event between the dates.
QString eventNoticeEnd(bool bonus, bool conversion);
// The sentence before a list of the ten largest changes ("股东" / "机构"), with the reference to
// the chapter of all changes when that chapter is written.
QString topChangesSentence(const QString &who, bool chapterOne, bool chapterTwo, bool chapterThree);

// A picture of the builder's folder (the run's temporary folder when none is set).
QString picturePath(const QString &folder, const QString &fileName);
// Draws the chart into path; throws ReportPictureError when it cannot be written.
void savePicture(ReportChartBase &chart, const QString &path);

// A bars-and-line picture: the bars on the left axis, the line on the right one.
struct BarLinePicture
{
    QStringList labels;
    QVector<double> bars;
    QVector<double> line;
    QString title, lineName, barName;
    QSize size{650, 350};
    int xRotation = 0;
    // addBarLabels(percent, decimals, rotation, placement) and addLineLabels(percent, decimals, placement).
    int barPercent = 0, barDecimals = 0, barRotation = 0, barPlacement = 0;
    int linePercent = 0, lineDecimals = 0, linePlacement = 0;
    // Labels from column 0 and the values of the two columns of each row.
    void takeRows(const QList<QVariantList> &rows, int barColumn, int lineColumn);
};
// Series, axes, legend, title and value labels of a bars-and-line chart as the picture's
// rotations and label options say (its texts and values are the chart's own).
void arrangeBarLine(ReportBarLineChart &chart, const BarLinePicture &picture);
void drawBarLine(const BarLinePicture &picture, const QString &path);
// 1-2: institutions' and natural persons' share of the holdings at both dates, stacked;
// arrangeHolderTypeShares lays out a chart of such shares.
void arrangeHolderTypeShares(ReportStackedBarChart &chart);
void drawHolderTypeShares(const QVector<double> &organization, const QVector<double> &person, const QString &path);
// 1-5: the average holdings of institutions and natural persons at both dates, side by side;
// arrangeAverageHoldings lays out a chart of such averages.
void arrangeAverageHoldings(ReportGroupedBarChart &chart);
void drawAverageHoldings(const QVector<double> &current, const QVector<double> &compare, const QString &path);
// 2-2 / 2-3: holders and holdings of the top range by holding size (labels fixed).
void drawHoldingDistribution(const QString &range, const QVector<double> &holders, const QVector<double> &holdings,
                             const QString &path);

// The four important holder classes of chapter four, in their order: type codes, the item
// prefix ("e1".."e4"; rows in prefix + "1t", sentences in prefix + "2", the empty notice in
// prefix + "2r"), the three sentence fields, the subject of the first sentence, the empty
// notice and the log name of the table.
struct ImportantClass
{
    QStringList typeCodes;
    const char *prefix;
    const char *fields[3];
    const char *subject;
    const char *notice;
    const char *logName;
};
const ImportantClass &importantClass(int index);
// Chapter four's head and its four class sections as chosen; block(i) writes class i.
void writeImportantClasses(WordTemplateWriter *writer, SectionClock &sections, const bool (&chosen)[4],
                           const std::function<void(int)> &block);

// Table rows both reports write, one paste each.
// b23t: a term of 1-2 with its two figures and their difference.
void termRow(WordTemplateWriter *writer, const QStringList &row);
// b32t: a class of 1-3/1-4 by rank.
void focusRow(WordTemplateWriter *writer, const QString &name, const QString &holding, const QString &diff,
              const QString &ratio, const QString &ratioDiff);
// b51t: an average holding of 1-5.
void averageRow(WordTemplateWriter *writer, const QString &name, const QString &current, const QString &compare,
                const QString &diff);
// b63t: a holder of the ten largest changes.
void holderChangeRow(WordTemplateWriter *writer, const QString &name, const QString &rank, const QString &current,
                     const QString &compare, const QString &diff, const QString &type);
// b66t: an institution of the ten largest changes.
void fundChangeRow(WordTemplateWriter *writer, const QString &name, const QString &accounts, const QString &rank,
                   const QString &current, const QString &compare, const QString &diff, const QString &type);
// c11t: a holder type of the top range.
void structureRow(WordTemplateWriter *writer, const QStringList &row, const QString &ratio, const QString &mom);
// The holding-size classes of the top range in the tables (the last is the total).
const QStringList &distributionCaptions();
// c21t / c31t: a holding-size class of the top range.
void distributionRow(WordTemplateWriter *writer, const QString &item, const QString &name, const QString &holders,
                     const QString &holdersRatio, const QString &holding, const QString &holdingRatio);
// The sentence of the holding sizes with the most holders and the largest holding.
void distributionSentence(WordTemplateWriter *writer, const QString &item, const QString &range,
                          const QString &mostHolders, const QString &largestHolding);

} // namespace reportkit

// The options, picture folder, timings and progress signal both builders have.
class ReportBuilderBase : public QObject
{
    Q_OBJECT
public:
    // Options set by the calling page before the export.
    QString showCount = QStringLiteral("10");
    QString showRange = QStringLiteral("100");
    bool wordInstalled = false;
    // Where the template is read and the pictures are written (the run's temporary folder
    // unless a caller points elsewhere).
    QString templatePath;
    QString pictureFolder;

    // Time spent per written section ("frame", "1-1", ...) of the last export, in write order.
    QList<QPair<QString, qint64>> sectionTimes() const { return m_sections.times(); }

signals:
    // One step of the page's progress bar.
    void valueChangedProgress();

protected:
    // The title items, then one progress step.
    void exportPart0_ReportTitle(const QString &currentDate, const QString &compareDate);
    QString picturePath(const QString &fileName) const { return reportkit::picturePath(pictureFolder, fileName); }

    WordTemplateWriter *templateWriter = nullptr;
    reportkit::SectionClock m_sections;
};
