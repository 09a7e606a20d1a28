#pragma once
// The program's own hint window: a small frameless window with a title strip and a few lines
// of explanation in up to three text levels, placed with its bottom-right corner on the mouse
// pointer. It stays until it loses activation (a click anywhere else), then closes and deletes
// itself; it can be dragged. Pages open it from the tool-tip event of a help button.
#include "popForm/draggablepopup.h"

#include <QList>
#include <QString>

class QLabel;

// One line of a hint: level 0 a 20-px heading with a line under it, 1 body text (14 px),
// 2 small text (12 px); other levels get no style of their own. The text may hold rich text.
struct ToolTipLine
{
    QString text;
    int level = 1;
};

class LumoToolTip : public DraggablePopup
{
    Q_OBJECT
public:
    explicit LumoToolTip(QWidget *parent = nullptr);
    ~LumoToolTip() override;

    // A new window without parent, titled "    " + title, with the lines, shown and moved so
    // that its bottom-right corner lies on (x, y) (not clamped to the screen). The window
    // deletes itself when it closes; the pointer is returned for whoever wants to look at it.
    static LumoToolTip *showToolTip(int x, int y, const QString &title, const QList<ToolTipLine> &lines);

    // One word-wrapped label per line, in order, in the content area (margins 10).
    void setContentLines(const QList<ToolTipLine> &lines);
    void setTitle(const QString &title);

    // The style sheet of a line's label for its level.
    static QString levelStyleSheet(int level);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QWidget *m_content = nullptr;
};
