/*
 * Builds a frameless window from a title and styled lines, places it by its finished size and
 * activates it. Losing that activation closes it, and closing deletes it, so a pointer from
 * showToolTip() must not be used after that.
 */
#include "lumotooltip.h"

#include "common/constants.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

LumoToolTip::LumoToolTip(const QString &title, const QList<LumoToolTipLine> &lines)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("LumoToolTip"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The fixed width makes long lines wrap, so the text determines only the height.
    setFixedWidth(420);
    setStyleSheet(QStringLiteral("QWidget#LumoToolTip{background-color:white;border:1px solid rgb(211,211,211);}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);
    auto *head = new QLabel(title, this);
    head->setObjectName(QStringLiteral("lblToolTipTitle"));
    head->setStyleSheet(QStringLiteral("color:rgb(85,85,85);font-weight:bold;font-size:") + FONT_SIZE_NORMAL
                        + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"));
    layout->addWidget(head);
    for (const LumoToolTipLine &line : lines) {
        auto *label = new QLabel(line.text, this);
        label->setObjectName(QStringLiteral("lblToolTipLine"));
        label->setWordWrap(true);
        // Line text is read as HTML, so a literal < or & has to arrive escaped.
        label->setTextFormat(Qt::RichText);
        // Level 1 and anything below it gets the lead style; 2 and above get the smaller grey one.
        label->setStyleSheet((line.level <= 1 ? QStringLiteral("color:rgb(85,85,85);font-size:")
                                              : QStringLiteral("color:rgb(130,130,130);font-size:"))
                             + (line.level <= 1 ? FONT_SIZE_NORMAL : FONT_SIZE_SMALL) + QStringLiteral(";font-Family:'")
                             + FONT_FAMILY + QStringLiteral("';"));
        layout->addWidget(label);
    }
}

LumoToolTip *LumoToolTip::showToolTip(int x, int y, const QString &title, const QList<LumoToolTipLine> &lines)
{
    auto *tip = new LumoToolTip(title, lines);
    // The size must be settled before the move, which subtracts it: for the point 1000, 700 a tip
    // of 420 x 160 starts at 580, 540.
    tip->adjustSize();
    tip->move(x - tip->width(), y - tip->height());
    tip->show();
    // Without activation there would be no deactivation to close the window.
    tip->activateWindow();
    return tip;
}

bool LumoToolTip::event(QEvent *event)
{
    // Deletion on close is deferred to the event loop, so the object still exists for the base
    // call below.
    if (event->type() == QEvent::WindowDeactivate)
        close();
    return QWidget::event(event);
}
