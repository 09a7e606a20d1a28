#pragma once
// The institution information tab ("【" + name + "】 机构信息") that the institution-holder
// analysis opens from an institution's name. The institution information subsystem registers
// the factory of its tab; the opener brings an open tab with that title forward, and otherwise
// creates the tab, adds it as the last tab and makes it current. While no factory is
// registered the opener says the function is not available and opens nothing.
#include <QString>
#include <functional>

class QTabWidget;
class QWidget;

namespace OrgInfoOpener {

// code, name and category of the institution; the tab has no parent, the opener adds it.
using Factory = std::function<QWidget *(const QString &code, const QString &name, const QString &category)>;

void registerFactory(const Factory &factory);
bool hasFactory();

// "【" + name + "】 机构信息"
QString tabTitle(const QString &name);

// The tab shown, or nullptr when no factory is registered (the notice is shown) or it made none.
QWidget *open(QTabWidget *tabs, const QString &code, const QString &name, const QString &category,
              QWidget *parent = nullptr);

} // namespace OrgInfoOpener
