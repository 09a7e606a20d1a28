#include "builtinpages.h"

#include "app/pageregistry.h"
#include "forms/datamanage/holderdatamanage.h"
#include "forms/datamanage/holderdatamanageformlo.h"
#include "forms/overview/newholderinfoformlo.h"
#include "forms/search/holdersearchformlo.h"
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
    PageRegistry::registerPage(QStringLiteral("holderSearchFormLO"), [](const PageContext &context) -> QWidget * {
        return new holderSearchFormLO(context.tabWidget);
    });
}
