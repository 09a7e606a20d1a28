#include "longworkwindows.h"

#include "common/Logger.h"
#include "common/LongWork.h"
#include "common/constants.h"
#include "framer/xcbconnection.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <map>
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

// What a press and its release share: the mouse button, or the key.
quint64 pressKey(const QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        const quint64 code = key->nativeScanCode() != 0 ? key->nativeScanCode() : quint64(uint(key->key()));
        return (quint64(1) << 40) | code;
    }
    return quint64(static_cast<const QMouseEvent *>(event)->button());
}

// Leaves out of `held` what would hand on half of a press: a press whose release had not come
// when the work ended, with the drag and the double click that belong to it, and a release whose
// press neither is held nor reached its window before the work (the key that closed the work's
// dialog: its release is no key of the page). A mouse button that was down when the work began
// was pressed on a window before it: its release and its drag are handed on. Returns how many
// went.
int keepWholePresses(std::vector<Held> &held, Qt::MouseButtons downAtBegin)
{
    constexpr long kBefore = -1; // a press that reached its window before the work
    std::vector<bool> keep(held.size(), true);
    std::map<quint64, std::vector<long>> open; // the presses whose release has not come yet
    for (quint64 button = 1; button <= quint64(Qt::MaxMouseButton); button <<= 1)
        if (downAtBegin & Qt::MouseButton(button))
            open[button].push_back(kBefore);
    std::vector<std::pair<size_t, long>> partOf; // a drag's move or a double click, and its press
    for (size_t i = 0; i < held.size(); ++i) {
        const QEvent *event = held[i].event.get();
        if (!event)
            continue;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            open[pressKey(event)].push_back(long(i));
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease: {
            std::vector<long> &presses = open[pressKey(event)];
            if (presses.empty())
                keep[i] = false;
            else
                presses.pop_back();
            break;
        }
        case QEvent::MouseButtonDblClick: {
            const std::vector<long> &presses = open[pressKey(event)];
            if (presses.empty())
                keep[i] = false;
            else
                partOf.emplace_back(i, presses.back());
            break;
        }
        case QEvent::MouseMove: {
            const Qt::MouseButtons buttons = static_cast<const QMouseEvent *>(event)->buttons();
            for (quint64 button = 1; button <= quint64(Qt::MaxMouseButton); button <<= 1) {
                if (!(buttons & Qt::MouseButton(button)))
                    continue;
                const std::vector<long> &presses = open[button];
                if (presses.empty())
                    keep[i] = false;
                else
                    partOf.emplace_back(i, presses.back());
            }
            break;
        }
        default:
            break;
        }
    }
    for (const auto &presses : open)
        for (long i : presses.second)
            if (i != kBefore)
                keep[size_t(i)] = false;
    for (const auto &part : partOf)
        if (part.second != kBefore && !keep[size_t(part.second)])
            keep[part.first] = false;
    int left = 0;
    std::vector<Held> whole;
    for (size_t i = 0; i < held.size(); ++i) {
        if (keep[i])
            whole.push_back(std::move(held[i]));
        else
            ++left;
    }
    held.swap(whole);
    return left;
}

// What was held when a work ended, handed on once control is back in the loop the work began in.
class HeldInput : public QObject
{
public:
    HeldInput(std::vector<Held> held, int level, Qt::MouseButtons downAtBegin)
        : m_held(std::move(held)), m_level(level), m_downAtBegin(downAtBegin)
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
        // A press is handed on with its release, or not at all.
        const int halves = keepWholePresses(m_held, m_downAtBegin);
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
        LOG_PROCESS("LongWork:%d input events made during the work handed on, %d dropped after a dialog, %d without "
                    "their press or release",
                    handed, dropped, halves);
        deleteLater();
    }

    std::vector<Held> m_held;
    int m_level;
    Qt::MouseButtons m_downAtBegin;
    QTimer m_timer;
    bool m_handing = false;
    bool m_nestedLoop = false;
};

// The end of what the X server has handed the program when a work ends: a mark of our own, sent
// to one of the program's windows, that the server puts after every event it sent the program
// before (the clicks, keys and close requests made during the work). Qt sets the user's input
// aside while the program lets only paints through, and hands what it set aside before anything
// newer once it takes input again. Whatever runs while the end waits may let only paints through
// (a handler queued meanwhile reads rows of the company database, or paints): the mark has the
// form of a window manager's close request, which Qt counts as user input, so it is set aside
// behind the input made before it and never overtakes it; once it is seen, everything made
// before it has been handed to the windows. Qt takes up what it set aside only at a turn of the
// event loop that the window system or a wake-up starts: the loop is woken while it waits.
class QueueEnd
{
public:
    ~QueueEnd()
    {
        if (s_current == this)
            s_current = nullptr;
    }

    // False where there is no X server to send it through; the input is then taken as it comes.
    bool send()
    {
        xcb_connection_t *c = QGuiApplication::platformName() == QLatin1String("xcb") ? ownXcbConnection() : nullptr;
        Marks *marks = c ? Marks::installed(c) : nullptr;
        xcb_window_t target = XCB_NONE;
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (window->handle() && (target == XCB_NONE || window->isVisible()))
                target = xcb_window_t(window->winId());
        if (!marks || target == XCB_NONE)
            return false;
        static quint32 serial = 0;
        m_serial = ++serial;
        s_current = this;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = marks->protocols;
        message.data.data32[0] = marks->deleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        message.data.data32[2] = marks->mark;
        message.data.data32[3] = m_serial;
        // With no event mask the server gives the message to the client that made the window.
        xcb_send_event(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(c);
        return true;
    }

    bool reached() const { return m_reached; }

    // Lets the event loop through until the mark is seen (a second at most: a window that was
    // destroyed meanwhile never gets it).
    void waitUntilReached()
    {
        if (m_reached)
            return;
        QEventLoop loop;
        m_waiting.push_back(&loop);
        QTimer wake;
        wake.setInterval(kWakeMs);
        QObject::connect(&wake, &QTimer::timeout, [] { wakeUp(); });
        wake.start();
        QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
        m_waiting.pop_back();
        if (!m_reached) {
            // A handler that held the loop past the second may have let the mark be set aside:
            // one more turn takes it up.
            wakeUp();
            QCoreApplication::processEvents();
        }
        if (!m_reached)
            LOG_PROCESS("%s", "Error:the end of the window system's queue was not seen");
    }

private:
    // The atoms of the mark, and the filter that takes every mark out of the program's X events,
    // a late one of a wait that gave up too: Qt would carry it out as a close request. Installed
    // once on the event dispatcher and kept as long as the program runs.
    class Marks : public QAbstractNativeEventFilter
    {
    public:
        xcb_atom_t protocols = XCB_NONE, deleteWindow = XCB_NONE, mark = XCB_NONE;

        static Marks *installed(xcb_connection_t *c)
        {
            static Marks *marks = nullptr;
            static QPointer<QAbstractEventDispatcher> installedOn;
            QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
            if (!dispatcher)
                return nullptr;
            if (!marks) {
                auto *made = new Marks;
                made->protocols = atomNamed(c, "WM_PROTOCOLS");
                made->deleteWindow = atomNamed(c, "WM_DELETE_WINDOW");
                made->mark = atomNamed(c, "_LUMO_LONG_WORK_END");
                if (made->protocols == XCB_NONE || made->deleteWindow == XCB_NONE || made->mark == XCB_NONE) {
                    delete made;
                    return nullptr;
                }
                marks = made;
            }
            if (installedOn != dispatcher) {
                dispatcher->installNativeEventFilter(marks);
                installedOn = dispatcher;
            }
            return marks;
        }

        bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
        {
            if (eventType != QByteArrayLiteral("xcb_generic_event_t"))
                return false;
            const auto *event = static_cast<const xcb_generic_event_t *>(message);
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                return false;
            const auto *client = static_cast<const xcb_client_message_event_t *>(message);
            if (client->format != 32 || client->type != protocols || client->data.data32[0] != deleteWindow
                || client->data.data32[2] != mark)
                return false;
            if (s_current && client->data.data32[3] == s_current->m_serial)
                s_current->seen();
            return true;
        }

    private:
        static xcb_atom_t atomNamed(xcb_connection_t *c, const char *name)
        {
            xcb_intern_atom_reply_t *reply =
                xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
            const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
            std::free(reply);
            return atom;
        }
    };

    static void wakeUp()
    {
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
    }

    void seen()
    {
        if (m_reached)
            return;
        m_reached = true;
        for (QEventLoop *loop : m_waiting)
            loop->quit();
    }

    static constexpr int kWaitMs = 1000;
    static constexpr int kWakeMs = 5;
    static inline QueueEnd *s_current = nullptr;

    bool m_reached = false;
    quint32 m_serial = 0;
    std::vector<QEventLoop *> m_waiting;
};

// On the application while a work runs: keeps windows' close requests, and when the work ends
// takes the input that waited.
class Keeper : public QObject
{
public:
    bool draining = false;
    QueueEnd *queueEnd = nullptr;
    std::vector<Held> held;
    QList<QPointer<QWidget>> windowsAtBegin;
    Qt::MouseButtons downAtBegin;

    // The pointer says that the program is busy and that a click now acts later.
    void showBusy()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_busy = true;
    }
    void showIdle()
    {
        if (m_busy)
            QApplication::restoreOverrideCursor();
        m_busy = false;
    }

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
        if (event->type() == QEvent::Show && opensModally(watched)) {
            // Something that ran while the input was taken (a message another part of the program
            // posted) opens a modal box: what was made during the work is taken first, so that
            // it neither answers the box nor is lost behind it, and the box then takes the
            // user's clicks and keys as any box does.
            if (queueEnd)
                queueEnd->waitUntilReached();
            draining = false;
            showIdle();
            return false;
        }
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

private:
    static bool opensModally(const QObject *watched)
    {
        if (!watched->isWidgetType())
            return false;
        const auto *widget = static_cast<const QWidget *>(watched);
        return widget->isWindow() && (widget->testAttribute(Qt::WA_ShowModal) || widget->windowModality() != Qt::NonModal);
    }

    bool m_busy = false;
};

QPointer<Keeper> g_keeper;
int g_level = 0;

void begin()
{
    if (!qApp)
        return;
    g_level = QThread::currentThread()->loopLevel();
    g_keeper = new Keeper;
    g_keeper->downAtBegin = QGuiApplication::mouseButtons();
    qApp->installEventFilter(g_keeper);
    g_keeper->showBusy();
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
    // flow's end can block or take it, up to the end of what the window system has handed over.
    QueueEnd queueEnd;
    g_keeper->draining = true;
    if (queueEnd.send()) {
        g_keeper->queueEnd = &queueEnd;
        queueEnd.waitUntilReached();
    } else {
        // No X server: what the platform queued comes with the next turns of the loop.
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    std::vector<Held> held;
    held.swap(g_keeper->held);
    const Qt::MouseButtons downAtBegin = g_keeper->downAtBegin;
    g_keeper->showIdle();
    delete g_keeper;
    if (!held.empty())
        new HeldInput(std::move(held), g_level, downAtBegin);
}

} // namespace

void installLongWorkWindows(QApplication *app)
{
    if (!app)
        return;
    longwork::setWindowSide({&begin, &end});
}

} // namespace framer
