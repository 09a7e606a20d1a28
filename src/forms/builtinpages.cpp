#include "builtinpages.h"

#include "app/pageregistry.h"
#include "forms/credit/creditanalyzeformlo.h"
#include "forms/credit/creditholderdetailformlo.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/datamanage/holderdatamanageformlo.h"
#include "forms/overview/newholderinfoformlo.h"
#include "InterfaceHttps/lumofundproduct.h"

void registerBuiltInPages()
{
    PageRegistry::registerPage(QStringLiteral("holderDataManageFormLO"), [](const PageContext &context) -> QWidget * {
        auto *frame = new holderDataManageFormLO(context.tabWidget, context.belongsPlate);
        frame->page()->setFundProduct(qobject_cast<LumoFundProduct *>(context.fundProduct));
        return frame;
    });
    PageRegistry::registerPage(QStringLiteral("newHolderInfoFormLO"), [](const PageContext &context) -> QWidget * {
        return new newHolderInfoFormLO(context.tabWidget, context.belongsPlate);
    });
    PageRegistry::registerPage(QStringLiteral("creditAnalyzeFormLO"), [](const PageContext &context) -> QWidget * {
        return new creditAnalyzeFormLO(context.tabWidget, context.belongsPlate);
    });
    // The credit link of a register date in data management opens the date's credit holders.
    holderDataManage::createCreditHolderPage = [](const QString &date, QTabWidget *tabs, const QString &plate) -> QWidget * {
        return new creditHolderDetailFormLO(date, tabs, plate);
    };
}
