#pragma once
// A hint window: a title over word-wrapped lines, each styled by its level (1 the lead text,
// 2 the details). It appears with its bottom-right corner at the given point and closes
// when it loses activation.
#include <QList>
#include <QString>
#include <QWidget>

struct LumoToolTipLine
{
    QString text;
    int level = 1;
};

class LumoToolTip : public QWidget
{
    Q_OBJECT
public:
    // Creates, places and shows the window; it deletes itself when closed.
    static LumoToolTip *showToolTip(int x, int y, const QString &title, const QList<LumoToolTipLine> &lines);

protected:
    bool event(QEvent *event) override;

private:
    LumoToolTip(const QString &title, const QList<LumoToolTipLine> &lines);
};
