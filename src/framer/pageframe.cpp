/*
 * Sets up a page in two layers, an outer layout holding one background widget and a second layout
 * inside it for the caller's rows. The page must not have a layout yet, as Qt keeps the first one.
 */
#include "framer/pageframe.h"

#include <QVBoxLayout>
#include <QWidget>

namespace pageframe {

void nameLayout(QLayout *layout, const QString &name)
{
    if (!name.isEmpty())
        layout->setObjectName(name);
}

Frame lay(QWidget *page, const QString &name, int width, int height, const QString &backgroundName,
          const QString &outerLayoutName, const QString &rowsLayoutName, const QMargins &rowsMargins)
{
    page->setObjectName(name);
    page->setWindowTitle(QStringLiteral("Form"));
    page->resize(width, height);
    // Only the height has a lower limit here; the width is just a starting size.
    page->setMinimumHeight(height);
    auto *outer = new QVBoxLayout(page);
    nameLayout(outer, outerLayoutName);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    Frame frame;
    frame.background = new QWidget(page);
    frame.background->setObjectName(backgroundName);
    outer->addWidget(frame.background);
    frame.rows = new QVBoxLayout(frame.background);
    nameLayout(frame.rows, rowsLayoutName);
    frame.rows->setSpacing(0);
    frame.rows->setContentsMargins(rowsMargins);
    // The returned pointers are not owned by the caller: both objects belong to the page's tree
    // and go with it.
    return frame;
}

} // namespace pageframe
