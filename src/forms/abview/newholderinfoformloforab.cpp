/*
 * Builds the page, fills its date combo and shows one of two sections below it. The constructor
 * creates the widgets first, then reads the dates, sets the titles and opens section 1. After that
 * the tab buttons and the combo both lead to switchPage, which compares the combo's date with the
 * one a section holds and creates, reloads or just shows that section. The tab slots store their
 * choice in m_currentSection, so a change of date acts on the section in view. The hint label is
 * shared with the analysis area.
 */
#include "newholderinfoformloforab.h"

#include "newholderinfoformloforab_analyzearea.h"
#include "newholderinfoformloforab_holderlist.h"

#include "DBSrc/dbhealth.h"
#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbnewholderinfoforab.h"
#include "common/Logger.h"
#include "common/Messages.h"
#include "common/constants.h"
#include "framer/sectionform.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The leading semicolon ends the font-size value that stands before it in the styles below.
const QString kFont = QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");
const QString kDateComboStyle =
    QStringLiteral("QComboBox{border:1px solid rgb(16,142,233);border-radius:5px;color:rgb(16,142,233);padding-left:5px;"
                   "font-size:")
    + FONT_SIZE_NORMAL + kFont
    + QStringLiteral("}QComboBox::drop-down{border:none;padding-right:4px;}"
                     "QComboBox::down-arrow{image:url(:/images/btnCbxDownArrowIcon.png);}"
                     "QComboBox QAbstractItemView{border:1px solid rgb(215,215,215);border-radius:5px;outline:0px;"
                     "selection-color:rgb(16,142,233);selection-background-color:rgb(236,246,253);}"
                     "QComboBox QAbstractItemView::item{min-height:28px;}"
                     "QComboBox QAbstractItemView::item:selected{background-color:rgb(236,246,253);}");
const QString kCaptionStyle = QStringLiteral("color:rgb(85,85,85);border:none;font-size:") + FONT_SIZE_NORMAL + kFont;
const QString kHintStyle = QStringLiteral("color:rgb(85,85,85);border:none;border-image:url(:/images/hintMsgIcon.png);"
                                          "font-size:")
                           + FONT_SIZE_SMALL + kFont;
const QString kSectionTitleStyle =
    QStringLiteral("QPushButton{text-align:left;padding-left:30px;border:1px solid rgb(239,249,254);"
                   "background-color:rgb(231,241,247);color:rgb(85,85,85);font-size:")
    + FONT_SIZE_NORMAL + kFont + QStringLiteral("}");
const QString kScrollStyle = QStringLiteral(
    "QScrollBar:vertical{width:12px;background:white;border:none;}QScrollBar::handle:vertical{"
    "background:rgb(197,209,252);border:2px solid transparent;border-radius:5px;}"
    "QScrollBar::sub-line,QScrollBar::add-line{background:transparent;}");

} // namespace

// The tab widget and board code are only stored here; switchPage passes them on when it creates
// the holder list. buildForm must run before doInit, which uses the widgets without a null check.
newHolderInfoFormLOForAB::newHolderInfoFormLOForAB(QTabWidget *tabWidget, const QString &boardCode, QWidget *parent)
    : QWidget(parent), m_tabWidget(tabWidget), m_boardCode(boardCode)
{
    LOG_START("Param:%s", boardCode.toUtf8().constData());
    ClickRecorder click(QStringLiteral("最新股东概况"));
    buildForm();
    doInit();
    LOG_END("%s", "");
}

newHolderInfoFormLOForAB::~newHolderInfoFormLOForAB()
{
    // The sections belong to their containers and go with the page's widgets.
    delete m_query;
}

void newHolderInfoFormLOForAB::buildForm()
{
    setObjectName(QStringLiteral("newHolderInfoFormLOForAB"));
    resize(1000, 485);
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    pageLayout->addWidget(background);
    auto *rows = new QVBoxLayout(background);
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);

    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->setContentsMargins(9, 0, 10, 0);
    top->addSpacing(10);
    auto *buttons = new QWidget(background);
    buttons->setObjectName(QStringLiteral("widget"));
    buttons->setMinimumSize(520, 50);
    btnSituationAnalyze = new QPushButton(buttons);
    btnSituationAnalyze->setObjectName(QStringLiteral("btnSituationAnalyze"));
    btnSituationAnalyze->setGeometry(0, 13, 130, 37);
    btnHolderDetail = new QPushButton(buttons);
    btnHolderDetail->setObjectName(QStringLiteral("btnHolderDetail"));
    btnHolderDetail->setGeometry(130, 13, 130, 37);
    top->addWidget(buttons);
    top->addStretch();
    lblInfo = new QLabel(background);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setFixedSize(225, 28);
    top->addWidget(lblInfo);
    top->addStretch();
    lblCurDate = new QLabel(background);
    lblCurDate->setObjectName(QStringLiteral("lblCurDate"));
    lblCurDate->setFixedWidth(100);
    lblCurDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(lblCurDate);
    top->addSpacing(10);
    cbxDate = new QComboBox(background);
    cbxDate->setObjectName(QStringLiteral("cbxDate"));
    cbxDate->setFixedSize(103, 32);
    top->addWidget(cbxDate);
    rows->addLayout(top);

    auto *line = new QFrame(background);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMaximumHeight(1);
    line->setStyleSheet(QStringLiteral("background-color:rgb(231,231,231);"));
    rows->addWidget(line);

    auto *scrollRow = new QVBoxLayout;
    scrollRow->setContentsMargins(10, 10, 10, 0);
    auto *scrollArea = new QScrollArea(background);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->verticalScrollBar()->setStyleSheet(kScrollStyle);
    // Created without a parent; setWidget below gives it to the scroll area, which then owns it.
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *sections = new QVBoxLayout(contents);
    sections->setSpacing(0);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->addSpacing(0);
    btnAnalyzeArea = new QPushButton(contents);
    btnAnalyzeArea->setObjectName(QStringLiteral("btnAnalyzeArea"));
    wAnalyzeArea = new QWidget(contents);
    wAnalyzeArea->setObjectName(QStringLiteral("wAnalyzeArea"));
    btnHolderList = new QPushButton(contents);
    btnHolderList->setObjectName(QStringLiteral("btnHolderList"));
    wHolderList = new QWidget(contents);
    wHolderList->setObjectName(QStringLiteral("wHolderList"));
    // Hidden widgets take no room in a box layout, so switchPage can swap the sections by show and
    // hide alone.
    sections->addWidget(btnAnalyzeArea, 1);
    sections->addWidget(wAnalyzeArea, 4);
    sections->addWidget(btnHolderList, 1);
    sections->addWidget(wHolderList, 4);
    sections->addStretch();
    scrollArea->setWidget(contents);
    scrollRow->addWidget(scrollArea);
    rows->addLayout(scrollRow);
    // Connects the two on_..._clicked slots to the buttons by object name. It finds only children
    // that already exist and are named, so it stays last, and a renamed button needs its slot
    // renamed too.
    QMetaObject::connectSlotsByName(this);
}

// Sets texts and styles, then loads the first data. The titles and switchPage both take the date
// from the combo, so it has to be filled before them.
void newHolderInfoFormLOForAB::doInit()
{
    LOG_START("%s", "");
    setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    lblCurDate->setText(QStringLiteral("当前期数"));
    lblCurDate->setStyleSheet(kCaptionStyle);
    cbxDate->setStyleSheet(kDateComboStyle);
    applyComboPopupStyle(cbxDate);
    btnSituationAnalyze->setText(QStringLiteral("股东概况分析"));
    btnHolderDetail->setText(QStringLiteral("股东列表"));
    btnSituationAnalyze->setCursor(Qt::PointingHandCursor);
    btnHolderDetail->setCursor(Qt::PointingHandCursor);
    lblInfo->setText(QStringLiteral("         画面数据加载中......"));
    lblInfo->setStyleSheet(kHintStyle);
    for (QPushButton *b : {btnAnalyzeArea, btnHolderList}) {
        b->setStyleSheet(kSectionTitleStyle);
        b->setFixedHeight(40);
        b->setFocusPolicy(Qt::NoFocus);
    }
    setCbxDate();
    setSectionTitles();
    m_currentSection = 1;
    // If the dates have just failed to load, this call reads them a second time before it shows
    // the message.
    switchPage(1);
    // Filling the combo above must not reload anything.
    connect(cbxDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &newHolderInfoFormLOForAB::cbxDateCurrentIndexChanged);
    LOG_END("%s", "");
}

// A failed read and an empty list are kept apart. Only the failure sets m_datesUnread; an empty
// list leaves the combo without a selection, and the section is then opened with an empty date.
void newHolderInfoFormLOForAB::setCbxDate()
{
    LOG_START("%s", "");
    if (!m_query)
        m_query = new dbNewHolderInfoForAB;
    const dbhealth::ReadWatch watch;
    m_dateList = m_query->getDateList();
    m_datesUnread = watch.failed();
    // Refilling can change the current index and so emit currentIndexChanged. A caller that runs
    // after doInit must block the combo's signals, as switchPage does.
    cbxDate->clear();
    cbxDate->addItems(m_dateList);
    if (!m_dateList.isEmpty())
        cbxDate->setCurrentIndex(0);
    LOG_END("Return:%d", int(m_dateList.size()));
}

void newHolderInfoFormLOForAB::setSectionTitles()
{
    const QString date = cbxDate->currentText();
    btnAnalyzeArea->setText(date + QStringLiteral("期 股东概况分析"));
    btnHolderList->setText(date + QStringLiteral("期 股东列表"));
}

// The layout makes the container the parent, and so the owner, of the new section. Call this once
// for each container, since a widget takes only one layout; the null checks in switchPage ensure
// that.
void newHolderInfoFormLOForAB::placeSection(QWidget *container, QWidget *section)
{
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(section);
    container->setStyleSheet(QSS_NAMED_WIDGET_WHITE);
    // Takes the height the section gave itself: the analysis area resizes to 365, so its container
    // never gets lower than that and the page scrolls instead.
    container->setMinimumHeight(section->height());
}

// Section 1 is the analysis and 4 the holder list. Another number would switch no section and
// leave both tabs marked inactive.
void newHolderInfoFormLOForAB::switchPage(int section)
{
    LOG_START("Param:%d", section);
    if (m_datesUnread) {
        // Without this, filling the combo would run the date slot and start a second switchPage
        // inside this one. As the slot stays silent, the titles are set here.
        const QSignalBlocker quiet(cbxDate);
        setCbxDate();
        setSectionTitles();
    }
    // Tested again because the retry may have cleared the flag. If it is still set, the next click
    // on a tab tries once more.
    if (m_datesUnread) {
        // Without its dates no section is read: the hint says so in their place.
        for (QWidget *w : std::initializer_list<QWidget *>{btnAnalyzeArea, wAnalyzeArea, btnHolderList, wHolderList})
            w->hide();
        lblInfo->setText(QStringLiteral("         ") + getMessageText(QStringLiteral("E0130")));
        lblInfo->show();
        LOG_END("%s", "no dates");
        return;
    }
    lblInfo->setText(QStringLiteral("         画面数据加载中......"));
    lblInfo->show();
    // Paints at once, because the reads below hold up the event loop and the hint would otherwise
    // not appear until they are over.
    lblInfo->repaint();
    const QString date = cbxDate->currentText();
    btnSituationAnalyze->setStyleSheet(section == 1 ? QSS_TAB_BUTTON_ACTIVE : QSS_TAB_BUTTON);
    btnHolderDetail->setStyleSheet(section == 4 ? QSS_TAB_BUTTON_ACTIVE : QSS_TAB_BUTTON);
    if (section == 1) {
        btnHolderList->hide();
        wHolderList->hide();
        btnAnalyzeArea->show();
        wAnalyzeArea->show();
        // The new area reads its figures in its constructor, so no load follows, and this path
        // leaves before the hint is hidden at the end.
        if (!m_analyzeArea) {
            m_analyzeArea = new newholderinfoformloforab_AnalyzeArea(date, lblInfo);
            placeSection(wAnalyzeArea, m_analyzeArea);
            // The area hides the loading label once its chart page has loaded.
            LOG_END("%s", "created");
            return;
        }
        // Say the user picks another date while the list is in view: this area keeps its old date,
        // and back on tab 1 the two differ, so it reloads. Unread data causes a reload even for
        // the same date.
        if (m_analyzeArea->getAnalyzeDate() != date || m_analyzeArea->hasUnread()) {
            m_analyzeArea->analyzeDate = date;
            // Has to come before the redraw, since it sets the flag by which buildPieChart decides
            // whether to draw.
            m_analyzeArea->setAnalyzeInfo();
            m_analyzeArea->redrawPieChart();
        }
    } else if (section == 4) {
        btnAnalyzeArea->hide();
        wAnalyzeArea->hide();
        btnHolderList->hide();
        wHolderList->show();
        if (!m_holderList) {
            m_holderList = new newHolderInfoFormLOForAB_HolderList(date, m_tabWidget, m_boardCode);
            placeSection(wHolderList, m_holderList);
        } else if (m_holderList->getAnalyzeDate() != date) {
            // The date goes first; the three calls after it are given none of their own.
            m_holderList->setAnalyzeDate(date);
            m_holderList->setAllCount();
            m_holderList->showHolderList();
            m_holderList->doInitTotalInfo();
        } else {
            m_holderList->refreshIfUnread();
        }
    }
    lblInfo->hide();
    lblInfo->repaint();
    LOG_END("%s", "");
}

// The signal's index is not needed: the combo already holds the new text when this runs.
void newHolderInfoFormLOForAB::cbxDateCurrentIndexChanged()
{
    LOG_START("Param:%s", cbxDate->currentText().toUtf8().constData());
    switchPage(m_currentSection);
    setSectionTitles();
    LOG_END("%s", "");
}

// The section is stored before the switch, so the choice is kept even if switchPage stops for want
// of dates. Clicking the tab already in view repeats a failed read.
void newHolderInfoFormLOForAB::on_btnSituationAnalyze_clicked()
{
    m_currentSection = 1;
    switchPage(1);
}

void newHolderInfoFormLOForAB::on_btnHolderDetail_clicked()
{
    m_currentSection = 4;
    switchPage(4);
}
