/*
 * Shared building steps for pages and combo boxes; the page passed in must not have a layout yet.
 */
#include "sectionform.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

QVBoxLayout *addSectionBackground(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget(page);
    background->setObjectName(QStringLiteral("backgroundWidget"));
    outer->addWidget(background);
    auto *rows = new QVBoxLayout(background);
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);
    return rows;
}

void applyComboPopupStyle(QComboBox *combo)
{
    // The combo box does not take ownership of a delegate, so the combo is made its parent to have
    // it deleted along.
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    combo->view()->window()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
}
