#pragma once
// One saved search shown as a tag on a host page. A click on the tag, or the choice of an entry
// of its context menu, is reported by clickedMenuItem with the button and the chosen text (empty
// for a plain click). The full name is the tool tip; the text is the name elided to the width.
#include <QPointer>
#include <QMenu>
#include <QPushButton>

class QAction;

class LumoTagButton : public QPushButton
{
    Q_OBJECT
public:
    LumoTagButton(const QString &text, const QString &searchId, QWidget *parent = nullptr);

    // Attaches the context menu (not owned; the tag forgets it when it is deleted). Attaching the
    // same menu again changes nothing; another menu replaces the first.
    void setMenu(QMenu *menu);
    QMenu *menu() const { return m_menu.data(); }
    QString getSearchId() const { return m_searchId; }

signals:
    void clickedMenuItem(LumoTagButton *button, const QString &action);

public slots:
    void clickedSlot();
    void onMenuTriggered(QAction *action);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_searchId;
    QPointer<QMenu> m_menu;
};
