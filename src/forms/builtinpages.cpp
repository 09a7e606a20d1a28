#include "builtinpages.h"

#include "app/pageregistry.h"
#include "holderdatamanage.h"
#include "holderdatamanageformlo.h"
#include "newholderinfoformlo.h"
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
}
