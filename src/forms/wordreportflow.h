#pragma once
// The page side of the holder-analysis Word report, shared by the pages that offer it (the
// two-period comparison, the overview): the options dialog and the report builder reached
// through registered factories, the progress bar stepped by the builder's signal, the
// document saved into a private temporary folder, the target replaced only after everything
// was written, and the closing message.
//
//   - Until both factories are registered, the page's button says the report is not available.
//   - A builder that fails (result other than 1) or throws, a save that throws or writes
//     nothing, or a target that cannot be replaced: "E0060", and the target file is left as it
//     was. Success: "I0037" ("股东报告导出"), with a red line of the unmatched institution
//     holders when sections 3-3 or 3-4 were chosen and some exist; "打开文件" opens the file.
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class QProgressBar;
class QWidget;

namespace comparereportflow {

// The 24 section flags, in the order part 1, 1-1 .. 1-6, part 2, 2-1 .. 2-3, part 3,
// 3-1 .. 3-6, part 4, 4-1 .. 4-5.
constexpr int kPartCount = 24;
constexpr int kPart3_3 = 14;
constexpr int kPart3_4 = 15;

// What the options dialog hands over when the user presses its export button.
struct ReportOptions
{
    QString showCount;
    QString path;       // the target file
    QString range;
    QString groupCodes; // comma-joined; "00" all groups; empty none
    QString groupNames;
    QVector<bool> parts = QVector<bool>(kPartCount, true);
};

// The report builder as the pages drive it: settings first, then exportWord, which fills the
// process-wide WordTemplateWriter (it does not save) and returns 1 on success; it may throw.
class ReportBuilder : public QObject
{
    Q_OBJECT
public:
    ~ReportBuilder() override;
    QString showCount = QStringLiteral("10");
    QString showRange = QStringLiteral("100");
    QVector<bool> parts = QVector<bool>(kPartCount, true);
    int groupCount = 0;
    QString groupCodes = QStringLiteral("00");
    QString groupNames;
    bool wordInstalled = false;

    virtual bool exportWordBeforeCheck() { return false; }
    virtual int exportWord(int flag, const QString &currentDate, const QString &compareDate) = 0;

signals:
    // One finished section step.
    void valueChangedProgress();
};

// Runs the options dialog for the two dates; false when it was closed without export.
using OptionsDialogFactory =
    std::function<bool(const QString &currentDate, const QString &compareDate, ReportOptions *options)>;
using BuilderFactory = std::function<ReportBuilder *()>;

void registerOptionsDialog(const OptionsDialogFactory &factory);
void registerBuilder(const BuilderFactory &factory);
// Both registered.
bool available();
// The wait of one progress step in milliseconds (500 unless set).
void setStepWait(int milliseconds);
int stepWait();

struct Request
{
    QWidget *page = nullptr;
    QProgressBar *progressBar = nullptr;
    QString currentDate;
    QString compareDate;
    // The number of the user's holder groups (getGroupInfoList of the two dates).
    std::function<int()> groupCount;
    // getUnmatchedOrgCount of the two dates and a range; "0" when there is none.
    std::function<QString(const QString &range)> unmatchedCount;
};

enum class Outcome { Unavailable, Cancelled, Written, Failed };

// The progress range of a report: G + 23, G the number of group sections (codes "00": the
// groups, at most 20; other codes: their number; none: 0).
int groupSections(const QString &groupCodes, int groups);

// Steps 3 to 11 of the report: dialog, builder, progress, save, replace, message.
Outcome run(const Request &request);

} // namespace comparereportflow
