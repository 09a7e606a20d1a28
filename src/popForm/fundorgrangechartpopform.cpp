/*
 * Shared base of the pop-ups that chart a fund's or fund company's data over a range of report
 * dates. It builds the widgets, checks the range and manages the waiting, empty and chart states,
 * while subclasses supply query() and drawChart(). A subclass loads a page with loadChartPage();
 * the browser's navigation and progress events then lead through Document's signal to drawChart(),
 * which passes its JSON to runChartScript(). The script must wait for that signal, as it needs a
 * loaded page to run in.
 */
#include "popForm/fundorgrangechartpopform.h"

#include "common/AppConfig.h"
#include "common/ChartPictureName.h"
#include "common/ChartScripts.h"
#include "common/OrgInfoCharts.h"
#include "common/Paths.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "framer/sectionform.h"
#include "framer/waitingspinnerwidget.h"
#include "platform/webview/document.h"
#include "platform/webview/webaxwidget.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kComboStyle =
    QStringLiteral("QComboBox{color:rgb(85,85,85);border:none;padding-left:2px;font-size:14px;font-family:'") + FONT_FAMILY
    + QStringLiteral("';background:transparent;}QComboBox::drop-down{border:none;width:14px;}"
                     "QComboBox::down-arrow{image:url(:/images/btnCbxDownArrowIcon.png);}"
                     "QComboBox QAbstractItemView{selection-color:rgb(16,142,233);selection-background-color:rgb(236,246,253);"
                     "outline:0px;border:1px solid rgb(215,215,215);}QComboBox QAbstractItemView::item{min-height:28px;}")
    + QSS_VSCROLL_THIN;
// The QWidget selector also matches the combo box inside the container; kComboStyle, set on the
// box itself, overrides the border and background there, so only one frame is seen.
const QString kContainerStyle =
    QStringLiteral("QWidget{background-color:white;border:1px solid rgb(211,211,211);border-radius:5px;}");

// The object name is more than a label: connectSlotsByName() uses it to find the
// on_<name>_<signal> slots. The parent owns the new widget.
template <typename W>
W *placed(QWidget *parent, const char *name, const QRect &rect)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(rect);
    return w;
}

} // namespace

fundOrgRangeChartPopForm::fundOrgRangeChartPopForm(const QString &code, const QString &name, const QString &type,
                                                   const QStringList &reportDates, const QString &holderId,
                                                   const QSize &size, QWidget *parent)
    : QDialog(parent), m_orgCode(code), m_orgName(name), m_orgType(type), m_reportDateList(reportDates),
      m_holderId(holderId)
{
    resize(size);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    backGroundWidget = new QWidget(this);
    backGroundWidget->setObjectName(QStringLiteral("backGroundWidget"));
    layout->addWidget(backGroundWidget);
    // A height of 614 gives a shift of 10, so the From box starts at x = 70 instead of 60; a
    // height of 600 or less gives 0.
    const int shift = size.height() > 600 ? 10 : 0; // the attention dialog's row sits 10 px further right
    lblTitle = placed<QLabel>(backGroundWidget, "lblTitle", QRect(0, 0, 1098, 40));
    btnClose = placed<QToolButton>(backGroundWidget, "btnClose", QRect(1056, 5, 30, 30));
    lblReportDate = placed<QLabel>(backGroundWidget, "lblReportDate", QRect(10 + shift, 50, 45, 30));
    wCbxReportDateFromBackGround = placed<QWidget>(backGroundWidget, "wCbxReportDateFromBackGround", QRect(60 + shift, 50, 100, 30));
    cbxReportDateFrom = placed<QComboBox>(wCbxReportDateFromBackGround, "cbxReportDateFrom", QRect(0, 0, 100, 30));
    lblReportDateTo = placed<QLabel>(backGroundWidget, "lblReportDateTo", QRect(170 + shift, 50, 15, 30));
    wCbxReportDateToBackGround = placed<QWidget>(backGroundWidget, "wCbxReportDateToBackGround", QRect(195 + shift, 50, 100, 30));
    cbxReportDateTo = placed<QComboBox>(wCbxReportDateToBackGround, "cbxReportDateTo", QRect(0, 0, 100, 30));
    btnShowPic = placed<QToolButton>(backGroundWidget, "btnShowPic", QRect(310 + shift, 50, 80, 30));
    wPic = placed<QWidget>(backGroundWidget, "wPic", QRect(10, 90, 1076, 475));
    axWidget = placed<WebAxWidget>(wPic, "axWidget", QRect(0, 0, 1076, 475));
    axWidget->setControl(QStringLiteral("{8856f961-340a-11d0-a96b-00c04fd705a2}"));
    lblStatementInfo = placed<QLabel>(backGroundWidget, "lblStatementInfo", QRect(10, 565, 471, 25));
    lblNoData = placed<QLabel>(backGroundWidget, "lblNoData", QRect(511, 320, 70, 31));
    lblImg = placed<QLabel>(backGroundWidget, "lblImg", QRect(523, 270, 50, 50));

    // Styles, texts and states.
    for (QWidget *w : {wCbxReportDateFromBackGround, wCbxReportDateToBackGround})
        w->setStyleSheet(kContainerStyle);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Closing deletes the dialog, so it has to be created with new, and a pointer to it must not
    // be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QStringLiteral("background-color:rgb(246,248,249);color:rgb(85,85,85);border:none;font-size:")
                            + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"));
    const QString grey = QStringLiteral("color:rgb(85,85,85);border:none;font-size:") + FONT_SIZE_NORMAL
                         + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");
    lblReportDate->setText(QStringLiteral("报告期"));
    lblReportDate->setStyleSheet(grey);
    lblReportDateTo->setText(QStringLiteral("至"));
    lblReportDateTo->setStyleSheet(grey);
    btnShowPic->setText(QStringLiteral("查  询"));
    btnShowPic->setStyleSheet(QSS_BUTTON_BLUE);
    btnShowPic->setCursor(Qt::PointingHandCursor);
    btnClose->setStyleSheet(QSS_POPUP_CLOSE_BUTTON);
    btnClose->setCursor(Qt::PointingHandCursor);
    for (QComboBox *c : {cbxReportDateFrom, cbxReportDateTo}) {
        c->setStyleSheet(kComboStyle);
        // The combo box's default delegate does not honour the item rules of a style sheet; with a
        // QStyledItemDelegate the min-height of 28px in kComboStyle takes effect.
        c->setItemDelegate(new QStyledItemDelegate(c));
        applyComboPopupStyle(c);
        c->setCursor(Qt::PointingHandCursor);
    }
    lblNoData->setText(QStringLiteral("暂无数据"));
    lblNoData->setAlignment(Qt::AlignCenter);
    lblNoData->setStyleSheet(grey);
    lblImg->setPixmap(QPixmap(QStringLiteral("://images/iconNull.png")));
    axWidget->hide();
    lblImg->hide();
    lblNoData->hide();

    initReportDate();
    m_document = new Document(this);
    // buildLineChart() calls the virtual drawChart(), so this one connection serves the
    // subclasses; it fires only after construction, once a page has loaded.
    connect(m_document, &Document::renderLineChart, this, &fundOrgRangeChartPopForm::buildLineChart);
    m_timer = new QTimer(this);
    // Single shot, so one wait gives at most one timeout. The subclass connects the signal to its
    // own handler.
    m_timer->setSingleShot(true);
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    // Set before the constructor ends, because a subclass constructor may send its first query at
    // once.
    m_stockCode = getSpecialRelationCode(g_appConfig->currentStockCode);
    // Has to come after the children exist and carry their names. In this constructor the meta
    // object is still that of the base class, so on_... slots declared in a subclass are not
    // connected here.
    QMetaObject::connectSlotsByName(this);
}

fundOrgRangeChartPopForm::~fundOrgRangeChartPopForm() = default;

bool fundOrgRangeChartPopForm::isWaiting() const { return m_timer->isActive(); }
// isHidden() reports the widget's own hide or show state, so the answer is right even while the
// dialog itself is not on screen; isVisible() would be false then.
bool fundOrgRangeChartPopForm::isChartShown() const { return !axWidget->isHidden(); }
bool fundOrgRangeChartPopForm::isEmptyShown() const { return !lblNoData->isHidden() && axWidget->isHidden(); }

// Empty when no date is selected, which is how a list that is too short reaches the range check.
QString fundOrgRangeChartPopForm::rangeFrom() const { return cbxReportDateFrom->currentText(); }
QString fundOrgRangeChartPopForm::rangeTo() const { return cbxReportDateTo->currentText(); }

void fundOrgRangeChartPopForm::initReportDate()
{
    // addItems() on an empty box selects the first entry by itself, so the index is set explicitly
    // below, even to -1. With the dates 2023-12-31, 2023-06-30 and 2022-12-31, From becomes
    // 2022-12-31 and To 2023-12-31; with two dates From has no selection.
    cbxReportDateFrom->addItems(m_reportDateList);
    cbxReportDateTo->addItems(m_reportDateList);
    // From the third date (one year before the newest half-year end) to the newest; with
    // fewer than three dates From stays empty and the range is not valid.
    cbxReportDateFrom->setCurrentIndex(m_reportDateList.size() > 2 ? 2 : -1);
    cbxReportDateTo->setCurrentIndex(m_reportDateList.isEmpty() ? -1 : 0);
}

// Leaves the timer and spinner alone: a caller that is still waiting calls stopWaiting() first.
void fundOrgRangeChartPopForm::showEmptyState()
{
    axWidget->hide();
    lblImg->show();
    lblNoData->show();
}

void fundOrgRangeChartPopForm::showChartState()
{
    axWidget->show();
    lblImg->hide();
    lblNoData->hide();
}

void fundOrgRangeChartPopForm::startWaiting()
{
    m_spinner->start();
    // Starting a running timer restarts it, so a new request gets the full waiting time.
    m_timer->start(orginfo::replyTimeoutMs());
}

void fundOrgRangeChartPopForm::stopWaiting()
{
    m_timer->stop();
    m_spinner->stop();
}

void fundOrgRangeChartPopForm::loadChartPage(const QString &pageFile)
{
    // Cleared before navigating, so progress events that arrive before the new page reports
    // completion cannot start the drawing.
    m_pageLoaded = false;
    axWidget->navigate(chartPagePath(pageFile));
}

void fundOrgRangeChartPopForm::runChartScript(const QString &json)
{
    m_lastJson = json;
    // The script gets the widget height plus 25: 500 for the 475 pixels set in the constructor.
    axWidget->execScript(lineChartScript(json, axWidget->height() + 25));
    // Uses the dates selected at the time of drawing, so the name is set anew with each chart.
    axWidget->setPictureName(chartpicture::fileName(lblTitle->text(), rangeFrom(), rangeTo()));
}

void fundOrgRangeChartPopForm::on_btnClose_clicked() { close(); }

void fundOrgRangeChartPopForm::buildLineChart() { drawChart(); }

void fundOrgRangeChartPopForm::on_axWidget_NavigateComplete(QString url)
{
    Q_UNUSED(url)
    m_pageLoaded = true;
}

void fundOrgRangeChartPopForm::on_axWidget_ProgressChange(int a, int b)
{
    // Equal values mean that loading is finished, but they count only after NavigateComplete. For
    // example, 100 of 100 before that event draws nothing, and the same pair after it draws the
    // chart.
    if (a == b && m_pageLoaded) {
        emit m_document->renderLineChart();
        // Cleared so that further progress events with equal values do not draw the same page
        // again.
        m_pageLoaded = false;
    }
}

void fundOrgRangeChartPopForm::on_btnShowPic_clicked()
{
    // On an invalid range only the message appears; the chart or empty state of the last query
    // stays as it was.
    if (!orginfo::isValidReportRange(rangeFrom(), rangeTo())) {
        PromptRequest request;
        request.icon = PromptIcon::Critical;
        request.code = QStringLiteral("E0093");
        showMessage(request);
        return;
    }
    query();
}

void fundOrgRangeChartPopForm::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A frameless window has no system border, so a thin one is painted here. At 1100 x 614 the
    // rectangle is 1098 x 612, starting at (1, 1), which matches the layout's margin of 1.
    const QRect r(1, 1, width() - 2, height() - 2);
    painter.fillRect(r, Qt::white);
    painter.setPen(QPen(QColor(200, 200, 200, 150), 1));
    painter.drawRect(r);
}

void fundOrgRangeChartPopForm::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    // The offset is relative to the dialog's top-left corner. Pressed at (40, 20) and dragged to
    // global (640, 320), the dialog moves to (600, 300).
    m_dragOffset = event->pos();
    QDialog::mousePressEvent(event);
}

void fundOrgRangeChartPopForm::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

void fundOrgRangeChartPopForm::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}
