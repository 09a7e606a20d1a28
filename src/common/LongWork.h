#pragma once
// Long work on the main thread (an export, a Word report, an import, a backup or a restore) keeps
// the window painted and takes no input while it runs.
//
// Everything runs on the main thread, and the readers of the company database are tied to it,
// so the work stays there; at its progress steps it lets the event loop through without the
// user's input (letPaint): paints and exposes, timers, network replies and posted events are
// handled, while a press, key, wheel or a window manager's close request waits in the queue.
//
// What may run meanwhile, and how it is kept out of the work:
// - The user's input waits. When the work ends, what waited is held and handed to its windows
//   once control is back in the event loop the work began in, after the flow's closing message
//   (the window side, framer/longworkwindows.h): a click made meanwhile acts on what the work
//   left, never inside it, and is not lost to the closing message (which would block it), nor
//   does a key typed meanwhile answer that message unseen.
// - A window closed by the program meanwhile closes when the work has ended (the window side).
// - Service replies that write (runServiceWrite) wait for the end of the work, as they wait for
//   an import's transaction, so that an export reads one state of the company database.
// - A second export, report, import, backup or restore asks running() and does not start inside
//   the work.
// - dbhealth's action: no press or key reaches the program, so the work stays one action; its
//   busy wait is waited once and a read that failed, also one of a timer's, is the work's failure.
//
// Only the main thread's work counts; letPaint does nothing on another thread.
#include <QtGlobal>

#include <functional>

namespace longwork {

// Handles what waits in the main thread's event loop, except the user's input. Cheap when nothing
// waits: callers call it at their progress steps (every few hundred rows). Also outside a Scope
// (an import's steps).
void letPaint();

// Whether a long work runs on the main thread.
bool running();

// A row read by a reader of the company database, on any thread (or a row of a result read from
// it that an export makes into its rows): every 4,096th row of the caller's count lets the window
// paint while a long work runs on the main thread (a whole list's read for an export), and moves
// the bar that follows the rows read (Follow). Another thread's rows ask nothing of the main
// thread's work.
void rowsRead();
inline void rowRead(unsigned &rows)
{
    if ((++rows & 4095u) == 0)
        rowsRead();
}

// A reading of a long work that reads in many statements, each of a fraction of a second (a
// report), has ended: the window paints between them while a long work runs on the main thread.
// Nothing otherwise.
void readEnded();

// Runs `then` when no long work runs any more: now when none runs, else when the last ends.
void whenEnded(std::function<void()> then);

// What the bar of the main thread's long work follows besides its own steps, while a Follow
// lives on the main thread and a work runs: `rowsRead` is called with each 4,096 more rows the
// readers of the company database read (rowsRead above), `written` while a workbook is written
// out (done of total, up to total: Xlsx::setWriteTick), each before the window paints.
// Either may be empty. Follows nest: the innermost one is followed.
class Follow
{
public:
    Follow(std::function<void(qint64 rows)> rowsRead, std::function<void(qint64 done, qint64 total)> written);
    ~Follow();
    Follow(const Follow &) = delete;
    Follow &operator=(const Follow &) = delete;

    // The innermost one of the main thread (null when none lives), and what it is told.
    static Follow *current();
    void rowsRead(qint64 rows) const;
    void written(qint64 done, qint64 total) const;

private:
    Follow *m_outer = nullptr;
    bool m_counted = false;
    std::function<void(qint64)> m_rowsRead;
    std::function<void(qint64, qint64)> m_written;
};

// The work itself, from after its last dialog closed to its end (before its closing message).
// Scopes nest; the outermost one tells the window side.
class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    bool m_counted = false;
};

// What the window side does at the begin and the end of the outermost work: the windows painted
// again where a dialog closed over them, close requests kept, the waiting input held and handed
// on later. Installed once with the program's window guards.
struct WindowSide
{
    std::function<void()> begin;
    std::function<void()> end;
};
void setWindowSide(const WindowSide &side);

} // namespace longwork
