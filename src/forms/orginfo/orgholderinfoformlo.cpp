/*
 * Builds two scrollable pages of headings and empty containers in one stacked widget, then uses
 * the category to pick the page to show. An init method selects and styles that page, and a load
 * method creates its section widgets and puts them into the containers through place. The other
 * page keeps its empty containers. Sections talk back by signals: a reported height becomes the
 * container's minimum height, an industry name goes into a heading, and search conditions are
 * emitted again for the allocation section.
 */
#include "orgholderinfoformlo.h"

#include "common/DateHelpers.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "forms/orginfo/orgholderinfoformlo_fundorgbaseinfo.h"
#include "forms/orginfo/orgholderinfoformlo_fundorgindustryallocation.h"
#include "forms/orginfo/orgholderinfoformlo_fundorgindustrytop.h"
#include "forms/orginfo/orgholderinfoformlo_otherorgbaseinfo.h"
#include "forms/orginfo/orgholderinfoformlo_otherorgholdsharesdetail.h"
#include "forms/orginfo/orgholderinfoformlo_relation.h"

#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kScrollStyle = QStringLiteral(
    "QScrollBar{background-color:white; width: 12px;border:0px;}QScrollBar::handle{background:rgb(197,209,252);border:2px "
    "solid transparent; border-radius:5px;}QScrollBar::handle:hover{background:rgb(197,209,252);}QScrollBar::sub-line{"
    "background:transparent;}QScrollBar::add-line{background:transparent;}");

// Makes an empty container and appends it to the column. It gets no layout here, because place
// installs one when the section is loaded.
QWidget *section(QWidget *parent, const char *name, QVBoxLayout *column, QSizePolicy::Policy vertical)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setSizePolicy(QSizePolicy::Expanding, vertical);
    column->addWidget(w);
    return w;
}

// The text is a placeholder until setUpHeader sets the real title, which happens only for the page
// that is shown.
QPushButton *header(QWidget *parent, const char *name, QVBoxLayout *column)
{
    auto *b = new QPushButton(QStringLiteral("PushButton"), parent);
    b->setObjectName(QLatin1String(name));
    column->addWidget(b);
    return b;
}

} // namespace

// The widget is created without a parent, so its creator must give it one, for instance by adding
// it to a tab widget, or delete it.
orgHolderInfoFormLO::orgHolderInfoFormLO(const QString &code, const QString &name, const QString &category)
    : QWidget(nullptr), m_code(code), m_name(name)
{
    LOG_START("Param:%s,%s,%s", code.toUtf8().constData(), name.toUtf8().constData(), category.toUtf8().constData());
    setObjectName(QStringLiteral("orgHolderInfoFormLO"));
    setWindowTitle(QStringLiteral("Form"));
    resize(1000, 600);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    backgroundWidget = new QWidget(this);
    outer->addWidget(backgroundWidget);
    auto *bg = new QVBoxLayout(backgroundWidget);
    bg->setObjectName(QStringLiteral("verticalLayout_2"));
    stackedWidget = new QStackedWidget(backgroundWidget);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    bg->addWidget(stackedWidget);

    // Builds one page and writes the scroll area and its contents widget into the members passed
    // by reference. The stacked widget takes over the page and the scroll area the contents. The
    // page's index is simply the order of the calls: the fund page is 0 and the other page 1.
    auto makePage = [this](const char *pageName, const char *areaName, const char *contentsName, QScrollArea *&area,
                           QWidget *&contents) {
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(pageName));
        auto *l = new QVBoxLayout(page);
        l->setSpacing(0);
        l->setContentsMargins(0, 0, 0, 0);
        area = new QScrollArea(page);
        area->setObjectName(QLatin1String(areaName));
        // Lets the contents follow the width of the viewport and grow with the minimum heights of
        // the containers, so a taller section lengthens the scroll range.
        area->setWidgetResizable(true);
        contents = new QWidget;
        contents->setObjectName(QLatin1String(contentsName));
        contents->setGeometry(0, 0, 980, 580);
        area->setWidget(contents);
        l->addWidget(area);
        stackedWidget->addWidget(page);
        auto *column = new QVBoxLayout(contents);
        column->setContentsMargins(0, 0, 0, 0);
        return std::make_pair(page, column);
    };
    // This call has to stay ahead of the one for the other page, as isFundOrgLayout and both init
    // methods use the fixed indexes 0 and 1.
    auto fund = makePage("fundOrgPage", "fundOrgScrollArea", "fundOrgScrollAreaWidgetContents", fundOrgScrollArea,
                         fundOrgScrollAreaWidgetContents);
    fundOrgPage = fund.first;
    QVBoxLayout *fc = fund.second;
    pBtnFundOrgBaseInfo = header(fundOrgScrollAreaWidgetContents, "pBtnFundOrgBaseInfo", fc);
    widgetFundOrgBaseInfo = section(fundOrgScrollAreaWidgetContents, "widgetFundOrgBaseInfo", fc, QSizePolicy::Expanding);
    pBtnFundOrgRelation = header(fundOrgScrollAreaWidgetContents, "pBtnFundOrgRelation", fc);
    widgetFundOrgRelation = section(fundOrgScrollAreaWidgetContents, "widgetFundOrgRelation", fc, QSizePolicy::Expanding);
    pBtnFundOrgIndustryTop = header(fundOrgScrollAreaWidgetContents, "pBtnFundOrgIndustryTop", fc);
    widgetFundOrgIndustryTop = section(fundOrgScrollAreaWidgetContents, "widgetFundOrgIndustryTop", fc, QSizePolicy::Expanding);
    pBtnFundOrgIndustryAllocation = header(fundOrgScrollAreaWidgetContents, "pBtnFundOrgIndustryAllocation", fc);
    widgetFundOrgIndustryAllocation =
        section(fundOrgScrollAreaWidgetContents, "widgetFundOrgIndustryAllocation", fc, QSizePolicy::Expanding);
    // Takes up spare height below the last section.
    fc->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto other = makePage("otherOrgPage", "otherOrgScrollArea", "otherOrgScrollAreaWidgetContents", otherOrgScrollArea,
                          otherOrgScrollAreaWidgetContents);
    otherOrgPage = other.first;
    QVBoxLayout *oc = other.second;
    pBtnOtherOrgBaseInfo = header(otherOrgScrollAreaWidgetContents, "pBtnOtherOrgBaseInfo", oc);
    widgetOtherOrgBaseInfo =
        section(otherOrgScrollAreaWidgetContents, "widgetOtherOrgBaseInfo", oc, QSizePolicy::MinimumExpanding);
    pBtnOtherOrgRelation = header(otherOrgScrollAreaWidgetContents, "pBtnOtherOrgRelation", oc);
    widgetOtherOrgRelation = section(otherOrgScrollAreaWidgetContents, "widgetOtherOrgRelation", oc, QSizePolicy::Expanding);
    pBtnOtherOrgHoldSharesDetail = header(otherOrgScrollAreaWidgetContents, "pBtnOtherOrgHoldSharesDetail", oc);
    widgetOtherOrgHoldSharesDetail =
        section(otherOrgScrollAreaWidgetContents, "widgetOtherOrgHoldSharesDetail", oc, QSizePolicy::Expanding);
    oc->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // The match is exact, so an empty or unknown category gets the other layout. Titles are set
    // before the sections are loaded; the other way round, the plain title could overwrite an
    // industry name already put into the heading.
    if (category == QStringLiteral("基金")) {
        initFundOrgUI();
        loadFundOrgForm();
    } else {
        initOtherOrgUI();
        loadOtherOrgForm();
    }
    LOG_END("Return:");
}

orgHolderInfoFormLO::~orgHolderInfoFormLO() = default;

bool orgHolderInfoFormLO::isFundOrgLayout() const { return stackedWidget->currentIndex() == 0; }

// Styles a button as a flat, left-aligned heading. No click handler is connected to it here, and
// without a focus policy it stays out of the tab order.
void orgHolderInfoFormLO::setUpHeader(QPushButton *button, const QString &text)
{
    button->setText(text);
    button->setStyleSheet(QStringLiteral("text-align:left;padding-left:30px;border:1px solid rgb(239,249,254);"
                                         "background-color:rgb(231,241,247);color:rgb(85,85,85);font-size:")
                          + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"));
    button->setFixedHeight(40);
    button->setFocusPolicy(Qt::NoFocus);
}

void orgHolderInfoFormLO::initFundOrgUI()
{
    LOG_START("Param:");
    stackedWidget->setCurrentIndex(0);
    // The same object name goes to the background and the scroll contents, so one style sheet rule
    // by name can match both. It replaces the name makePage gave the contents, which can no longer
    // be found under the old one.
    backgroundWidget->setObjectName(QStringLiteral("backgroundFormStyle"));
    fundOrgScrollAreaWidgetContents->setObjectName(QStringLiteral("backgroundFormStyle"));
    fundOrgScrollArea->setStyleSheet(kScrollStyle);
    setUpHeader(pBtnFundOrgBaseInfo, QStringLiteral("基本信息"));
    setUpHeader(pBtnFundOrgRelation, QStringLiteral("公司族谱关系"));
    setUpHeader(pBtnFundOrgIndustryTop, QStringLiteral("持有 行业Top5"));
    setUpHeader(pBtnFundOrgIndustryAllocation, QStringLiteral("行业配置"));
    LOG_END("Return:");
}

void orgHolderInfoFormLO::initOtherOrgUI()
{
    LOG_START("Param:");
    stackedWidget->setCurrentIndex(1);
    backgroundWidget->setObjectName(QStringLiteral("backgroundFormStyle"));
    otherOrgScrollAreaWidgetContents->setObjectName(QStringLiteral("backgroundFormStyle"));
    otherOrgScrollArea->setStyleSheet(kScrollStyle);
    setUpHeader(pBtnOtherOrgBaseInfo, QStringLiteral("基本信息"));
    setUpHeader(pBtnOtherOrgRelation, QStringLiteral("公司族谱关系"));
    setUpHeader(pBtnOtherOrgHoldSharesDetail, QStringLiteral("当前持股"));
    LOG_END("Return:");
}

// Puts the page into the container through a new layout, which also makes the container its parent
// and owner. Call it once per container: Qt does not replace a layout that is already set.
void orgHolderInfoFormLO::place(QWidget *container, QWidget *page, int minimumHeight)
{
    auto *layout = new QVBoxLayout;
    layout->addWidget(page);
    // These margins take one pixel above and one below the page, which is why callers add 2 to a
    // page height: a card 300 high needs a container of 302.
    layout->setContentsMargins(1, 1, 1, 1);
    container->setLayout(layout);
    container->setStyleSheet(QStringLiteral("QWidget#widget{background-color:white;}"));
    container->setMinimumHeight(minimumHeight);
}

// Creates the four fund sections in page order. Each is connected only after its construction, so
// a signal emitted inside a section's constructor does not reach this form.
void orgHolderInfoFormLO::loadFundOrgForm()
{
    LOG_START("Param:");
    auto *base = new orgHolderInfoFormLO_fundOrgBaseInfo(m_code, m_name);
    place(widgetFundOrgBaseInfo, base, base->height() + 2);
    connect(base, &orgHolderInfoFormLO_fundOrgBaseInfo::resizeWidgetHeightSignal, this,
            &orgHolderInfoFormLO::resizeFundOrgBaseWidgetHeightSlot);
    auto *relation = new orgHolderInfoFormLO_relation(m_code, m_name);
    place(widgetFundOrgRelation, relation, relation->height() + 2);
    // One list serves both sections below: the top holdings get all the dates and the allocation
    // starts with the first. An empty list gives the allocation an empty date, since value(0) does
    // not fail.
    const QStringList dates = getHalfYearDateList(5);
    auto *top = new orgHolderInfoFormLO_fundOrgIndustryTop(m_code, m_name, dates);
    place(widgetFundOrgIndustryTop, top, top->height());
    connect(top, &orgHolderInfoFormLO_fundOrgIndustryTop::sendBelongIndustryNameSignal, this,
            &orgHolderInfoFormLO::belongIndustryNameSlot);
    connect(top, &orgHolderInfoFormLO_fundOrgIndustryTop::sendSearchConditionChangedSignal, this,
            &orgHolderInfoFormLO::searchConditionChangedSlot);
    auto *allocation = new orgHolderInfoFormLO_fundOrgIndustryAllocation(m_code, m_name, QStringLiteral("2"),
                                                                         dates.value(0));
    place(widgetFundOrgIndustryAllocation, allocation, allocation->height());
    // The allocation section listens to this form and not to the top section, so neither needs to
    // know the other. Conditions travel from the top section to searchConditionChangedSlot, then
    // through this signal.
    connect(this, &orgHolderInfoFormLO::searchConditionChangedSignal, allocation,
            &orgHolderInfoFormLO_fundOrgIndustryAllocation::searchConditionChangedSlot);
    LOG_END("Return:");
}

void orgHolderInfoFormLO::loadOtherOrgForm()
{
    LOG_START("Param:");
    // The parent passed here is temporary, as place moves the card into its container.
    auto *base = new orgHolderInfoFormLO_otherOrgBaseInfo(m_code, m_name, this);
    place(widgetOtherOrgBaseInfo, base, base->height() + 2);
    connect(base, &orgHolderInfoFormLO_otherOrgBaseInfo::resizeWidgetHeightSignal, this,
            &orgHolderInfoFormLO::resizeOtherOrgBaseWidgetHeightSlot);
    auto *relation = new orgHolderInfoFormLO_relation(m_code, m_name);
    place(widgetOtherOrgRelation, relation, relation->height());
    auto *holdings = new orgHolderInfoFormLO_otherOrgHoldSharesDetail(m_code, m_name);
    place(widgetOtherOrgHoldSharesDetail, holdings, holdings->height());
    LOG_END("Return:");
}

// Adds the two margin pixels set in place, so a report of 420 gives a minimum of 422. A smaller
// report lowers the minimum again.
void orgHolderInfoFormLO::resizeFundOrgBaseWidgetHeightSlot(int height)
{
    widgetFundOrgBaseInfo->setMinimumHeight(height + 2);
}

void orgHolderInfoFormLO::resizeOtherOrgBaseWidgetHeightSlot(int height)
{
    widgetOtherOrgBaseInfo->setMinimumHeight(height + 2);
}

// Starts from the template each time and not from the current title, so a second name replaces the
// first instead of finding no "XX" left to fill.
void orgHolderInfoFormLO::belongIndustryNameSlot(QString industryName)
{
    pBtnFundOrgIndustryTop->setText(QStringLiteral("持有 XX 行业Top5").replace(QStringLiteral("XX"), industryName));
}

// Passes both values on unchanged; the allocation section receives them through the connection
// made in loadFundOrgForm.
void orgHolderInfoFormLO::searchConditionChangedSlot(QString industryStandard, QString reportDate)
{
    emit searchConditionChangedSignal(industryStandard, reportDate);
}
