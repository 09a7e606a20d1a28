#pragma once
// Pages are created by class name through factories that their own subsystems register, so
// the main window does not depend on every page at build time. A page that nobody registered
// opens as a plain notice that the function is not available yet.
#include <QString>
#include <functional>

class QObject;
class QTabWidget;
class QWidget;

// What the main window hands to a page it creates.
struct PageContext
{
    QTabWidget *tabWidget = nullptr;
    QString belongsPlate;
    QObject *fundProduct = nullptr;   // the fund-product client (may be null)
    bool holderDataImported = false;
    QWidget *mainWindow = nullptr;
};

using PageFactory = std::function<QWidget *(const PageContext &)>;

namespace PageRegistry {
// Registers (or replaces) the factory of a page class.
void registerPage(const QString &className, const PageFactory &factory);
bool hasPage(const QString &className);
// The page of that class, or the "not available" page (object name "unavailablePage",
// property "pageClass" = className) when none is registered.
QWidget *createPage(const QString &className, const PageContext &context);
}


// Dialogs of other subsystems that the shell opens ("labelDefinePopForm" with the source
// 1 = settings menu, 2 = behaviour analysis; "mateHolderLabelPopForm"). Null when none is
// registered.
class QDialog;
using DialogFactory = std::function<QDialog *(QWidget *parent, int source)>;
namespace PageRegistry {
void registerDialog(const QString &className, const DialogFactory &factory);
QDialog *createDialog(const QString &className, QWidget *parent, int source);
}
