#include "framer/windowguards.h"
#include "framer/longworkwindows.h"

#include "framer/xcbconnection.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace framer {

namespace {

bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

bool isValueBox(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object);
}

// An undecorated window that the window manager places (pop-ups are placed by Qt itself).
QWidget *managedUndecoratedWidget(QWindow *window)
{
    const Qt::WindowFlags flags = window->flags();
    const Qt::WindowType type = window->type();
    if (!(flags & Qt::FramelessWindowHint) || (type != Qt::Window && type != Qt::Dialog))
        return nullptr;
    QWidget *widget = QWidget::find(window->winId());
    return widget && widget->isWindow() ? widget : nullptr;
}

// The window a parentless dialog that is being shown belongs with: the active one, else the
// program's main window (a shown top-level window that is no dialog).
QWindow *ownerFor(const QWidget *dialog)
{
    QWidget *owner = QApplication::activeWindow();
    if (!owner || owner == dialog || !owner->isVisible()) {
        owner = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != dialog && window->isVisible() && window->windowType() == Qt::Window) {
                owner = window;
                break;
            }
    }
    return owner ? owner->windowHandle() : nullptr;
}

class WindowGuards : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            // Qt gives such a box the focus when the wheel turns over it, before the box sees
            // the wheel.
            if (isValueBox(watched)) {
                auto *box = static_cast<QWidget *>(watched);
                if (box->focusPolicy() == Qt::WheelFocus)
                    box->setFocusPolicy(Qt::StrongFocus);
            }
            break;
        case QEvent::Wheel:
            if (isValueBox(watched) && !static_cast<QWidget *>(watched)->hasFocus()) {
                // Ignored, the wheel goes on to the box's parents: the page scrolls.
                event->ignore();
                return true;
            }
            break;
        case QEvent::Show:
            // A pop-up dialog has no parent widget (a page's style sheet would cascade into it).
            // Without a window of ours to belong to, a window manager such as openbox raises the
            // main window over it when the main window is clicked: the dialog that blocks it is
            // hidden behind it and the program looks hung. It is given one before it is mapped.
            if (watched->isWidgetType()) {
                auto *widget = static_cast<QWidget *>(watched);
                if (widget->isWindow() && !widget->parentWidget() && widget->windowType() == Qt::Dialog) {
                    QWindow *window = widget->windowHandle();
                    if (window && !window->transientParent())
                        if (QWindow *owner = ownerFor(widget))
                            window->setTransientParent(owner);
                }
            }
            break;
        case QEvent::Expose:
        case QEvent::Move:
            // Shown, or moved by the window system's word: the word is checked once the window
            // has taken it in.
            if (watched->isWindowType() && event->spontaneous() && onX()) {
                auto *window = static_cast<QWindow *>(watched);
                if (window->isExposed())
                    if (QWidget *widget = managedUndecoratedWidget(window))
                        QMetaObject::invokeMethod(widget, [widget] { takeShownPlace(widget); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The window stays where it is; only Qt learns where that is.
    static void takeShownPlace(QWidget *widget)
    {
        const QPoint shown = shownPosition(widget);
        const QPoint recorded = widget->geometry().topLeft();
        if (shown != recorded)
            widget->move(widget->pos() + (shown - recorded));
    }
};

} // namespace

void installWindowGuards(QApplication *app)
{
    static const QString name = QStringLiteral("lumoWindowGuards");
    if (!app || app->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *guards = new WindowGuards(app);
    guards->setObjectName(name);
    app->installEventFilter(guards);
    // A long work on the main thread keeps the windows painted and their input for its end.
    installLongWorkWindows(app);
}

QPoint shownPosition(const QWidget *window)
{
    const QPoint recorded = window->geometry().topLeft();
    xcb_connection_t *c = onX() && window->testAttribute(Qt::WA_WState_Created) ? ownXcbConnection() : nullptr;
    if (!c || ownXcbRoot() == XCB_NONE)
        return recorded;
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), ownXcbRoot(), 0, 0), nullptr);
    if (!reply)
        return recorded;
    // The X server counts device pixels; Qt's record counts the program's (scaled) pixels.
    const qreal ratio = window->devicePixelRatioF();
    const QPoint shown(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
    std::free(reply);
    return shown;
}

} // namespace framer
