#include "longworkwindows.h"

#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/constants.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

namespace framer {

namespace {

// An input event for a window, or (without an event) a widget's close that waits.
struct Held
{
    QPointer<QObject> target;
    std::unique_ptr<QEvent> event;
};

// The copy of an input event that a window gets later; null for what is not held.
QEvent *copyOfInput(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return new QMouseEvent(*static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove: {
        auto *move = static_cast<QMouseEvent *>(event);
        // Only a move with a button held (a drag) is part of what the user did; a hover is not.
        return move->buttons() != Qt::NoButton ? new QMouseEvent(*move) : nullptr;
    }
    case QEvent::Wheel:
        return new QWheelEvent(*static_cast<QWheelEvent *>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return new QKeyEvent(*static_cast<QKeyEvent *>(event));
    default:
        return nullptr;
    }
}

// Input that the platform hands over which the window side does not hold: it goes.
bool droppedInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

// What was held when a work ended, handed on once control is back in the loop the work began in.
class HeldInput : public QObject
{
public:
    HeldInput(std::vector<Held> held, int level) : m_held(std::move(held)), m_level(level)
    {
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                if (m_handing && QThread::currentThread()->loopLevel() > m_level)
                    m_nestedLoop = true;
            });
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, &HeldInput::handOnWhenDue);
        m_timer.start();
    }

private:
    void handOnWhenDue()
    {
        // The flow's closing message (a modal window, a loop of its own) comes first.
        if (longwork::running() || QThread::currentThread()->loopLevel() > m_level || QGuiApplication::modalWindow())
            return;
        m_timer.stop();
        m_handing = true;
        int handed = 0, dropped = 0;
        for (Held &held : m_held) {
            if (m_nestedLoop) {
                ++dropped;
                continue;
            }
            if (!held.target)
                continue;
            if (!held.event) {
                if (auto *window = qobject_cast<QWidget *>(held.target.data()))
                    window->close();
                continue;
            }
            QCoreApplication::sendEvent(held.target.data(), held.event.get());
            ++handed;
        }
        m_handing = false;
        LOG_PROCESS("LongWork:%d input events made during the work handed on, %d dropped after a dialog", handed,
                    dropped);
        deleteLater();
    }

    std::vector<Held> m_held;
    int m_level;
    QTimer m_timer;
    bool m_handing = false;
    bool m_nestedLoop = false;
};

// On the application while a work runs: keeps windows' close requests, and when the work ends
// takes the input that waited.
class Keeper : public QObject
{
public:
    bool draining = false;
    std::vector<Held> held;
    QList<QPointer<QWidget>> windowsAtBegin;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            // A message or dialog the work itself opens closes as it always does.
            if (widget->isWindow() && widget->isVisible() && windowsAtBegin.contains(widget)) {
                bool kept = false;
                for (const Held &h : held)
                    kept = kept || (!h.event && h.target == watched);
                if (!kept)
                    held.push_back(Held{QPointer<QObject>(watched), nullptr});
                event->ignore();
                return true;
            }
            return false;
        }
        if (!draining)
            return false;
        if (droppedInput(event->type()))
            return true;
        if (!watched->isWindowType())
            return false;
        if (QEvent *copy = copyOfInput(event)) {
            held.push_back(Held{QPointer<QObject>(watched), std::unique_ptr<QEvent>(copy)});
            return true;
        }
        return false;
    }
};

QPointer<Keeper> g_keeper;
int g_level = 0;

void begin()
{
    if (!qApp)
        return;
    g_level = QThread::currentThread()->loopLevel();
    g_keeper = new Keeper;
    qApp->installEventFilter(g_keeper);
    // The pointer says that the program is busy and that a click now acts later.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // What a dialog that closed a moment ago left on the screen is painted over now, before the
    // work's first step, whether or not the window system has told the windows yet.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        g_keeper->windowsAtBegin << QPointer<QWidget>(window);
        if (!window->isMinimized())
            window->repaint();
    }
    longwork::letPaint();
}

void end()
{
    if (!g_keeper)
        return;
    // The input made during the work is still queued: it is taken now, before anything of the
    // flow's end can block or take it.
    g_keeper->draining = true;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    std::vector<Held> held;
    held.swap(g_keeper->held);
    delete g_keeper;
    QApplication::restoreOverrideCursor();
    if (!held.empty())
        new HeldInput(std::move(held), g_level);
}

} // namespace

void installLongWorkWindows(QApplication *app)
{
    if (!app)
        return;
    longwork::setWindowSide({&begin, &end});
}

} // namespace framer
