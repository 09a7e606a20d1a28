#include "builtinpages.h"

#include "app/pageregistry.h"
#include "common/Logger.h"
#include "common/constants.h"
#include "DBSrc/dbburiedpoint.h"
#include "forms/compare/holdercompareformio.h"
#include "forms/credit/creditanalyzeformlo.h"
#include "forms/credit/creditholderdetailformlo.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/datamanage/holderdatamanageformlo.h"
#include "forms/datamanage/iodatabaseformlo.h"
#include "forms/overview/newholderinfoformlo.h"
#include "framer/tabhost.h"
#include "forms/search/holdersearchformlo.h"
#include "forms/personal/personalcenterformlo_groupinfo.h"
#include "InterfaceHttps/lumofundproduct.h"

#include <QTabWidget>

namespace {

// The data-management page's backup button: the tab "数据备份管理", made current when it is
// already open.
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
    PageRegistry::registerPage(QStringLiteral("creditAnalyzeFormLO"), [](const PageContext &context) -> QWidget * {
        return new creditAnalyzeFormLO(context.tabWidget, context.belongsPlate);
    });
    // The credit link of a register date in data management opens the date's credit holders.
    holderDataManage::createCreditHolderPage = [](const QString &date, QTabWidget *tabs, const QString &plate) -> QWidget * {
        return new creditHolderDetailFormLO(date, tabs, plate);
    };
    PageRegistry::registerPage(QStringLiteral("holderSearchFormLO"), [](const PageContext &context) -> QWidget * {
        return new holderSearchFormLO(context.tabWidget);
    });
    // The group list of the personal centre (the centre hosts it).
    PageRegistry::registerPage(QStringLiteral("personalCenterFormLo_GroupInfo"), [](const PageContext &context) -> QWidget * {
        return new personalCenterFormLo_GroupInfo(context.tabWidget, context.belongsPlate);
    });
}
