/*
 * Lays out a page whose line chart follows a date range and links its controls to its drawing.
 * Range and price changes reach the page through m_refresh; requestChart emits a signal of
 * m_document, whose slot has the page build an option and pass it to draw(), which runs the script
 * in the view. start() must come first, as it sets m_refresh and has begin() create m_document.
 * Database reads are watched, so failed ones neither redraw the chart nor decide a comparison. The
 * free functions build the rows, count checked periods and open comparisons or exports.
 */
#include "forms/rangechartkit.h"

#include "common/ChartPictureName.h"
#include "common/ChartScripts.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "DBSrc/dbhealth.h"
#include "forms/compareopeners.h"
#include "forms/excelexportflow.h"
#include "forms/tablecells.h"
#include "framer/comwidgets.h"
#include "framer/daterangebar.h"
#include "framer/pageframe.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace rangechart {

namespace {

constexpr int kHeaderHeight = 37;

using pageframe::placed;

// Radio buttons exclude one another among siblings, so each choice gets a box of its own: picking
// a price adjustment does not clear the label choice.
QGroupBox *borderlessBox(QWidget *parent, const char *name, int width, int height)
{
    auto *box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setMinimumSize(width, height);
    box->setStyleSheet(QStringLiteral("QGroupBox{border:0px;}"));
    return box;
}

QCheckBox *rowBox(const QTableWidget *table, int row)
{
    return qobject_cast<QCheckBox *>(table->cellWidget(row, 0));
}

// The checks every one-click comparison makes first; false when one of them stopped it.
bool periodsUsable(QWidget *page, const QStringList &periods, bool limitFirst)
{
    const auto refuse = [page](const char *code) {
        showError(QLatin1String(code), QString(), QString(), page);
        return false;
    };
    if (periods.isEmpty())
        return refuse("E0012");
    if (periods.size() == 1)
        return refuse("E0070");
    if (limitFirst && periods.size() > kMaxPeriods)
        return refuse("E0075");
    return true;
}

// "Q0030" when the registers cannot be compared, cancel being the default; true to go on. A
// check whose reading failed decides nothing: nothing is asked or opened, and the failure is
// told at the end of the action.
bool comparableOrConfirmed(QWidget *page, const std::function<bool()> &comparable)
{
    // Must exist before comparable() runs to notice a read that fails inside it; the result is
    // then ignored.
    const dbhealth::ReadWatch reading;
    const bool same = comparable();
    if (reading.failed())
        return false;
    return same || askQuestion(QStringLiteral("Q0030"), QString(), QString(), true, page);
}

} // namespace

QString hintStyle(bool shown)
{
    return QStringLiteral("color:") + (shown ? QStringLiteral("rgb(255,0,0)") : QStringLiteral("rgb(85,85,85)"))
        + QStringLiteral(";font-size:") + FONT_SIZE_SMALL + QStringLiteral(";font-Family:'") + FONT_FAMILY
        + QStringLiteral("';border:none;");
}

Look &Look::withBackground(const QString &objectName, const QMargins &margins)
{
    backgroundName = objectName;
    rowsMargins = margins;
    return *this;
}

Look &Look::withLeading(QWidget *choice)
{
    leading = choice;
    return *this;
}

// Omitted arguments write the defaults back: withOptions(m, 29) also sets the hint width to 360
// and turns growing off. Hint styles and prices are untouched, so those calls may come before or
// after.
Look &Look::withOptions(const QMargins &margins, int labelBoxHeight, int hintWidth, bool hintFitsText)
{
    options.margins = margins;
    options.labelBoxHeight = labelBoxHeight;
    options.hintWidth = hintWidth;
    options.hintFitsText = hintFitsText;
    return *this;
}

Look &Look::withHintStyles(const QString &hidden, const QString &shown)
{
    options.hintStyle = hidden;
    options.hintStyleShown = shown;
    return *this;
}

Look &Look::withPrices(int boxHeight)
{
    options.priceChoice = true;
    options.priceBoxHeight = boxHeight;
    return *this;
}

Look &Look::withChartBottomMargin(int margin)
{
    chartBottomMargin = margin;
    return *this;
}

// The kit reads the names with value(i), which gives an empty text past the end, so a shorter list
// is allowed.
Look &Look::withLayoutNames(const QStringList &names)
{
    layoutNames = names;
    return *this;
}

// The state built here has to match the kit's starting fields: hideLabels is checked as
// m_labelsShown is false, and noAdjustment is checked as m_priceMode is 0.
Options buildOptions(QWidget *parent, QHBoxLayout *row, const OptionsLook &look)
{
    Options o;
    row->setContentsMargins(look.margins);
    o.labelBox = borderlessBox(parent, "gbShowDatas", 530, look.labelBoxHeight);
    o.hideLabels = placed<QRadioButton>(o.labelBox, "rdoNoShowDatas", 0, 0, 75, 25);
    o.showLabels = placed<QRadioButton>(o.labelBox, "rdoShowDatas", 90, 0, 75, 25);
    o.hint = placed<QLabel>(o.labelBox, "lblShowDataInfo", 170, 4, look.hintWidth, 20);
    row->addWidget(o.labelBox);
    row->addStretch(1);
    QList<QRadioButton *> radios{o.hideLabels, o.showLabels};
    if (look.priceChoice) {
        o.priceBox = borderlessBox(parent, "gbRepairQuites", 230, look.priceBoxHeight);
        o.noAdjustment = placed<QRadioButton>(o.priceBox, "rdoNoRepairQuities", 0, 0, 65, 25);
        o.forward = placed<QRadioButton>(o.priceBox, "rdoBefRepairQuities", 80, 0, 65, 25);
        o.backward = placed<QRadioButton>(o.priceBox, "rdoAftRepairQuities", 160, 0, 65, 25);
        row->addWidget(o.priceBox);
        radios << o.noAdjustment << o.forward << o.backward;
        o.noAdjustment->setText(QStringLiteral("不复权"));
        o.noAdjustment->setChecked(true);
        o.forward->setText(QStringLiteral("前复权"));
        o.backward->setText(QStringLiteral("后复权"));
    }
    for (QRadioButton *r : radios) {
        r->setStyleSheet(QSS_RADIO_BUTTON);
        r->setCursor(Qt::PointingHandCursor);
    }
    o.hideLabels->setText(QStringLiteral("隐藏数据"));
    o.hideLabels->setChecked(true);
    o.showLabels->setText(QStringLiteral("显示数据"));
    o.hint->setText(QStringLiteral("（ 期数过多易使显示数据重叠，请根据实际情况调整期数。）"));
    // Comes after setText, because a growing hint is measured by its text.
    styleHint(o, look, false);
    return o;
}

void styleHint(const Options &options, const OptionsLook &look, bool shown)
{
    QLabel *hint = options.hint;
    hint->setStyleSheet(shown ? look.hintStyleShown : look.hintStyle);
    if (!look.hintFitsText)
        return;
    // The hint is never cut: its label is as wide as its text, and its box makes room for it.
    hint->ensurePolished();
    const QRect place = hint->geometry();
    // The size hint needs the polished style to use the right font. A text 400 pixels wide gives a
    // box of 170 + 400 + 10 = 580; a shorter one keeps hintWidth, so 360 gives 540.
    const int width = qMax(look.hintWidth, hint->sizeHint().width());
    hint->setGeometry(place.x(), place.y(), width, place.height());
    options.labelBox->setMinimumWidth(qMax(530, place.x() + width + 10));
}

QString selectedCountText(qint64 count)
{
    if (count <= kMaxPeriods)
        return QStringLiteral("（已选 %1 期，最多可选 %2 期）").arg(count).arg(kMaxPeriods);
    return QStringLiteral("（已选<font color='red'> %1 </font>期，最多可选<font color='red'> %2 </font>期）")
        .arg(count)
        .arg(kMaxPeriods);
}

QStringList quickPickNames()
{
    return {QStringLiteral("未选择"), QStringLiteral("最近三个月"), QStringLiteral("最近半年"), QStringLiteral("最近一年"),
            QStringLiteral("本年度")};
}

// A day that the target month lacks becomes that month's last: from 2024-05-31, index 1 gives
// 2024-02-29 to 2024-05-31, and index 4 starts at 2024-01-01. Any other index, including the -1 of
// a combo box without a choice, gives two empty texts.
QPair<QString, QString> quickPickRange(int index, const QDate &today)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    const QString to = today.toString(format);
    switch (index) {
    case 1: return {today.addMonths(-3).toString(format), to};
    case 2: return {today.addMonths(-6).toString(format), to};
    case 3: return {today.addMonths(-12).toString(format), to};
    case 4: return {QString::number(today.year()) + QStringLiteral("-01-01"), to};
    default: return {QString(), QString()};
    }
}

// The row must exist already; the table takes ownership of the box. The style is made for the
// present width of column 0, so a later change of width needs the box styled again, as eventFilter
// has done when a select-all box is set.
QCheckBox *PeriodChecks::addBox(int row) const
{
    auto *box = new QCheckBox(table);
    box->setCursor(Qt::PointingHandCursor);
    box->setStyleSheet(tablecells::rowCheckBoxStyle(table->columnWidth(0)));
    table->setCellWidget(row, 0, box);
    return box;
}

// A page that connects its slots by name depends on the object names set here. The picks are
// filled before the row is returned, so the page cannot receive the change signals of the filling.
PickRow buildPickRow(QWidget *parent, QHBoxLayout *row, const QString &compareName, const QString &linkName)
{
    PickRow p;
    p.label = new QLabel(QStringLiteral("快速选择期数"), parent);
    p.label->setObjectName(QStringLiteral("lblRangeInfo"));
    p.label->setFixedSize(90, 30);
    p.label->setStyleSheet(QSS_LABEL);
    p.picks = new QComboBox(parent);
    p.picks->setObjectName(QStringLiteral("cbxRangeInfo"));
    p.picks->setFixedSize(100, 30);
    p.picks->setStyleSheet(QSS_COMBO);
    p.count = new QLabel(parent);
    p.count->setObjectName(QStringLiteral("lblSelectCountInfo"));
    p.count->setMinimumSize(250, 30);
    p.compare = new QToolButton(parent);
    p.compare->setObjectName(compareName);
    p.compare->setText(QStringLiteral("一键对比"));
    p.link = new QToolButton(parent);
    p.link->setObjectName(linkName);
    p.link->setText(QStringLiteral("一键环比"));
    for (QToolButton *b : {p.compare, p.link}) {
        b->setFixedSize(100, 32);
        b->setStyleSheet(QSS_BUTTON_BLUE_OUTLINE);
        b->setCursor(Qt::PointingHandCursor);
    }
    row->addWidget(p.label);
    row->addSpacing(5);
    row->addWidget(p.picks);
    row->addSpacing(5);
    row->addWidget(p.count);
    row->addStretch(1);
    row->addWidget(p.compare);
    row->addSpacing(10);
    row->addWidget(p.link);
    p.picks->addItems(quickPickNames());
    p.picks->setCurrentIndex(0);
    return p;
}

// A row without a box counts as unchecked and so keeps the select-all box clear. With 12 rows, 12
// checks are needed; with no rows, 0 equals 0 and the box is checked.
int PeriodChecks::recount() const
{
    int count = 0;
    for (int r = 0; r < table->rowCount(); ++r)
        if (QCheckBox *box = rowBox(table, r); box && box->isChecked())
            ++count;
    countLabel->setText(selectedCountText(count));
    selectAll->setChecked(count == table->rowCount());
    return count;
}

// The label's count comes from the number of rows, not from the boxes, so it holds only while each
// row has one. Unlike recount, this leaves the select-all box alone.
int PeriodChecks::checkAll(bool checked) const
{
    const int rows = table->rowCount();
    for (int r = 0; r < rows; ++r)
        if (QCheckBox *box = rowBox(table, r))
            box->setChecked(checked);
    const int count = checked ? rows : 0;
    countLabel->setText(selectedCountText(count));
    return count;
}

int PeriodChecks::applyQuickPick(int pick, const QDate &today) const
{
    const QPair<QString, QString> range = quickPickRange(pick, today);
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString date = table->item(r, dateColumn) ? table->item(r, dateColumn)->text() : QString();
        // The table's dates must be written as yyyy-MM-dd too, since such texts sort in calendar
        // order. For 2024-02-29 to 2024-05-31, "2024-03-31" is checked and "2023-12-31" is
        // unchecked. Each box is set either way, so a new pick replaces the former selection and
        // index 0 clears it.
        if (QCheckBox *box = rowBox(table, r))
            box->setChecked(!range.first.isEmpty() && date >= range.first && date <= range.second);
    }
    return recount();
}

// A recount on the empty table would overwrite this text with a count of 0 and check the
// select-all box, as 0 equals its number of rows.
void PeriodChecks::showUnread() const
{
    countLabel->setText(getMessageText(QStringLiteral("E0130")));
    selectAll->setChecked(false);
}

// Keeps the table's order, on which compareChecked relies: it passes the first of two dates as the
// current period, so the table has to show the newest on top.
QStringList PeriodChecks::checked() const
{
    QStringList dates;
    for (int r = 0; r < table->rowCount(); ++r) {
        QCheckBox *box = rowBox(table, r);
        if (box && box->isChecked() && table->item(r, dateColumn))
            dates << table->item(r, dateColumn)->text();
    }
    return dates;
}

void compareChecked(QWidget *page, QTabWidget *tabs, const QStringList &periods, const QString &groupId,
                    const ComparableChecks &checks)
{
    if (!periodsUsable(page, periods, false))
        return;
    if (periods.size() == 2) {
        // The later date is the current period, the earlier the compared one.
        if (comparableOrConfirmed(page, [&] { return checks.two(periods.at(0), periods.at(1)); }))
            CompareOpeners::openTwoPeriod(tabs, periods.at(0), periods.at(1), groupId, page);
        return;
    }
    if (periods.size() > kMaxPeriods) {
        showError(QStringLiteral("E0075"), QString(), QString(), page);
        return;
    }
    // Reached with 3 to 40 periods. The count is settled first, so a selection that is refused
    // anyway does not start the comparability check.
    if (comparableOrConfirmed(page, [&] { return checks.several(periods); }))
        CompareOpeners::openMultiPeriod(tabs, periods, groupId, page);
}

// Two periods are no special case here: 2 to 40 go through checks.several and open the linked
// comparison. The order of the conditions matters, as a refused count must not lead to a second
// question.
void linkChecked(QWidget *page, QTabWidget *tabs, const QStringList &periods, const QString &groupId,
                 const ComparableChecks &checks)
{
    if (periodsUsable(page, periods, true) && comparableOrConfirmed(page, [&] { return checks.several(periods); }))
        CompareOpeners::openLinked(tabs, periods, groupId, page);
}

// Both ends are included, so columns 1 to 3 give three texts. A missing header item adds an empty
// text, which keeps the captions in line with the cells of shownRow for the same range.
QStringList shownHeaders(const QTableWidget *table, int first, int last)
{
    QStringList headers;
    for (int c = first; c <= last; ++c)
        headers << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
    return headers;
}

QStringList shownRow(const QTableWidget *table, int row, int first, int last)
{
    QStringList cells;
    for (int c = first; c <= last; ++c)
        cells << shownCellText(table, row, c);
    return cells;
}

QToolButton *exportButton(QWidget *parent, const QSize &minimum, const QString &style)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("btnExportExcel"));
    button->setMinimumSize(minimum);
    button->setText(QStringLiteral("导出Excel"));
    button->setStyleSheet(style);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QProgressBar *exportProgress(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setStyleSheet(QSS_PROGRESS_BAR);
    bar->setValue(0);
    bar->hide();
    return bar;
}

// The result tells whether a target was chosen, not whether the workbook was saved: a failed write
// still returns true, and its outcome goes to finish(). The bar is hidden only after finish()
// returns.
bool exportWithProgress(QWidget *page, QProgressBar *bar, const QString &caption, const QString &fileName, int rows,
                        const std::function<bool(const QString &path, const std::function<void(int)> &step)> &write,
                        bool keepClosedByDefault)
{
    const QString path = excelexportflow::askTargetPath(page, caption, fileName);
    if (path.isEmpty())
        return false;
    const bool saved = excelexportflow::writeWithProgress(
        bar, rows, [&](const std::function<void(int)> &step) { return write(path, step); });
    excelexportflow::finish(page, path, saved,
                            keepClosedByDefault ? excelexportflow::OpenOffer::KeepClosedByDefault
                                                : excelexportflow::OpenOffer::OpenByDefault);
    bar->hide();
    return true;
}

} // namespace rangechart

// The page becomes the kit's QObject parent and so deletes it. The options look is copied because
// showLabels styles the hint again later. The chart page is not loaded until start().
RangeChartKit::RangeChartKit(QWidget *page, const rangechart::Look &look)
    : QObject(page), m_page(page), m_optionsLook(look.options)
{
    const pageframe::Frame frame = pageframe::lay(page, look.name, look.width, look.height, look.backgroundName,
                                                   look.layoutNames.value(0), look.layoutNames.value(1), look.rowsMargins);
    m_background = frame.background;
    m_rows = frame.rows;

    // Row 1: the page's choice, the range buttons and the register-date range.
    m_rangeBar = new DateRangeBar(m_background);
    if (look.leading)
        m_rangeBar->setLeadingWidget(look.leading);
    if (look.layoutNames.value(2).isEmpty()) {
        m_rows->addWidget(m_rangeBar, 1);
    } else {
        auto *barRow = new QHBoxLayout;
        barRow->setObjectName(look.layoutNames.value(2));
        barRow->setSpacing(0);
        barRow->addWidget(m_rangeBar);
        m_rows->addLayout(barRow, 1);
    }

    // Row 2: the data labels (and the price adjustment).
    auto *options = new QHBoxLayout;
    pageframe::nameLayout(options, look.layoutNames.value(3));
    m_options = rangechart::buildOptions(m_background, options, look.options);
    m_rows->addLayout(options, 0);

    // Row 3: the chart.
    auto *chart = new QVBoxLayout;
    pageframe::nameLayout(chart, look.layoutNames.value(4));
    chart->setSpacing(0);
    chart->setContentsMargins(0, 0, 0, look.chartBottomMargin);
    m_view = new WebAxWidget(m_background);
    m_view->setControl(QStringLiteral("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    m_view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The line chart does nothing with the wheel, and the browser view would keep it: passed
    // to the page around, the wheel scrolls a holder card or a group tab across the chart too.
    m_view->setWheelScrollsAround(true);
    chart->addWidget(m_view);
    m_rows->addLayout(chart, 5);
}

RangeChartKit::~RangeChartKit() = default;

QString RangeChartKit::dateFrom() const
{
    return m_rangeBar->dateFrom();
}

QString RangeChartKit::dateTo() const
{
    return m_rangeBar->dateTo();
}

// The reader is kept so that readDatesIfUnread can call it again. The first dates are read before
// rangeChanged is connected, so they cannot start a refresh while m_document is still null.
void RangeChartKit::begin(std::function<QStringList()> reader, const std::function<void()> &draw)
{
    m_readDates = std::move(reader);
    readDates();
    connect(m_rangeBar, &DateRangeBar::rangeChanged, this, [this] { m_refresh(); });
    m_document = new Document(this);
    // A chart whose figures could not be read is not drawn: the chart shown stays.
    connect(m_document, &Document::renderLineChart, this, [this, draw] {
        const dbhealth::ReadWatch reading;
        // Points at a local of this lambda, so it must be cleared before the lambda ends. The
        // direct connection runs the lambda inside the emit, so the page's call of draw() finds it
        // set.
        m_chartReading = &reading;
        draw();
        m_chartReading = nullptr;
    }, Qt::DirectConnection);
    m_pageLoaded = false;
    m_view->navigate(chartPagePath(WEB_LINE_PAGE));
}

void RangeChartKit::readDates()
{
    const dbhealth::ReadWatch reading;
    const QStringList dates = m_readDates();
    m_datesRead = !reading.failed();
    // The whole range of the register dates, "全部" highlighted; the year buttons follow the
    // dates. Dates are read only while the bar has none, so one that failed leaves it empty.
    m_rangeBar->setDates(m_datesRead ? dates : QStringList());
}

// A successful reading is not repeated even when it gave no dates; only a failed one is tried
// again.
bool RangeChartKit::readDatesIfUnread()
{
    if (!m_datesRead)
        readDates();
    return m_datesRead;
}

// The connection made in begin() is direct, so the page's buildLineChart has run by the time this
// returns. Needs start() first, as m_document is null until then.
void RangeChartKit::requestChart()
{
    emit m_document->renderLineChart();
}

QString RangeChartKit::draw(const QJsonObject &option)
{
    // The pointer is null outside the page's buildLineChart, so a draw() called from elsewhere is
    // not held back here.
    if (m_chartReading && m_chartReading->failed())
        return m_lastScript;
    m_lastScript = lineChartScript(chartJsonText(option), m_view->height() - 30);
    m_view->execScript(m_lastScript);
    QString title = chartpicture::optionTitle(option);
    if (!m_pictureSubject.isEmpty())
        title = m_pictureSubject + QLatin1Char(' ') + title;
    m_view->setPictureName(chartpicture::fileName(title, dateFrom(), dateTo()));
    return m_lastScript;
}

// The flag is set before the redraw, because the page may ask labelsShown() while building its
// option.
void RangeChartKit::showLabels(bool shown)
{
    m_labelsShown = shown;
    rangechart::styleHint(m_options, m_optionsLook, shown);
    requestChart();
}

// Goes through the page's changeValueAndChart, so the table can follow too; the chart is redrawn
// when that slot requests it. The mode is stored first for the slot to read. Needs start() first,
// as m_refresh is empty until then.
void RangeChartKit::setPriceMode(int mode)
{
    m_priceMode = mode;
    m_refresh();
}

// chartPageLoaded sets the flag and the first full progress after it uses it up: 50 of 100 does
// nothing, 100 of 100 draws once, and a further 100 of 100 is ignored until the next load.
void RangeChartKit::chartPageProgress(int progress, int progressMax)
{
    if (progress == progressMax && m_pageLoaded) {
        m_pageLoaded = false;
        requestChart();
    }
}

// Nothing is resized here; the widths follow with the next Resize event. The kit serves one table:
// a second call replaces the first, whose events then fail the m_table test in eventFilter.
void RangeChartKit::fitTableOnResize(QTableWidget *table, const QList<int> &percents, QCheckBox *selectAll)
{
    m_table = table;
    m_percents = percents;
    m_selectAll = selectAll;
    table->installEventFilter(this);
}

bool RangeChartKit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::Resize) {
        const int w = m_table->width();
        // The division rounds down: 13 percent of 655 pixels gives 85, so the columns may end a
        // few pixels short of their share.
        for (int c = 0; c < m_percents.size(); ++c)
            m_table->setColumnWidth(c, w * m_percents.at(c) / 100);
        if (m_selectAll)
            tablecells::restyleCheckColumn(m_table, m_selectAll, 0);
        tablecells::snapToWholeRows(m_table, rangechart::kHeaderHeight);
    }
    return QObject::eventFilter(watched, event);
}
