#include "builtinpages.h"

#include "app/pageregistry.h"
#include "holderdatamanageformlo.h"
#include "newholderinfoformlo.h"

void registerBuiltInPages()
{
    PageRegistry::registerPage(QStringLiteral("holderDataManageFormLO"), [](const PageContext &context) -> QWidget * {
        return new holderDataManageFormLO(context.tabWidget, context.belongsPlate);
    });
    PageRegistry::registerPage(QStringLiteral("newHolderInfoFormLO"), [](const PageContext &context) -> QWidget * {
        return new newHolderInfoFormLO(context.tabWidget, context.belongsPlate);
    });
}
