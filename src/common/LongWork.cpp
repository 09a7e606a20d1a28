#include "LongWork.h"

#include "platform/xlsx/xlsxdocument.h"

#include <QCoreApplication>
#include <QThread>

#include <vector>

namespace longwork {

namespace {

int g_depth = 0;
WindowSide g_side;
Follow *g_follow = nullptr;
std::vector<std::function<void()>> g_whenEnded;

bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The write tick of the workbook layer: the bar that follows it moves, the window paints.
void workbookWritten(qint64 done, qint64 total)
{
    if (!onMainThread())
        return;
    if (g_depth > 0 && g_follow)
        g_follow->written(done, total);
    letPaint();
}

} // namespace

void letPaint()
{
    if (onMainThread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool running()
{
    return g_depth > 0;
}

void rowsRead()
{
    if (!onMainThread() || g_depth == 0)
        return;
    if (const Follow *follow = Follow::current())
        follow->rowsRead(4096);
    letPaint();
}

void readEnded()
{
    if (onMainThread() && g_depth > 0)
        letPaint();
}

void whenEnded(std::function<void()> then)
{
    if (!then)
        return;
    if (g_depth == 0) {
        then();
        return;
    }
    g_whenEnded.push_back(std::move(then));
}

Scope::Scope()
{
    if (!onMainThread()) {
        // Only the main thread's work keeps windows; another thread's scope counts for nothing.
        m_counted = false;
        return;
    }
    m_counted = true;
    // A workbook of hundreds of thousands of rows takes seconds to be written out: its rows let
    // the window paint too, and move the bar that follows them.
    Xlsx::setWriteTick(&workbookWritten);
    if (g_depth++ == 0 && g_side.begin)
        g_side.begin();
}

Scope::~Scope()
{
    if (!m_counted)
        return;
    if (g_depth == 1 && g_side.end)
        g_side.end();
    if (--g_depth > 0)
        return;
    // What waited for the work runs in the order it came; what it starts waits no more.
    std::vector<std::function<void()>> waiting;
    waiting.swap(g_whenEnded);
    for (const std::function<void()> &then : waiting)
        then();
}

Follow::Follow(std::function<void(qint64 rows)> rowsRead, std::function<void(qint64 done, qint64 total)> written)
    : m_rowsRead(std::move(rowsRead)), m_written(std::move(written))
{
    if (!onMainThread())
        return;
    m_counted = true;
    m_outer = g_follow;
    g_follow = this;
}

Follow::~Follow()
{
    if (m_counted)
        g_follow = m_outer;
}

Follow *Follow::current()
{
    return onMainThread() ? g_follow : nullptr;
}

void Follow::rowsRead(qint64 rows) const
{
    if (m_rowsRead)
        m_rowsRead(rows);
}

void Follow::written(qint64 done, qint64 total) const
{
    if (m_written)
        m_written(done, total);
}

void setWindowSide(const WindowSide &side)
{
    g_side = side;
}

} // namespace longwork
