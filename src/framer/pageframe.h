#pragma once
// The frame of a page built in code: its object name, the title "Form", its size (its minimum
// height is its height) and one background widget over the whole page that carries the page's
// rows in a vertical layout without spacing.
#include <QMargins>
#include <QString>

class QVBoxLayout;
class QWidget;

namespace pageframe {

struct Frame
{
    QWidget *background = nullptr;
    QVBoxLayout *rows = nullptr;
};

// Lays out page; layout names may be empty (the layout stays unnamed).
Frame lay(QWidget *page, const QString &name, int width, int height, const QString &backgroundName,
          const QString &outerLayoutName, const QString &rowsLayoutName, const QMargins &rowsMargins = QMargins());

} // namespace pageframe
