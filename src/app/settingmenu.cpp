/*
 * Builds the menu from a table of key and caption pairs; callers find each action by its key, and
 * the menu owns them.
 */
#include "app/settingmenu.h"

SettingMenu::SettingMenu(QWidget *parent) : QMenu(parent)
{
    static const char *const kItems[][2] = {
        {"label", "标签定义"}, {"setting", "系统设置"}, {"update", "更新版本"}, {"help", "帮助中心"}, {"online", "在线咨询"}};
    for (const auto &item : kItems) {
        auto *action = new QAction(QString::fromUtf8(item[1]), this);
        m_actions.append(action);
        m_actionMap.insert(QString::fromLatin1(item[0]), action);
        addAction(action);
    }
}
