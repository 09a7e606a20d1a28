#pragma once
// The drop-down of the title bar's menu button: label definitions, system settings, update
// check, help centre and online consultation.
#include <QList>
#include <QMap>
#include <QMenu>

class SettingMenu : public QMenu
{
    Q_OBJECT
public:
    explicit SettingMenu(QWidget *parent = nullptr);
    QMap<QString, QAction *> actionMap() const { return m_actionMap; }

private:
    QList<QAction *> m_actions;
    QMap<QString, QAction *> m_actionMap;
};
