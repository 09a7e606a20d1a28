#pragma once
// What the pages that follow the register dates of a range share (the comparison trend, the
// average holding, the credit analysis, a holder's holding history, a group's holding change):
//
//   row 1  the DateRangeBar (with the page's own choice in front of its buttons, if any),
//   row 2  the data-label choice ("隐藏数据" / "显示数据" and its hint), and where the page
//          follows prices, the price adjustment ("不复权" / "前复权" / "后复权"),
//   row 3  the chart view (WebAxWidget) on "line.html",
//   below  the page's own table and buttons, in rows() of the kit,
//
// and their wiring: the range bar's choice, the price adjustment and the chart page's load
// make the page draw its chart (its buildLineChart slot) and refill its table (its
// changeValueAndChart slot); the data-label choice redraws the chart. A page gives its chart
// option to draw() and fills its table; the kit keeps the table cut to whole rows with column
// widths as shares of the width.
//
// A page writes:
//
//     m_kit = new RangeChartKit(this, look);      // rows 1 to 3 on this page
//     ... its table and buttons into m_kit->rows() ...
//     QMetaObject::connectSlotsByName(this);
//     m_kit->start(this, [this] { return m_db->getDateList(); });   // dates, wiring, chart page
//     m_kit->fitTableOnResize(table, {6, 13, ...});
//
//     void buildLineChart() { m_kit->draw(myChartOption(m_kit->dateFrom(), m_kit->dateTo(), ...)); }
//     void changeValueAndChart() { m_kit->requestChart(); fillMyTable(); }
//     void on_rdoShowDatas_clicked() { m_kit->showLabels(true); }
//     void on_rdoBefRepairQuities_clicked() { m_kit->setPriceMode(1); }
//     void on_axWidget_NavigateComplete(QString) { m_kit->chartPageLoaded(); }
//     void on_axWidget_ProgressChange(int a, int b) { m_kit->chartPageProgress(a, b); }
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class DateRangeBar;
class Document;
class QCheckBox;
class QComboBox;
class QDate;
class QGroupBox;
class QHBoxLayout;
class QJsonObject;
class QLabel;
class QProgressBar;
class QSize;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;
class WebAxWidget;
namespace dbhealth {
class ReadWatch;
}

namespace rangechart {

// The hint's style beside the data-label choice: small grey text, red while values are shown.
QString hintStyle(bool shown);

// The look of row 2: the data-label choice and the price adjustment.
struct OptionsLook
{
    QMargins margins{25, 5, 10, 0};
    int labelBoxHeight = 27;
    // The hint beside the choice: its width, and whether it grows to its whole text.
    int hintWidth = 360;
    bool hintFitsText = false;
    // The hint's style while the values are hidden and while they are shown.
    QString hintStyle = rangechart::hintStyle(false), hintStyleShown = rangechart::hintStyle(true);
    bool priceChoice = false;
    int priceBoxHeight = 27;
};

// The widgets of row 2 (the price ones null without the price adjustment).
struct Options
{
    QGroupBox *labelBox = nullptr;
    QRadioButton *hideLabels = nullptr, *showLabels = nullptr;
    QLabel *hint = nullptr;
    QGroupBox *priceBox = nullptr;
    QRadioButton *noAdjustment = nullptr, *forward = nullptr, *backward = nullptr;
};

// Builds row 2 into row on parent: "gbShowDatas" with "rdoNoShowDatas", "rdoShowDatas" and
// "lblShowDataInfo", then (with the price choice, after a stretch) "gbRepairQuites" with
// "rdoNoRepairQuities", "rdoBefRepairQuities", "rdoAftRepairQuities". Texts, styles and
// pointing-hand cursors set, the values hidden and no adjustment chosen.
Options buildOptions(QWidget *parent, QHBoxLayout *row, const OptionsLook &look);
// Styles the hint for hidden or shown values (and widens it to its text where it grows).
void styleHint(const Options &options, const OptionsLook &look, bool shown);

// The look of a whole range-chart page: the few places where the pages differ, set from the
// defaults with the with... calls: Look(name, 880, 730).withOptions({25, 0, 0, 0}, 29).
struct Look
{
    // The page's object name and size (its minimum height is its height).
    Look(const QString &objectName, int pageWidth, int pageHeight)
        : name(objectName), width(pageWidth), height(pageHeight)
    {
    }

    // The background's object name and the margins of the rows on it.
    Look &withBackground(const QString &objectName, const QMargins &margins);
    // The page's own choice in front of the range buttons (the kit's bar takes it).
    Look &withLeading(QWidget *choice);
    // Row 2's margins, the label box's height, the hint's width and whether it grows to its text.
    Look &withOptions(const QMargins &margins, int labelBoxHeight = 27, int hintWidth = 360, bool hintFitsText = false);
    Look &withHintStyles(const QString &hidden, const QString &shown);
    // The price adjustment after the label choice, its box this high.
    Look &withPrices(int boxHeight = 27);
    Look &withChartBottomMargin(int margin);
    // Object names of the layouts: the page's, the rows', the range bar's row (empty: the bar
    // stands in the rows itself), row 2's and the chart's.
    Look &withLayoutNames(const QStringList &names);

    QString name;
    int width = 0, height = 0;
    QString backgroundName = QStringLiteral("backgroundWidget");
    QMargins rowsMargins;
    QWidget *leading = nullptr;
    OptionsLook options;
    int chartBottomMargin = 0;
    QStringList layoutNames{QStringLiteral("verticalLayout_3"), QStringLiteral("verticalLayout"), QString(),
                            QStringLiteral("horizontalLayout_5"), QStringLiteral("verticalLayout_2")};
};

// At most this many periods are compared at once.
constexpr int kMaxPeriods = 40;

// "（已选 n 期，最多可选 40 期）", the count and the limit in red above 40 (rich text).
QString selectedCountText(qint64 count);
// The quick picks of a period table: "未选择", the last three months, half a year, a year and
// the current year.
QStringList quickPickNames();
// Rows with a date in from .. to are checked by a quick pick: index 1 the last three months,
// 2 half a year, 3 a year, 4 the current year, each up to today; 0 none (empty texts).
QPair<QString, QString> quickPickRange(int index, const QDate &today);

// The row above a period table: "快速选择期数" ("lblRangeInfo") with its quick-pick box
// ("cbxRangeInfo", the quick picks, none chosen), the count label ("lblSelectCountInfo") and,
// on the right, the two one-click buttons "一键对比" and "一键环比" (named compareName and
// linkName), styled and with pointing-hand cursors.
struct PickRow
{
    QLabel *label = nullptr;
    QComboBox *picks = nullptr;
    QLabel *count = nullptr;
    QToolButton *compare = nullptr, *link = nullptr;
};
PickRow buildPickRow(QWidget *parent, QHBoxLayout *row, const QString &compareName, const QString &linkName);

// The check boxes (column 0) of a period table whose dates stand in dateColumn, with the label
// that counts the checked periods and the select-all box under them.
struct PeriodChecks
{
    QTableWidget *table = nullptr;
    int dateColumn = 1;
    QLabel *countLabel = nullptr;
    QCheckBox *selectAll = nullptr;

    // An unchecked box in column 0 of row, centred for the column's width.
    QCheckBox *addBox(int row) const;
    // Counts the checked rows into the label; the select-all box is checked when all are.
    int recount() const;
    // Checks or unchecks every row; the label counts all rows or none.
    int checkAll(bool checked) const;
    // Checks exactly the rows of the quick pick's period, then recounts.
    int applyQuickPick(int pick, const QDate &today) const;
    // The periods could not be read and the table shows none of them: the label says
    // "数据未能读取。" in place of a count, and the select-all box is unchecked.
    void showUnread() const;
    // The dates of the checked rows, top to bottom.
    QStringList checked() const;
};

// Whether the registers of the checked periods can be compared: two periods, several periods.
struct ComparableChecks
{
    std::function<bool(const QString &, const QString &)> two;
    std::function<bool(const QStringList &)> several;
};
// "一键对比" on the checked periods (newest first): "E0012" without, "E0070" with one; two open
// the two-period comparison, more (at most 40, else "E0075") the multi-period one; registers
// that cannot be compared ask "Q0030" first (cancel stops). A page whose period table could not
// be read calls neither: it reads the table again first, and while that fails nothing is said
// of the periods chosen (the failure is told at the end of the action).
void compareChecked(QWidget *page, QTabWidget *tabs, const QStringList &periods, const QString &groupId,
                    const ComparableChecks &checks);
// "一键环比": the same checks, then the period-on-period comparison of all checked periods.
void linkChecked(QWidget *page, QTabWidget *tabs, const QStringList &periods, const QString &groupId,
                 const ComparableChecks &checks);

// The captions of columns first .. last of a table, and the shown texts of a row there.
QStringList shownHeaders(const QTableWidget *table, int first, int last);
QStringList shownRow(const QTableWidget *table, int row, int first, int last);

// "导出Excel" ("btnExportExcel"): at least minimum in size, in the given style, with the
// pointing-hand cursor.
QToolButton *exportButton(QWidget *parent, const QSize &minimum, const QString &style);
// The export's progress bar ("progressBar"), styled and hidden until an export runs.
QProgressBar *exportProgress(QWidget *parent);

// An export with the page's progress bar: asks for the target (caption, default file name);
// without one nothing happens and false comes back. Else the bar runs over rows + 1 steps while
// write(path, step) writes the workbook (step(k) moves the bar to k), then the closing message.
bool exportWithProgress(QWidget *page, QProgressBar *bar, const QString &caption, const QString &fileName, int rows,
                        const std::function<bool(const QString &path, const std::function<void(int)> &step)> &write,
                        bool keepClosedByDefault = false);

} // namespace rangechart

class RangeChartKit : public QObject
{
    Q_OBJECT
public:
    // Lays the page out (look.name, size, background, rows 1 to 3); the page adds its table and
    // buttons to rows().
    RangeChartKit(QWidget *page, const rangechart::Look &look);
    ~RangeChartKit() override;

    QWidget *background() const { return m_background; }
    QVBoxLayout *rows() const { return m_rows; }
    DateRangeBar *rangeBar() const { return m_rangeBar; }
    WebAxWidget *chartView() const { return m_view; }
    const rangechart::Options &options() const { return m_options; }

    // The range the bar shows.
    QString dateFrom() const;
    QString dateTo() const;
    bool labelsShown() const { return m_labelsShown; }
    int priceMode() const { return m_priceMode; }
    // The last script run on the chart page.
    QString lastScript() const { return m_lastScript; }

    // Gives the bar the register dates readDates reads (the whole range chosen), connects its
    // choice to the page's changeValueAndChart slot and the chart requests to its buildLineChart
    // slot, and starts loading the chart page (the first chart follows its load). Dates that
    // could not be read are no "no dates": datesRead() is false until readDatesIfUnread() has
    // read them.
    template <typename Page>
    void start(Page *page, std::function<QStringList()> readDates)
    {
        m_refresh = [page] { page->changeValueAndChart(); };
        begin(std::move(readDates), [page] { page->buildLineChart(); });
    }

    // Whether the bar shows the register dates as read (false after a failed reading).
    bool datesRead() const { return m_datesRead; }
    // Reads the register dates again when their last reading failed (the bar then shows them,
    // the whole range chosen, and emits nothing); returns datesRead().
    bool readDatesIfUnread();

    // Has the page draw its chart.
    void requestChart();
    // Draws the option with the chart view's height; returns the script run. Inside the page's
    // buildLineChart, an option built from readings that failed is not drawn (the chart shown
    // stays) and the last script comes back.
    QString draw(const QJsonObject &option);
    // Whose figures the chart shows, where its title does not say (a holder, a group): the name
    // that 保存 proposes for the chart's picture starts with it. The name is the chart's title
    // and the range of the bar (chartpicture::fileName), given to the view at every draw.
    void setPictureSubject(const QString &subject) { m_pictureSubject = subject; }
    // The data-label choice: styles the hint and redraws the chart.
    void showLabels(bool shown);
    // The price adjustment: the chart and the table follow.
    void setPriceMode(int mode);

    // The chart view's load: once it has completed, the next full progress draws the chart.
    void chartPageLoaded() { m_pageLoaded = true; }
    void chartPageProgress(int progress, int progressMax);

    // On every resize of table: columns 0 .. n-1 get percents[i] of the width (the last one
    // stretches), the check boxes of column 0 and selectAll (if any) are centred again, and the
    // table is cut to whole 30-pixel rows under its 37-pixel header.
    void fitTableOnResize(QTableWidget *table, const QList<int> &percents, QCheckBox *selectAll = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin(std::function<QStringList()> reader, const std::function<void()> &draw);
    void readDates();

    QWidget *m_page = nullptr;
    QWidget *m_background = nullptr;
    QVBoxLayout *m_rows = nullptr;
    DateRangeBar *m_rangeBar = nullptr;
    WebAxWidget *m_view = nullptr;
    rangechart::OptionsLook m_optionsLook;
    rangechart::Options m_options;
    Document *m_document = nullptr;
    std::function<void()> m_refresh;
    std::function<QStringList()> m_readDates;
    const dbhealth::ReadWatch *m_chartReading = nullptr; // while the page builds its chart
    bool m_datesRead = false;
    bool m_pageLoaded = false;
    bool m_labelsShown = false;
    QString m_pictureSubject;
    int m_priceMode = 0;
    QString m_lastScript;
    QTableWidget *m_table = nullptr;
    QList<int> m_percents;
    QCheckBox *m_selectAll = nullptr;
};
