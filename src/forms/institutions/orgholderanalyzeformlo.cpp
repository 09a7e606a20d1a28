/*
 * Shows an analysis page inside a scroll area, at once or after a wait for fund-product requests.
 * The constructor builds the empty frame, wires the signals and looks at the request count: below
 * 1 it runs doInit directly, otherwise it starts a spinner and a single-shot guard timer.
 * saveFundProductFinishedSlot ends that wait, whether the last answer or the timer calls it, and
 * then runs doInit. The page pointer doubles as the mark that the page has been built.
 */
#include "forms/institutions/orgholderanalyzeformlo.h"

#include "DBSrc/dbburiedpoint.h"
#include "InterfaceHttps/lumofundproduct.h"
#include "InterfaceHttps/lumostockpricehttp.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/institutions/orgholderanalyzeformlo_analyze.h"
#include "framer/ftitlebar.h"
#include "framer/waitingspinnerwidget.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Shared by the instances of the form and read when a wait starts, so a new value leaves a running
// timer alone.
int g_waitGuardMs = 60000;
}

void orgHolderAnalyzeFormLO::setWaitGuardMs(int ms) { g_waitGuardMs = ms; }
int orgHolderAnalyzeFormLO::waitGuardMs() { return g_waitGuardMs; }

orgHolderAnalyzeFormLO::orgHolderAnalyzeFormLO(QWidget *parent, QTabWidget *tabWidget, LumoFundProduct *fundProduct,
                                               bool showUnmatchedHint)
    : QWidget(parent), m_tabWidget(tabWidget), m_fundProduct(fundProduct), m_showUnmatchedHint(showUnmatchedHint)
{
    LOG_START("Param:%d", int(showUnmatchedHint));
    buildForm();
    ClickRecorder record(QStringLiteral("机构股东分析"));
    setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    // The shown signal can go out before this constructor returns, so the parent is connected
    // here; a parent without the slot is passed over.
    if (parent && parent->metaObject()->indexOfSlot("orgHolderAnalyzeShownSlot()") >= 0)
        connect(this, SIGNAL(orgHolderAnalyzeShownSignal()), parent, SLOT(orgHolderAnalyzeShownSlot()));
    connect(this, &orgHolderAnalyzeFormLO::setABFlgComboBoxEnabledSignal, FTitleBar::getInstance(),
            &FTitleBar::setABFlgComboBoxEnabledSlot);
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    if (!m_fundProduct || m_fundProduct->getSendRequestCount() < 1) {
        doInit();
        emit orgHolderAnalyzeShownSignal();
    } else {
        m_waitTimer = new QTimer(this);
        m_waitTimer->setSingleShot(true);
        connect(m_waitTimer, &QTimer::timeout, this, &orgHolderAnalyzeFormLO::saveFundProductFinishedSlot);
        m_spinner->start();
        m_waitTimer->start(g_waitGuardMs);
        emit setABFlgComboBoxEnabledSignal(false);
    }
    LOG_END("%s", "");
}

void orgHolderAnalyzeFormLO::buildForm()
{
    setObjectName(QStringLiteral("orgHolderAnalyzeFormLO"));
    setWindowTitle(QStringLiteral("Form"));
    resize(900, 600);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    backgroundLayout->setSpacing(0);
    backgroundLayout->setContentsMargins(10, 10, 10, 0);
    auto *inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(0);
    backgroundLayout->addLayout(inner);
    auto *area = new QScrollArea(background);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setWidgetResizable(true);
    inner->addWidget(area);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 876, 586);
    auto *contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    contentsLayout->setSpacing(0);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    m_holder = new QWidget(contents);
    m_holder->setObjectName(QStringLiteral("widget"));
    contentsLayout->addWidget(m_holder);
    area->setWidget(contents);
}

bool orgHolderAnalyzeFormLO::isWaiting() const
{
    return m_waitTimer && m_waitTimer->isActive();
}

void orgHolderAnalyzeFormLO::doInit()
{
    // A second call would build another page and a second layout on m_holder, which Qt refuses.
    if (m_page)
        return;
    auto *prices = new LumoStockPriceHttp(this);
    prices->sendGetStockPriceInfoRequest();
    m_page = new orgHolderAnalyzeFormLO_Analyze(m_tabWidget, m_showUnmatchedHint);
    auto *layout = new QHBoxLayout(m_holder);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_page);
    // Keeps the page at its own height, so that the scroll area scrolls instead of squeezing it.
    m_holder->setMinimumHeight(m_page->height());
    m_holder->setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
    if (auto *area = findChild<QScrollArea *>(QStringLiteral("scrollArea")))
        area->setStyleSheet(QStringLiteral(
            "QScrollBar{background-color:white; width: 12px;border:0px;}QScrollBar::handle{background:rgb(197,209,252);"
            "border:2px solid transparent; border-radius:5px;}QScrollBar::handle:hover{background:rgb(197,209,252);}"
            "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}"));
}

void orgHolderAnalyzeFormLO::saveFundProductFinishedSlot()
{
    // A single-shot timer is already inactive when it emits timeout, so isWaiting() is false then
    // and the sender has to be checked as well. Other calls outside a wait return here, which also
    // covers a null m_waitTimer: an answer that comes after the guard time builds nothing twice.
    if (!isWaiting() && !(m_waitTimer && !m_page && sender() == m_waitTimer))
        return;
    m_waitTimer->stop();
    m_spinner->stop();
    if (m_fundProduct)
        m_fundProduct->clearSendRequestCount();
    doInit();
    // The page exists before the selector is enabled and the parent told, so their handlers can
    // use page().
    emit setABFlgComboBoxEnabledSignal(true);
    emit orgHolderAnalyzeShownSignal();
}
