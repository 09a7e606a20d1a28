/*
 * Shows a holder's base data and holding movements on one page, with a second button that opens
 * product information. buildForm creates the button bar and three stacked pages; doInit then reads
 * the product data and the newest date and puts two sub-forms into the first page. When the base
 * info card signals a change, the form takes over the card's date, renews the heading and
 * refreshes the in/out view. doInit has to run after buildForm, and the refresh methods after
 * doInit, because they use the sub-forms without a null check.
 */
#include "forms/holder/holderinfoformlo.h"

#include "DBSrc/dbburiedpoint.h"
#include "DBSrc/dbholderinfo.h"
#include "InterfaceHttps/lumostockpricehttp.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/Paths.h"
#include "common/constants.h"
#include "forms/groups/groupevents.h"
#include "forms/holder/holderinfoformlo_baseinfo.h"
#include "forms/holder/holderinfoformlo_iosituation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool g_stockPriceRequestEnabled = true;

const QString kViewButton =
    QStringLiteral("QToolButton{color:rgb(85,85,85);border:none;font-size:") + FONT_SIZE_NORMAL
    + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
const QString kViewButtonSelected =
    QStringLiteral("QToolButton{color:rgb(16,142,233);border:none;border-bottom:2px solid rgb(16,142,233);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
const QString kSectionButton =
    QStringLiteral("QPushButton{text-align:left;padding-left:30px;border:1px solid rgb(239,249,254);"
                   "background-color:rgb(231,241,247);color:rgb(85,85,85);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
const QString kScrollArea = QStringLiteral(
    "QScrollArea{border:0px;background-color:white;}"
    "QScrollBar:vertical{background:white;width:12px;margin:0px;border:0px;}"
    "QScrollBar::handle:vertical{background:rgb(197,209,252);border:2px solid transparent;border-radius:5px;}"
    "QScrollBar::handle:vertical:hover{background:rgb(197,209,252);}"
    "QScrollBar::sub-line:vertical,QScrollBar::add-line:vertical{background:transparent;height:0px;}");

} // namespace

// One switch for the whole process, read in doInit: to affect a form it has to be set before that
// form is created.
void holderInfoFormLO::setStockPriceRequestEnabled(bool enabled)
{
    g_stockPriceRequestEnabled = enabled;
}

// The date argument goes into the log; what the form shows is the newest date that doInit reads
// for the holder.
holderInfoFormLO::holderInfoFormLO(const QString &certificateId, const QString &accountName, const QString &date,
                                   const QString &holderId, QWidget *parent)
    : QWidget(parent), m_certificateId(certificateId), m_accountName(accountName), m_holderId(holderId)
{
    LOG_START("Param:%s,%s", date.toUtf8().constData(), holderId.toUtf8().constData());
    ClickRecorder click(QStringLiteral("股东信息"));
    buildForm();
    m_serviceStockCode = getSpecialRelationCode(g_appConfig ? g_appConfig->currentStockCode : QString());
    // Creates the card that refreshBaseInfo uses, so the connection below comes after it.
    doInit();
    // The card names the holder's groups.
    connect(GroupEvents::instance(), &GroupEvents::groupsDeleted, this, &holderInfoFormLO::refreshBaseInfo);
    LOG_END("%s", "");
}

holderInfoFormLO::~holderInfoFormLO()
{
    delete m_db;
}

// Adds a page to stackedWidget with a 40 pixel heading button and a container for each section,
// the pair's number being the container's minimum height. Page indexes follow the order of the
// calls.
QScrollArea *holderInfoFormLO::addPage(const char *pageName, const char *areaName,
                                       const QList<QPair<QString, int>> &sections)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(pageName));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(page);
    area->setObjectName(QLatin1String(areaName));
    area->setWidgetResizable(true);
    area->setStyleSheet(kScrollArea);
    auto *content = new QWidget;
    auto *list = new QVBoxLayout(content);
    list->setSpacing(0);
    list->setContentsMargins(0, 0, 0, 0);
    for (const auto &section : sections) {
        auto *button = new QPushButton(content);
        button->setObjectName(section.first);
        button->setFixedHeight(40);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(kSectionButton);
        list->addWidget(button);
        auto *container = new QWidget(content);
        // The container's name comes from the button's: btnProductHolding loses its first three
        // letters and becomes widget_ProductHolding. The two pBtn_ names are mapped by hand, since
        // the same cut would give widget_n_holderInOut, and buildForm looks these containers up by
        // name.
        container->setObjectName(section.first == QLatin1String("pBtn_holderBaseInfo") ? QStringLiteral("widget_baseInfo")
                                 : section.first == QLatin1String("pBtn_holderInOut")  ? QStringLiteral("widget_ioSituation")
                                                                                        : QStringLiteral("widget_") + section.first.mid(3));
        container->setMinimumHeight(section.second);
        list->addWidget(container);
    }
    list->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    area->setWidget(content);
    pageLayout->addWidget(area);
    stackedWidget->addWidget(page);
    return area;
}

void holderInfoFormLO::buildForm()
{
    setObjectName(QStringLiteral("holderInfoFormLO"));
    resize(900, 487);
    setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(10, 10, 10, 0);
    backgroundLayout->setSpacing(0);

    auto *bar = new QWidget(background);
    bar->setObjectName(QStringLiteral("widget"));
    bar->setMinimumSize(878, 32);
    tBtnHolderInfo = new QToolButton(bar);
    tBtnHolderInfo->setObjectName(QStringLiteral("tBtnHolderInfo"));
    tBtnHolderInfo->setGeometry(10, 0, 121, 31);
    tBtnProduct_new = new QToolButton(bar);
    tBtnProduct_new->setObjectName(QStringLiteral("tBtnProduct_new"));
    tBtnProduct_new->setGeometry(130, 0, 121, 31);
    for (QToolButton *b : {tBtnHolderInfo, tBtnProduct_new})
        b->setCursor(Qt::PointingHandCursor);
    line = new QFrame(bar);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    // Far wider than the form's initial 900 pixels; the bar cuts it off, so the line reaches the
    // right edge without being resized.
    line->setGeometry(0, 31, 4000, 1);
    line->setStyleSheet(QStringLiteral("background-color:rgb(231,231,231);"));
    backgroundLayout->addWidget(bar);

    stackedWidget = new QStackedWidget(background);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    backgroundLayout->addWidget(stackedWidget);
    // Has to be the first page added, because index 0 is taken as the holder view.
    addPage("page", "scrollArea", {{QStringLiteral("pBtn_holderBaseInfo"), 342}, {QStringLiteral("pBtn_holderInOut"), 400}});
    addPage("page_product", "scrollArea_3",
            {{QStringLiteral("btnProductBaseInfo"), 200}, {QStringLiteral("btnProductNetWorthChart"), 230},
             {QStringLiteral("btnProductHolding"), 300}});
    addPage("page_Fund", "scrollArea_4",
            {{QStringLiteral("btnFundBaseInfo"), 295}, {QStringLiteral("btnFundIndustryHolding"), 300},
             {QStringLiteral("btnFundIndustryConfiguration"), 350}});
    // addPage returns the scroll area, not the section widgets, so these are found by object name.
    // A name that no longer matches gives null, which doInit would then dereference.
    pBtn_holderBaseInfo = stackedWidget->findChild<QPushButton *>(QStringLiteral("pBtn_holderBaseInfo"));
    pBtn_holderInOut = stackedWidget->findChild<QPushButton *>(QStringLiteral("pBtn_holderInOut"));
    widget_baseInfo = stackedWidget->findChild<QWidget *>(QStringLiteral("widget_baseInfo"));
    widget_ioSituation = stackedWidget->findChild<QWidget *>(QStringLiteral("widget_ioSituation"));
    QMetaObject::connectSlotsByName(this);
}

// The null checks let it run again: the holder's data and the headings are renewed, while the
// database object, the sub-forms and the signal connection are made once.
void holderInfoFormLO::doInit()
{
    if (g_stockPriceRequestEnabled) {
        // Fetches the prices the holding history needs and stores them; nothing waits for it.
        auto *prices = new LumoStockPriceHttp(this);
        prices->sendGetStockPriceInfoRequest();
    }
    if (!m_db)
        m_db = new dbHolderInfo;
    m_productSecurity = m_db->getProductSecurityInfo(m_holderId);
    // value gives an empty entry when index 1 is missing, so a holder without product data gets no
    // product button.
    tBtnProduct_new->setVisible(!m_productSecurity.value(1).isEmpty());
    m_productPageCounter = 0;
    m_newestDate = m_db->getNewestDate(m_holderId);

    stackedWidget->setCurrentIndex(0);
    setViewLooks(true);
    showBaseInfoTitle();
    pBtn_holderInOut->setText(QStringLiteral("股东进出情况"));

    if (!m_baseInfo) {
        m_baseInfo = new holderInfoFormLO_BaseInfo(m_certificateId, m_accountName, m_newestDate, m_holderId);
        auto *box = new QHBoxLayout(widget_baseInfo);
        box->setContentsMargins(1, 1, 1, 1);
        box->addWidget(m_baseInfo);
        // Minimum and maximum together fix the container at the card's height, in place of the 342
        // from addPage. The in/out container below gets a minimum alone and may grow.
        widget_baseInfo->setMinimumHeight(m_baseInfo->height());
        widget_baseInfo->setMaximumHeight(m_baseInfo->height());
        connect(m_baseInfo, &holderInfoFormLO_BaseInfo::refreshHoldingInfo, this,
                &holderInfoFormLO::reloadAfterSameHolderChange);
    }
    if (!m_ioSituation) {
        m_ioSituation = new holderinfoformLO_IOSituation(m_accountName, m_holderId);
        auto *box = new QHBoxLayout(widget_ioSituation);
        box->setContentsMargins(1, 1, 1, 1);
        box->addWidget(m_ioSituation);
        widget_ioSituation->setMinimumHeight(m_ioSituation->height());
    }
}

void holderInfoFormLO::setViewLooks(bool holderView)
{
    tBtnHolderInfo->setText(QStringLiteral("股东信息"));
    tBtnProduct_new->setText(QStringLiteral("产品信息"));
    tBtnHolderInfo->setStyleSheet(holderView ? kViewButtonSelected : kViewButton);
    tBtnProduct_new->setStyleSheet(holderView ? kViewButton : kViewButtonSelected);
}

void holderInfoFormLO::on_tBtnHolderInfo_clicked()
{
    stackedWidget->setCurrentIndex(0);
    setViewLooks(true);
}

// The current stock code decides what opens. For the A share code, entry 3 of the product data
// leads to the fund tab if it is 公募基金 and to the other tab if it is anything else, also when
// empty. The B share code leads to the other tab without looking at the entry; with a different
// code, or without a configuration, nothing happens.
void holderInfoFormLO::on_tBtnProduct_new_clicked()
{
    if (!g_appConfig)
        return;
    const QString stock = g_appConfig->currentStockCode;
    if (stock == g_appConfig->aShareCode) {
        if (m_productSecurity.value(3) == QStringLiteral("公募基金"))
            openFundProductTab();
        else
            openOtherProductTab();
    } else if (stock == g_appConfig->bShareCode) {
        openOtherProductTab();
    }
}

void holderInfoFormLO::doRefresh()
{
    m_ioSituation->redrawLineChart();
    m_ioSituation->showHoldingDetailList();
}

// Uses m_newestDate as it stands, so callers set that first.
void holderInfoFormLO::showBaseInfoTitle()
{
    pBtn_holderBaseInfo->setText(QStringLiteral("股东基本信息") + QStringLiteral("（截至 ") + m_newestDate
                                 + QStringLiteral(" 期）"));
}

// The date is taken from the card first, since the heading is built from it; then the in/out view
// redraws its chart and shows its list again.
void holderInfoFormLO::reloadAfterSameHolderChange()
{
    m_newestDate = m_baseInfo->date();
    showBaseInfoTitle();
    doRefresh();
}

void holderInfoFormLO::refreshFocusState()
{
    m_baseInfo->checkFocus();
}

// Runs when groups are deleted and renews the card alone; the heading and the in/out view stay as
// they are.
void holderInfoFormLO::refreshBaseInfo()
{
    m_baseInfo->showHolderInfo();
    m_baseInfo->showLabelMateWarning();
}
