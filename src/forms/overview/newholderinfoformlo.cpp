/*
 * Shows the sections of one register period on four pages and builds each section when its page is
 * first opened. Tab buttons and the period combo both lead to switchPage, which compares the
 * combo's text with the period each existing section holds and reloads those that differ. The
 * combo must therefore be filled before the first switchPage. m_shownDate keeps the period to
 * return to when a newly chosen one cannot be read, and m_datesUnread makes switchPage fetch the
 * period list again before it touches a section.
 */
#include "newholderinfoformlo.h"
#include "ui_newholderinfoformlo.h"

#include "newholderinfoformlo_analyzearea.h"
#include "newholderinfoformlo_classstatisticsform.h"
#include "newholderinfoformlo_groupinfo.h"
#include "newholderinfoformlo_holderlist.h"
#include "newholderinfoformlo_holderrelation.h"
#include "newholderinfoformlo_regionstatisticsform.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/dbnewholderinfo.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/constants.h"
#include "framer/sectionform.h"

#include <QHBoxLayout>
#include <QScrollBar>

namespace {

// Begins with ";" because it is appended straight to a font size: "font-size:" + size + kFont
// gives two complete declarations.
const QString kFont = QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");

const QString kDateComboStyle =
    QStringLiteral("QComboBox{border:1px solid rgb(16,142,233);border-radius:5px;color:rgb(16,142,233);padding-left:5px;"
                   "selection-background-color:rgb(16,142,233);font-size:")
    + FONT_SIZE_NORMAL + kFont
    + QStringLiteral("}QComboBox::drop-down{border:none;padding-right:4px;}"
                     "QComboBox::down-arrow{image:url(:/images/arrowBlue.png);}"
                     "QComboBox QAbstractItemView{border:1px solid rgb(215,215,215);border-radius:5px;"
                     "background:transparent;outline:0px;selection-color:rgb(16,142,233);"
                     "selection-background-color:rgb(236,246,253);}"
                     "QComboBox QAbstractItemView::item{min-height:28px;border-radius:5px;}"
                     "QComboBox QAbstractItemView::item:selected{background-color:rgb(236,246,253);}"
                     "QScrollBar:vertical{width:8px;background:transparent;}QScrollBar::handle:vertical{"
                     "background:rgb(197,209,252);border:2px solid transparent;border-radius:3px;}"
                     "QScrollBar::handle:vertical:hover{background:rgb(197,209,252);}"
                     "QScrollBar::sub-line,QScrollBar::add-line{background:transparent;}");
const QString kCaptionStyle =
    QStringLiteral("color:rgb(85,85,85);border:none;font-size:") + FONT_SIZE_NORMAL + kFont;
const QString kHintStyle = QStringLiteral("color:rgb(85,85,85);border:none;border-image:url(:/images/hintMsgIcon.png);"
                                          "font-size:")
                           + FONT_SIZE_SMALL + kFont;
// The nine leading blanks are repeated before the error text in switchPage, so both messages start
// at the same place in the label.
const QString kLoadingHint = QStringLiteral("         画面数据加载中......");
const QString kSectionTitleStyle =
    QStringLiteral("QPushButton{text-align:left;padding-left:30px;border:1px solid rgb(239,249,254);"
                   "background-color:rgb(231,241,247);color:rgb(85,85,85);font-size:")
    + FONT_SIZE_NORMAL + kFont + QStringLiteral("}");
const QString kScrollStyle = QStringLiteral(
    "QScrollBar:vertical{width:12px;background:white;border:none;}QScrollBar::handle:vertical{"
    "background:rgb(197,209,252);border:2px solid transparent;border-radius:5px;}"
    "QScrollBar::handle:vertical:hover{background:rgb(197,209,252);}"
    "QScrollBar::sub-line,QScrollBar::add-line{background:transparent;}");

} // namespace

newHolderInfoFormLO::newHolderInfoFormLO(QTabWidget *tabWidget, const QString &belongsPlate, QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget), ui(new Ui::newHolderInfoFormLO), m_belongsPlate(belongsPlate)
{
    LOG_START("Param:%s", belongsPlate.toUtf8().constData());
    ClickRecorder click(QStringLiteral("最新股东概况"));
    // setupUi also connects the on_<button>_clicked slots by object name. Renaming a button or its
    // slot alone still compiles, but the click then does nothing.
    ui->setupUi(this);
    doInit();
    LOG_END("%s", "");
}

newHolderInfoFormLO::~newHolderInfoFormLO()
{
    // The sub-pages belong to their containers and go with the form's widgets.
    delete ui;
    // setCbxDate creates this object at most once, and it has no other owner; deleting null is
    // harmless if it was never made.
    delete m_query;
}

void newHolderInfoFormLO::doInit()
{
    LOG_START("%s", "");
    // This sheet reaches the child widgets too. Where a child sets its own sheet below, the
    // child's rules win over these.
    setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    ui->lblCurDate->setText(QStringLiteral("当前期数"));
    ui->lblCurDate->setStyleSheet(kCaptionStyle);
    ui->cbxDate->setStyleSheet(kDateComboStyle);
    applyComboPopupStyle(ui->cbxDate);
    ui->line->setStyleSheet(QStringLiteral("background-color:rgb(231,231,231);"));
    ui->btnSituationAnalyze->setText(QStringLiteral("股东概况分析"));
    ui->btnClassificationStatistics->setText(QStringLiteral("股东分类统计"));
    ui->btnHolderRelationShip->setText(QStringLiteral("股东关联关系"));
    ui->btnHolderDetail->setText(QStringLiteral("股东列表"));
    for (QPushButton *b : {ui->btnSituationAnalyze, ui->btnClassificationStatistics, ui->btnHolderRelationShip,
                           ui->btnHolderDetail})
        b->setCursor(Qt::PointingHandCursor);
    setTabStyles();
    ui->lblInfo->setText(kLoadingHint);
    ui->lblInfo->setStyleSheet(kHintStyle);
    for (QPushButton *b : {ui->btnAnalyzeArea, ui->btnGroupInfo, ui->btnHolderTypeStatistics,
                           ui->btnHolderRegionStatistics, ui->btnHolderRelation, ui->btnHolderList}) {
        b->setStyleSheet(kSectionTitleStyle);
        b->setFixedHeight(40);
        b->setFocusPolicy(Qt::NoFocus);
    }
    // The dates come first: the titles and the first switchPage both read the period from the
    // combo.
    setCbxDate();
    setSectionTitles();
    ui->scrollArea->verticalScrollBar()->setStyleSheet(kScrollStyle);
    // With its button hidden, page 3 cannot be picked by a click; switchPage and setTabStyles
    // still handle it.
    ui->btnHolderRelationShip->hide();
    m_currentPage = 1;
    switchPage(1);
    // Connected last on purpose of order: filling the combo changes its index, and an earlier
    // connection would open the page from inside setCbxDate, before the titles are set.
    connect(ui->cbxDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &newHolderInfoFormLO::cbxDateCurrentIndexChanged);
    LOG_END("%s", "");
}

// Fills the combo with the register dates and selects the first. It runs at start and again from
// switchPage after a failed read, reusing the same query object. The combo signals while it is
// refilled, so a caller that runs after the connection is made must block its signals.
void newHolderInfoFormLO::setCbxDate()
{
    LOG_START("%s", "");
    if (!m_query)
        m_query = new dbNewHolderInfo;
    const dbhealth::ReadWatch watch;
    m_periodList = m_query->getDateList();
    // Separates a failed read from a register without dates: an empty list that was read properly
    // leaves the flag false, and switchPage then goes on with an empty period.
    m_datesUnread = watch.failed();
    ui->cbxDate->clear();
    ui->cbxDate->addItems(m_periodList);
    if (!m_periodList.isEmpty())
        ui->cbxDate->setCurrentIndex(0);
    // Empty when there are no dates, which tells cbxDateCurrentIndexChanged that it has no earlier
    // period to return to.
    m_shownDate = ui->cbxDate->currentText();
    LOG_END("Return:%d", int(m_periodList.size()));
}

// Takes the date from the combo, so it must run after the combo has settled, including after a
// failed choice has been taken back.
void newHolderInfoFormLO::setSectionTitles()
{
    const QString date = ui->cbxDate->currentText();
    ui->btnAnalyzeArea->setText(date + QStringLiteral("期 股东概况分析"));
    ui->btnGroupInfo->setText(date + QStringLiteral("期 股东分组统计信息"));
    ui->btnHolderTypeStatistics->setText(date + QStringLiteral("期 股东性质分类统计"));
    ui->btnHolderRegionStatistics->setText(date + QStringLiteral("期 股东地域分类统计"));
    ui->btnHolderRelation->setText(date + QStringLiteral("期 股东关联关系"));
    ui->btnHolderList->setText(date + QStringLiteral("期 股东列表"));
}

// Marks the tab by m_currentPage, not by the argument of switchPage, so callers set m_currentPage
// before they switch.
void newHolderInfoFormLO::setTabStyles()
{
    const QList<QPair<QPushButton *, int>> tabs{{ui->btnSituationAnalyze, 1},
                                                 {ui->btnClassificationStatistics, 2},
                                                 {ui->btnHolderRelationShip, 3},
                                                 {ui->btnHolderDetail, 4}};
    for (const auto &t : tabs)
        t.first->setStyleSheet(t.second == m_currentPage ? QSS_TAB_BUTTON_ACTIVE : QSS_TAB_BUTTON);
}

// Setting the layout makes the container the parent of the sub-page, which is why the destructor
// does not delete it. A widget accepts only one layout, so this may run once per container; the
// null checks in switchPage see to that.
void newHolderInfoFormLO::placeSubPage(QWidget *container, QWidget *subPage, bool layoutHeight)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(subPage);
    container->setLayout(layout);
    container->setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    // The minimum is taken once, from the heights as they stand at this moment.
    container->setMinimumHeight(layoutHeight ? layout->geometry().height() : subPage->height());
}

// Opens a page in fixed steps: retry missing dates, show the hint, show the page's sections, then
// create or reload them. It also runs for the page already open, which is how a new period or a
// repeated click reaches the sections.
void newHolderInfoFormLO::switchPage(int page)
{
    LOG_START("Param:%d", page);
    if (m_datesUnread) {
        // Opened while the dates could not be read: they come first, the sections follow them.
        const QSignalBlocker quiet(ui->cbxDate);
        setCbxDate();
        setSectionTitles();
    }
    // Tested a second time because setCbxDate has just renewed the flag: still true means the
    // retry failed as well.
    if (m_datesUnread) {
        // Without its dates no section is read (a date of "" would read as a date without
        // holders): the hint says so in their place until a section is opened again.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui->btnAnalyzeArea, ui->wAnalyzeArea, ui->btnGroupInfo, ui->wGroupInfo, ui->btnHolderTypeStatistics,
                 ui->wHolderTypeStatistics, ui->btnHolderRegionStatistics, ui->wHolderRegionStatistics,
                 ui->btnHolderRelation, ui->wHolderRelation, ui->btnHolderList, ui->wHolderList})
            w->hide();
        setTabStyles();
        ui->lblInfo->setText(QStringLiteral("         ") + getMessageText(QStringLiteral("E0130")));
        ui->lblInfo->show();
        LOG_END("%s", "no dates");
        return;
    }
    ui->lblInfo->setText(kLoadingHint);
    ui->lblInfo->show();
    // repaint draws at once. The sections below are built or reloaded before control returns to
    // the event loop, so an ordinary update would show the hint only after the wait.
    ui->lblInfo->repaint();

    struct Section
    {
        QPushButton *title;
        QWidget *container;
        int page;
    };
    const Section sections[] = {{ui->btnAnalyzeArea, ui->wAnalyzeArea, 1},
                                {ui->btnGroupInfo, ui->wGroupInfo, 1},
                                {ui->btnHolderTypeStatistics, ui->wHolderTypeStatistics, 2},
                                {ui->btnHolderRegionStatistics, ui->wHolderRegionStatistics, 2},
                                {ui->btnHolderRelation, ui->wHolderRelation, 3},
                                {ui->btnHolderList, ui->wHolderList, 4}};
    // Title and container are shown or hidden together: page 2 shows two sections, page 4 one. A
    // number outside 1 to 4 would hide all twelve widgets.
    for (const Section &s : sections) {
        s.title->setVisible(s.page == page);
        s.container->setVisible(s.page == page);
    }
    setTabStyles();

    // Read only now, because the retry above may have refilled the combo.
    const QString period = ui->cbxDate->currentText();
    bool keepHint = false;
    switch (page) {
    case 1:
        // The pattern for the sections: a first visit hands the period to the constructor, and a
        // later one reloads if the period has changed. Most also reload for the same period when
        // an earlier read left something unread.
        if (!m_analyzeArea) {
            m_analyzeArea = new newholderinfoformlo_AnalyzeArea(period, ui->lblInfo);
            placeSubPage(ui->wAnalyzeArea, m_analyzeArea);
            keepHint = true; // the area hides the hint once its chart is drawn
        } else {
            if (m_analyzeArea->getAnalyzeDate() != period || m_analyzeArea->hasUnread()) {
                // The period is stored before the two calls, as neither receives it as an
                // argument.
                m_analyzeArea->period = period;
                m_analyzeArea->setAnalyzeInfo();
                m_analyzeArea->redrawPieChart();
            }
            ui->lblInfo->hide();
            ui->lblInfo->repaint();
        }
        if (!m_groupInfo) {
            m_groupInfo = new newHolderInfoFormLO_GroupInfo(period, m_tabWidget, m_belongsPlate);
            placeSubPage(ui->wGroupInfo, m_groupInfo, true);
        } else if (m_groupInfo->analyzeDate != period || m_groupInfo->hasUnread()) {
            m_groupInfo->analyzeDate = period;
            m_groupInfo->showGroupInfoList();
        }
        break;
    case 2:
        if (!m_classStatistics) {
            m_classStatistics = new ClassStatisticsForm(period, m_tabWidget, m_belongsPlate);
            placeSubPage(ui->wHolderTypeStatistics, m_classStatistics);
        } else if (m_classStatistics->getAnalyzeDate() != period || m_classStatistics->hasUnread()) {
            m_classStatistics->setAnalyzeDate(period);
            m_classStatistics->showHolderTypeClassStatisticsList();
        }
        if (!m_regionStatistics) {
            m_regionStatistics = new RegionStatisticsForm(period, m_tabWidget, m_belongsPlate);
            placeSubPage(ui->wHolderRegionStatistics, m_regionStatistics);
        } else if (m_regionStatistics->getAnalyzeDate() != period) {
            m_regionStatistics->setAnalyzeDate(period);
            m_regionStatistics->showHolderRegionStatisticsList();
            m_regionStatistics->redrawMapChart();
        } else {
            m_regionStatistics->refreshIfUnread();
        }
        break;
    case 3:
        if (!m_holderRelation) {
            m_holderRelation = new newHolderInfoFormLO_HolderRelation(period);
            placeSubPage(ui->wHolderRelation, m_holderRelation);
        } else if (m_holderRelation->getAnalyzeDate() != period) {
            m_holderRelation->setAnalyzeDate(period);
            m_holderRelation->loadForceChartPage();
        }
        break;
    case 4:
        if (!m_holderList) {
            m_holderList = new newHolderInfoFormLO_HolderList(period, m_tabWidget, m_belongsPlate);
            placeSubPage(ui->wHolderList, m_holderList);
            // Made once, together with the list, so one signal from the list reloads the groups
            // once.
            connect(m_holderList, &newHolderInfoFormLO_HolderList::sendRefreshGroupInfoSignal, this,
                    &newHolderInfoFormLO::doRefreshGroupInfoFromHolderListForm);
            // Removing the connection before making it leaves exactly one, so each signal
            // refreshes the list a single time.
            disconnect(this, &newHolderInfoFormLO::sendRefreshHolderListSignal, this,
                       &newHolderInfoFormLO::doRefreshHolderListSlot);
            connect(this, &newHolderInfoFormLO::sendRefreshHolderListSignal, this,
                    &newHolderInfoFormLO::doRefreshHolderListSlot);
        } else if (m_holderList->getAnalyzeDate() != period) {
            m_holderList->setAnalyzeDate(period);
            m_holderList->setAllCount();
            m_holderList->showHolderList();
            m_holderList->doInitTotalInfo();
        } else {
            m_holderList->refreshIfUnread();
        }
        break;
    default: break;
    }
    // The hint stays only when the figures area was created in this call; every other way through
    // the switch takes it down here.
    if (!keepHint) {
        ui->lblInfo->hide();
        ui->lblInfo->repaint();
    }
    LOG_END("%s", "");
}

// Loads the open page for the chosen date and goes back if that fails. With A shown and B chosen,
// a good read leaves B in the combo, m_shownDate and the titles; a failed one puts A back in all
// three.
void newHolderInfoFormLO::cbxDateCurrentIndexChanged()
{
    LOG_START("Param:%s", ui->cbxDate->currentText().toUtf8().constData());
    // Has to exist before switchPage, whose reads it is asked about afterwards.
    const dbhealth::ReadWatch watch;
    switchPage(m_currentPage);
    if (watch.failed() && !m_shownDate.isEmpty()) {
        // The sections still show the date before: so does the box (they read it again when
        // they are opened next).
        const QSignalBlocker quiet(ui->cbxDate);
        // In a combo that cannot be edited this selects the entry with that text; the blocked
        // signal keeps it from loading the page a second time.
        ui->cbxDate->setCurrentText(m_shownDate);
        // The list keeps the rows of that date: its date, totals and holder links are that date's.
        if (m_holderList && m_holderList->getAnalyzeDate() != m_shownDate) {
            m_holderList->setAnalyzeDate(m_shownDate);
            m_holderList->doInitTotalInfo();
        }
    }
    // Holds for both outcomes, since the combo now has either the new date or the restored one.
    m_shownDate = ui->cbxDate->currentText();
    setSectionTitles();
    LOG_END("%s", "");
}

// The page number is stored first because setTabStyles and later date changes rely on it. Clicking
// the tab already open runs switchPage again, which retries dates that could not be read.
void newHolderInfoFormLO::on_btnSituationAnalyze_clicked()
{
    m_currentPage = 1;
    switchPage(1);
}

void newHolderInfoFormLO::on_btnClassificationStatistics_clicked()
{
    m_currentPage = 2;
    switchPage(2);
}

void newHolderInfoFormLO::on_btnHolderRelationShip_clicked()
{
    m_currentPage = 3;
    switchPage(3);
}

void newHolderInfoFormLO::on_btnHolderDetail_clicked()
{
    m_currentPage = 4;
    switchPage(4);
}

// The groups can be missing: if the dates were unreadable at start, page 1 built nothing, and the
// list may be opened first. Existing groups reload for the period they hold; page 1 brings them to
// the combo's period when it is next opened.
void newHolderInfoFormLO::doRefreshGroupInfoFromHolderListForm()
{
    if (m_groupInfo)
        m_groupInfo->showGroupInfoList();
}

void newHolderInfoFormLO::doRefreshHolderListSlot()
{
    // A list not yet created needs no refresh; page 4 will build it with the period then chosen.
    if (!m_holderList)
        return;
    // Reloads rows and totals for the period the list already holds, without looking at the combo.
    m_holderList->showHolderList();
    m_holderList->doInitTotalInfo();
}
