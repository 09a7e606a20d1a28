#include "builtinpages.h"

#include "app/pageregistry.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "DBSrc/dbburiedpoint.h"
#include "forms/chartpictureflow.h"
#include "forms/abview/newholderinfoformloforab.h"
#include "forms/compare/holdercompareformio.h"
#include "forms/compareopeners.h"
#include "forms/credit/creditanalyzeformlo.h"
#include "forms/credit/creditholderdetailformlo.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/datamanage/holderdatamanageformlo.h"
#include "forms/datamanage/iodatabaseformlo.h"
#include "forms/institutions/orgholderanalyzeformlo.h"
#include "forms/filelibrary/filesmanageformlo_manage.h"
#include "DBSrc/dbfilesmanageform.h"
#include "common/AppConfig.h"
#include "common/Prompt.h"
#include "forms/overview/newholderinfoformlo.h"
#include "forms/labels/labeldefinepopform.h"
#include "forms/labels/mateholderlabelpopform.h"
#include "DBSrc/comholderindicatorcompute.h"
#include "framer/tabhost.h"
#include "forms/orginfoopener.h"
#include "forms/orginfo/orgholderinfoformlo.h"
#include "forms/search/holdersearchformlo.h"
#include "forms/twoperiod/datecomparedetailformlo.h"
#include "forms/multiperiod/holdermultidatecompareformlo.h"
#include "forms/personal/personalcenterformlo_groupinfo.h"
#include "forms/personal/personalcenterformlo.h"
#include "InterfaceHttps/lumofundproduct.h"

#include <QTabWidget>

namespace {

// The data-management page's backup button: the tab "数据备份管理", made current when it is
// already open.
// The library folder is named after the logged-in user's id: an id that is not a plain folder
// name opens nothing and creates nothing.
void openFileLibraryTab(QWidget *pageWidget)
{
    auto *page = qobject_cast<holderDataManage *>(pageWidget);
    QTabWidget *tabs = page ? page->tabWidget() : nullptr;
    if (!tabs)
        return;
    ClickRecorder click(QStringLiteral("名册文件管理"));
    if (!filelibrary::isPlainPathComponent(g_appConfig ? g_appConfig->personId : QString())) {
        showError(QStringLiteral("E0112"), QString(), QString(), page);
        return;
    }
    const QString title = QStringLiteral("名册文件管理");
    QWidget *tab = openOrReuseTab(tabs, title, [] { return new filesManageFormLo; });
    tabs->setTabToolTip(tabs->indexOf(tab), title);
}

void openDataBackupTab(QWidget *pageWidget)
{
    auto *page = qobject_cast<holderDataManage *>(pageWidget);
    QTabWidget *tabs = page ? page->tabWidget() : nullptr;
    if (!tabs) {
        LOG_PROCESS("Error:%s", "no tab widget for the backup page");
        return;
    }
    ClickRecorder click(QStringLiteral("数据备份管理"));
    const QString title = QStringLiteral("数据备份管理");
    LumoFundProduct *fundProduct = page->fundProductClient();
    QWidget *tab = openOrReuseTab(tabs, title, [fundProduct] { return new IODataBaseFormLO(fundProduct); });
    tabs->setTabToolTip(tabs->indexOf(tab), title);
}

} // namespace

void registerBuiltInPages()
{
    // 保存 in the toolbox of every chart writes the chart's picture.
    chartpictureflow::install();
    PageRegistry::registerPage(QStringLiteral("holderDataManageFormLO"), [](const PageContext &context) -> QWidget * {
        auto *frame = new holderDataManageFormLO(context.tabWidget, context.belongsPlate);
        frame->page()->setFundProduct(qobject_cast<LumoFundProduct *>(context.fundProduct));
        return frame;
    });
    PageRegistry::registerPage(QStringLiteral("holderCompareFormIO"), [](const PageContext &context) -> QWidget * {
        return new holderCompareFormIO(context.tabWidget);
    });
    PageRegistry::registerPage(QStringLiteral("newHolderInfoFormLO"), [](const PageContext &context) -> QWidget * {
        return new newHolderInfoFormLO(context.tabWidget, context.belongsPlate);
    });
    holderDataManage::openDataIO = &openDataBackupTab;
    holderDataManage::openFileLibrary = &openFileLibraryTab;
    PageRegistry::registerPage(QStringLiteral("creditAnalyzeFormLO"), [](const PageContext &context) -> QWidget * {
        return new creditAnalyzeFormLO(context.tabWidget, context.belongsPlate);
    });
    // The credit link of a register date in data management opens the date's credit holders.
    holderDataManage::createCreditHolderPage = [](const QString &date, QTabWidget *tabs, const QString &plate) -> QWidget * {
        return new creditHolderDetailFormLO(date, tabs, plate);
    };
    PageRegistry::registerPage(QStringLiteral("newHolderInfoFormLOForAB"), [](const PageContext &context) -> QWidget * {
        return new newHolderInfoFormLOForAB(context.tabWidget, context.belongsPlate);
    });
    PageRegistry::registerPage(QStringLiteral("holderSearchFormLO"), [](const PageContext &context) -> QWidget * {
        return new holderSearchFormLO(context.tabWidget);
    });
    // The behaviour analysis and, through the same-holder dialogs' seam, the recomputation of
    // the holders a link or unlink touched.
    PageRegistry::registerDialog(QStringLiteral("mateHolderLabelPopForm"), [](QWidget *parent, int) -> QDialog * {
        return new mateHolderLabelPopForm(0, nullptr, parent);
    });
    PageRegistry::registerDialog(QStringLiteral("labelDefinePopForm"), [](QWidget *parent, int source) -> QDialog * {
        return new labelDefinePopForm(source, parent);
    });
    installHolderIndicatorRecomputeHook();
    // An institution's name in the institution analysis opens its information tab.
    OrgInfoOpener::registerFactory([](const QString &code, const QString &name, const QString &category) -> QWidget * {
        return new orgHolderInfoFormLO(code, name, category);
    });
    PageRegistry::registerPage(QStringLiteral("orgHolderAnalyzeFormLO"), [](const PageContext &context) -> QWidget * {
        return new orgHolderAnalyzeFormLO(context.mainWindow, context.tabWidget,
                                          qobject_cast<LumoFundProduct *>(context.fundProduct),
                                          context.holderDataImported);
    });
    // The two-period comparison tab of the comparison page's buttons and the group pages.
    CompareOpeners::registerTwoPeriod([](const QString &first, const QString &second, QTabWidget *tabs,
                                         const QString &groupId) -> QWidget * {
        return new dateCompareDetailFormLO(first, second, tabs, groupId);
    });
    // The multi-period and period-on-period comparison tabs of the same pages.
    CompareOpeners::registerMultiPeriod([](const QStringList &dates, QTabWidget *tabs, const QString &groupId) -> QWidget * {
        return new holderMultiDateCompareFormLo(dates, tabs, groupId);
    });
    CompareOpeners::registerLinked([](const QStringList &dates, QTabWidget *tabs, const QString &groupId) -> QWidget * {
        return new holderMultiDateCompareLinkFormLo(dates, tabs, groupId);
    });
    // The group list of the personal centre (the centre hosts it).
    PageRegistry::registerPage(QStringLiteral("personalCenterFormLo_GroupInfo"), [](const PageContext &context) -> QWidget * {
        return new personalCenterFormLo_GroupInfo(context.tabWidget, context.belongsPlate);
    });
    // The personal centre (tab 0 "个人中心").
    PageRegistry::registerPage(QStringLiteral("personalCenterFormLo"), [](const PageContext &context) -> QWidget * {
        return new personalCenterFormLo(context.tabWidget, context.belongsPlate);
    });
}
