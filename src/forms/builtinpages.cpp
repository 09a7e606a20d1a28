#include "builtinpages.h"

#include "app/pageregistry.h"
#include "holderdatamanageformlo.h"

void registerBuiltInPages()
{
    PageRegistry::registerPage(QStringLiteral("holderDataManageFormLO"), [](const PageContext &context) -> QWidget * {
        return new holderDataManageFormLO(context.tabWidget, context.belongsPlate);
    });
}
