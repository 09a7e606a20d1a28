/*
 * Gives a combo box a new item delegate, owned by it, and new popup window flags.
 */
#include "combostyle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyledItemDelegate>

void applyComboPopupStyle(QComboBox *combo)
{
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    combo->view()->window()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
}
