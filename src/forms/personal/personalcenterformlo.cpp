/*
 * Builds a scrolling page of five titled sections and fills each with its own sub-page. The
 * constructor lays out headers and empty containers from kSections, keeps the containers in
 * m_sections and calls doInit(false), which styles them and creates the sub-pages. A later
 * doInit(true) only has three of the sub-pages reload their lists. An exit request from the about
 * section is passed on as this page's own signal.
 */
#include "forms/personal/personalcenterformlo.h"

#include "DBSrc/dbburiedpoint.h"
#include "app/pageregistry.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/personal/personalcenterformlo_abouttool.h"
#include "forms/personal/personalcenterformlo_companyinfo.h"
#include "forms/personal/personalcenterformlo_focusholder.h"
#include "forms/personal/personalcenterformlo_smstemplate.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
struct Section
{
    const char *header;
    // UTF-8 text, decoded with fromUtf8(); the two object names are plain ASCII and go through
    // QLatin1String.
    const char *text;
    const char *container;
};
// The order is binding: doInit() places its pages by index (0 company, 1 groups, 2 followed
// holders, 3 SMS templates, 4 about), and the constructor gives index 2 a larger stretch. Moving
// an entry here alone would put a page under the wrong header.
const Section kSections[5] = {
    {"btnCompanyInfo", "公司信息", "wCompanyInfo"},
    {"btnGroupInfo", "股东分组管理", "wGroupInfo"},
    {"btnFocusHolder", "关注股东", "wFocusHolder"},
    {"btnSmsTemplate", "短信模板", "wSmsTemplate"},
    {"btnAboutTool", "关于股东分析工具", "wAboutTool"},
};

// Puts a page into its section and makes the page's present height the container's minimum. With
// `fixedHeight` it is the maximum too, so the section cannot grow; otherwise it may take spare
// height. The layout's 1 pixel margins come off the page: at a height of 200 the page gets 198.
void place(QWidget *container, QWidget *page, bool fixedHeight)
{
    // Read before the layout takes the page over, since the layout will resize it. The page must
    // therefore have set its size in its own constructor.
    const int height = page->height();
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(1, 1, 1, 1);
    // Also reparents the page to the container, which then owns it, whatever parent it was created
    // with.
    layout->addWidget(page);
    container->setMinimumHeight(height);
    if (fixedHeight)
        container->setMaximumHeight(height);
}
} // namespace

personalCenterFormLo::personalCenterFormLo(QTabWidget *tabHost, const QString &boardCode, QWidget *parent)
    : QWidget(parent), m_tabHost(tabHost), m_boardCode(boardCode)
{
    LOG_START("Param:%s", boardCode.toUtf8().constData());
    ClickRecorder record(QStringLiteral("个人中心"));
    setObjectName(QStringLiteral("personalCenterFormLo"));
    resize(900, 500);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setSpacing(0);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QVBoxLayout;
    frame->setSpacing(0);
    frame->setContentsMargins(10, 10, 10, 0);
    backgroundLayout->addLayout(frame);
    auto *scrollArea = new QScrollArea(background);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidgetResizable(true);
    frame->addWidget(scrollArea);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *stack = new QVBoxLayout(contents);
    stack->setSpacing(0);
    stack->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        auto *header = new QPushButton(contents);
        header->setObjectName(QLatin1String(kSections[i].header));
        auto *container = new QWidget(contents);
        container->setObjectName(QLatin1String(kSections[i].container));
        stack->addWidget(header, 1);
        // The followed holders' section gets twice the stretch of the others when there is height
        // to spare.
        stack->addWidget(container, i == 2 ? 2 : 1);
        m_sections[i] = container;
    }
    stack->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Must come after the layout of `contents` is set, and before doInit(): only from here on are
    // the headers descendants of this page, where findChild() can find them.
    scrollArea->setWidget(contents);
    doInit(false);
    LOG_END("%s", "");
}

// With `refresh` the lists are read again and nothing is styled or created. Without it the styles
// are set anew, but a sub-page that already exists is kept, so a repeated call adds no second one.
void personalCenterFormLo::doInit(bool refresh)
{
    LOG_START("Param:%d", refresh ? 1 : 0);
    if (refresh) {
        if (m_focusHolder)
            m_focusHolder->showFocusHolderList();
        if (m_smsTemplate)
            m_smsTemplate->showSmsTemplateList();
        // The group page comes from the registry and is called by method name, so its class need
        // not be known here. The lookup needs the normalized signature, without const or
        // reference, and the call is skipped when the page has no such method.
        if (m_groupPage && m_groupPage->metaObject()->indexOfMethod("showGroupInfoList(QString)") >= 0)
            QMetaObject::invokeMethod(m_groupPage, "showGroupInfoList", Q_ARG(QString, QString()));
        LOG_END("%s", "");
        return;
    }
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    // Applies to all descendants, including sub-pages placed later; the headers and the scroll
    // area override it with sheets of their own.
    setStyleSheet(QStringLiteral("QWidget{background-color:white;border:0px;}"));
    if (auto *scrollArea = findChild<QScrollArea *>(QStringLiteral("scrollArea")))
        scrollArea->setStyleSheet(QSS_VSCROLL_WHITE);
    const QString headerStyle = QStringLiteral("QPushButton{text-align:left;padding-left:30px;border:1px solid rgb(239,249,254);"
                                               "background-color:rgb(231,241,247);color:rgb(85,85,85);font-size:")
        + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
    for (int i = 0; i < 5; ++i) {
        m_sections[i]->setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
        auto *header = findChild<QPushButton *>(QLatin1String(kSections[i].header));
        header->setText(QString::fromUtf8(kSections[i].text));
        header->setFixedHeight(40);
        header->setStyleSheet(headerStyle);
        header->setFocusPolicy(Qt::NoFocus);
    }
    if (!m_company) {
        m_company = new personalCenterFormLo_companyInfo;
        place(m_sections[0], m_company, true);
    }
    if (!m_groupPage) {
        PageContext context;
        context.tabWidget = m_tabHost;
        context.belongsPlate = m_boardCode;
        m_groupPage = PageRegistry::createPage(QStringLiteral("personalCenterFormLo_GroupInfo"), context);
        place(m_sections[1], m_groupPage, false);
    }
    if (!m_focusHolder) {
        m_focusHolder = new personalCenterFormLo_focusHolder(m_tabHost);
        place(m_sections[2], m_focusHolder, false);
    }
    if (!m_smsTemplate) {
        m_smsTemplate = new personalCenterFormLo_smsTemplate(this);
        place(m_sections[3], m_smsTemplate, false);
    }
    if (!m_about) {
        m_about = new personalCenterFormLo_aboutTool(this);
        // Connected inside the null check, so a repeated doInit() cannot connect twice and send
        // the exit signal twice.
        connect(m_about, &personalCenterFormLo_aboutTool::doExitToolFromPersonalCenterChild, this,
                &personalCenterFormLo::doExitMainWindow);
        place(m_sections[4], m_about, true);
    }
    LOG_END("%s", "");
}

// Only relays the request; whoever is connected to the signal has to do the closing.
void personalCenterFormLo::doExitMainWindow() { emit doExitToolFromPersonalCenter(); }
