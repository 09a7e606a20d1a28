/*
 * A checkable-looking tag whose plain clicks and menu choices both end in the one signal
 * clickedMenuItem, told apart by the text sent along. The full name is kept only in the tool tip,
 * and the caption is cut from it again on each resize.
 */
#include "framer/lumotagbutton.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QResizeEvent>

LumoTagButton::LumoTagButton(const QString &text, const QString &searchId, QWidget *parent)
    : QPushButton(parent), m_searchId(searchId)
{
    setObjectName(QStringLiteral("tagButton"));
    setText(text);
    setToolTip(text);
    setMinimumWidth(50);
    setMaximumWidth(150);
    setFixedHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral(
        "LumoTagButton{font-family:'Microsoft YaHei';font-size:14px;color:rgb(85,85,85);"
        "background-color:rgb(247,249,251);border:1px outset rgb(231,231,235);border-radius:5px;margin:2px;}"
        "LumoTagButton:hover{color:rgb(16,142,233);border-color:rgb(16,142,233);}"
        "LumoTagButton:checked{color:rgb(16,142,233);border-color:rgb(16,142,233);background-color:rgb(236,247,253);}"));
    connect(this, &QPushButton::clicked, this, &LumoTagButton::clickedSlot);
}

void LumoTagButton::setMenu(QMenu *menu)
{
    // Connecting the same menu twice would report each choice twice.
    if (menu == m_menu.data())
        return;
    if (menu)
        connect(menu, &QMenu::triggered, this, &LumoTagButton::onMenuTriggered);
    // The old menu is detached only if it still exists; a deleted one has already cleared the
    // pointer. Passing null just detaches.
    if (m_menu) {
        disconnect(m_menu.data(), &QMenu::triggered, this, &LumoTagButton::onMenuTriggered);
        removeAction(m_menu->menuAction());
    }
    m_menu = menu;
    if (m_menu)
        addAction(m_menu->menuAction());
}

void LumoTagButton::clickedSlot()
{
    emit clickedMenuItem(this, QString());
}

void LumoTagButton::onMenuTriggered(QAction *action)
{
    emit clickedMenuItem(this, action ? action->text() : QString());
}

void LumoTagButton::resizeEvent(QResizeEvent *event)
{
    // Eliding starts from the tool tip, not from the current text, so a tag that grows gets its
    // letters back. At width 150 the caption may take 146 pixels.
    setText(fontMetrics().elidedText(toolTip(), Qt::ElideRight, event->size().width() - 4));
    QPushButton::resizeEvent(event);
}

void LumoTagButton::contextMenuEvent(QContextMenuEvent *event)
{
    // The call returns when the menu closes; a choice reaches onMenuTriggered() through the menu's
    // triggered signal.
    if (m_menu)
        m_menu->exec(event->globalPos());
}
