#pragma once
// The frame of a page built in code: its object name, the title "Form", its size (its minimum
// height is its height) and one background widget over the whole page that carries the page's
// rows in a vertical layout without spacing.
#include <QMargins>
#include <QString>

class QLayout;
class QVBoxLayout;
class QWidget;

namespace pageframe {

// A widget of a page built in code: a child of parent under name, and placed at x, y in the
// size w x h where its parent has no layout.
template <typename W>
W *named(QWidget *parent, const char *name)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}
template <typename W>
W *placed(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *widget = named<W>(parent, name);
    widget->setGeometry(x, y, w, h);
    return widget;
}

// Names layout as name; an empty name leaves it unnamed.
void nameLayout(QLayout *layout, const QString &name);

struct Frame
{
    QWidget *background = nullptr;
    QVBoxLayout *rows = nullptr;
};

// Lays out page; layout names may be empty (the layout stays unnamed).
Frame lay(QWidget *page, const QString &name, int width, int height, const QString &backgroundName,
          const QString &outerLayoutName, const QString &rowsLayoutName, const QMargins &rowsMargins = QMargins());

} // namespace pageframe
