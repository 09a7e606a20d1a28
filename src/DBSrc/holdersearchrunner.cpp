#include "DBSrc/holdersearchrunner.h"

#include "DBSrc/companyfile.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/sqlitestatement.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <mutex>
#include <sqlite3.h>
#include <thread>

struct HolderSearchRunner::Request
{
    quint64 serial = 0;
    HolderSearchCriteria criteria;
    QString file;
    QString stockCode;
    QString userId;
    int busyWaitMs = 0;
};

struct HolderSearchRunner::Found
{
    quint64 serial = 0;
    QList<HolderSearchResultItem *> rows;
    bool failed = false;
    dbfailure::Kind cause = dbfailure::Kind::None;
    // Records nobody took (a result dropped, or the runner gone before it was told) go with it.
    ~Found() { qDeleteAll(rows); }
};

struct HolderSearchRunner::Pending
{
    // Standard mutexes: what a thread sanitizer sees (it does not see into Qt's).
    std::mutex mutex;
    std::unique_ptr<Request> request; // the latest asked for and not yet taken by the thread
    sqlite3 *reading = nullptr;       // the connection of the search running, while it is open
    std::shared_ptr<Found> done;      // the last result found, until the runner's thread takes it
    // Held by the thread while it has a request in hand and its connection open: once a writer
    // of ours has made the search outdated, taking this waits until the thread let go of the file.
    std::mutex busy;

    // The search running stops at once (it is outdated): its statement ends where it is.
    void interrupt()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        request.reset();
        if (reading)
            sqlite3_interrupt(reading);
    }
};

namespace {

// What the search's connection asks while it runs: whether a later search has been asked for.
struct Gate
{
    const std::atomic<quint64> *latest;
    quint64 serial;
    int busyWaitMs;
    std::chrono::steady_clock::time_point waitStart;
    // Another program's lock was waited out once in this search: a search reads through several
    // statements, and none of the later ones waits again (one search, one wait, as one action).
    bool waitedOut = false;

    bool outdated() const { return latest->load() != serial; }
};

// Every few thousand steps of a statement: a search for an earlier choice stops here.
int stopIfOutdated(void *context)
{
    return static_cast<Gate *>(context)->outdated() ? 1 : 0;
}

// Another program holds the file: wait as long as the work connection would, in short sleeps,
// and give up at once when a later search has been asked for, or when this search has waited
// the busy time out before (SQLite asks again from 0 for every statement).
int waitUnlessOutdated(void *context, int tries)
{
    auto *gate = static_cast<Gate *>(context);
    if (gate->outdated() || gate->waitedOut)
        return 0;
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0)
        gate->waitStart = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - gate->waitStart).count();
    if (waited >= gate->busyWaitMs) {
        gate->waitedOut = true;
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(qMin<qint64>(10, gate->busyWaitMs - waited)));
    return 1;
}

// The runners of this process, on the main thread.
QList<HolderSearchRunner *> &runners()
{
    static QList<HolderSearchRunner *> all;
    return all;
}

// Whether a write unit of ours is open on the work connection: a search started now would hold
// off its commit.
bool writeUnitOpen()
{
    sqlite3 *work = sqliteHandle(g_workDb);
    return work && sqlite3_txn_state(work, "main") == SQLITE_TXN_WRITE;
}

// How soon a search stopped for a write looks again whether the write has ended.
constexpr int kResumeCheckMs = 20;

} // namespace

HolderSearchRunner::HolderSearchRunner(QObject *parent) : QObject(parent), m_pending(new Pending)
{
    if (runners().isEmpty())
        dbhealth::setOwnReadersLetGo(&HolderSearchRunner::letWritersIn);
    runners().append(this);
    m_resume = new QTimer(this);
    m_resume->setSingleShot(true);
    connect(m_resume, &QTimer::timeout, this, &HolderSearchRunner::resume);
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("holderSearch"));
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    m_thread->start();
}

HolderSearchRunner::~HolderSearchRunner()
{
    runners().removeAll(this);
    cancel();
    m_thread->quit();
    m_thread->wait();
    delete m_context; // its thread has ended
    delete m_thread;
}

void HolderSearchRunner::start(const HolderSearchCriteria &criteria)
{
    auto request = std::make_unique<Request>();
    request->serial = ++m_latest;
    request->criteria = criteria;
    request->file = g_workDb.databaseName();
    request->stockCode = g_appConfig ? g_appConfig->currentStockCode : QString();
    request->userId = g_appConfig ? g_appConfig->personId : QString();
    request->busyWaitMs = dbhealth::busyWaitMs();
    m_waiting = true;
    m_asked = std::make_unique<Request>(*request);
    m_paused = false;
    m_resume->stop();
    if (writeUnitOpen()) {
        // A write of ours is under way (it lets events through): the search starts after it.
        m_paused = true;
        m_resume->start(kResumeCheckMs);
        return;
    }
    post(std::move(request));
}

void HolderSearchRunner::post(std::unique_ptr<Request> request)
{
    {
        const std::lock_guard<std::mutex> lock(m_pending->mutex);
        m_pending->request = std::move(request);
    }
    QMetaObject::invokeMethod(m_context, [this] { runPending(); }, Qt::QueuedConnection);
}

void HolderSearchRunner::cancel()
{
    ++m_latest;
    m_waiting = false;
    m_paused = false;
    m_resume->stop();
    m_pending->interrupt();
}

void HolderSearchRunner::letWritersIn()
{
    for (HolderSearchRunner *runner : qAsConst(runners()))
        runner->giveWayToWrite();
}

void HolderSearchRunner::giveWayToWrite()
{
    if (!m_waiting || m_paused || !m_asked)
        return;
    // Outdated now: the thread stops where it reads or waits, or does not begin.
    ++m_latest;
    m_paused = true;
    m_pending->interrupt();
    QElapsedTimer waited;
    waited.start();
    {
        const std::lock_guard<std::mutex> busy(m_pending->busy);
    }
    LOG_PROCESS("the holder search gave way to a write of ours (%lld ms); it runs again after it",
                static_cast<long long>(waited.elapsed()));
    m_resume->start(kResumeCheckMs);
}

void HolderSearchRunner::resume()
{
    if (!m_paused || !m_asked)
        return;
    if (writeUnitOpen()) {
        m_resume->start(kResumeCheckMs);
        return;
    }
    m_paused = false;
    auto request = std::make_unique<Request>(*m_asked);
    request->serial = ++m_latest;
    post(std::move(request));
}

// On the search's thread.
void HolderSearchRunner::runPending()
{
    // Taken before the request: a writer that made it outdated waits here until the file is let go.
    std::unique_lock<std::mutex> busy(m_pending->busy);
    std::unique_ptr<Request> request;
    {
        const std::lock_guard<std::mutex> lock(m_pending->mutex);
        request = std::move(m_pending->request);
    }
    // Taken by an earlier call, or given up before it began.
    if (!request || request->serial != m_latest.load())
        return;
    auto found = std::make_shared<Found>();
    Gate gate{&m_latest, request->serial, qMax(0, request->busyWaitMs), {}};
    const QString connection = QStringLiteral("holderSearch_%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    const bool opened = companyfile::withReadConnection(request->file, connection, [&](QSqlDatabase &db) {
        sqlite3 *handle = sqliteHandle(db);
        if (!handle)
            return false;
        sqlite3_busy_handler(handle, &waitUnlessOutdated, &gate);
        sqlite3_progress_handler(handle, 1000, &stopIfOutdated, &gate);
        {
            const std::lock_guard<std::mutex> lock(m_pending->mutex);
            m_pending->reading = handle;
        }
        const dbhealth::ReadWatch watch;
        bool failed = false;
        found->rows = dbholdersearch::getSearchList(request->criteria,
                                                    HolderSearchSource{db, request->stockCode, request->userId}, &failed);
        if (failed || watch.failed()) {
            found->failed = true;
            found->cause = watch.failed() ? watch.cause() : dbfailure::lastFailureOf(db);
            qDeleteAll(found->rows);
            found->rows.clear();
        }
        {
            const std::lock_guard<std::mutex> lock(m_pending->mutex);
            m_pending->reading = nullptr;
        }
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        sqlite3_busy_handler(handle, nullptr, nullptr);
        return true;
    }, false);
    busy.unlock(); // the file is let go; the records found are no longer the connection's
    if (gate.outdated()) {
        LOG_PROCESS("%s", "a search for an earlier choice, or one that gave way to a write, was given up");
        return;
    }
    if (!opened) {
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:the holder search cannot open %s",
                        request->file.toUtf8().constData());
        found->failed = true;
        found->cause = dbfailure::Kind::Other;
    }
    found->serial = request->serial;
    {
        const std::lock_guard<std::mutex> lock(m_pending->mutex);
        m_pending->done = found;
    }
    // Told on the runner's thread; dropped with the records when the runner is gone by then.
    QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
}

void HolderSearchRunner::deliver()
{
    std::shared_ptr<Found> found;
    {
        const std::lock_guard<std::mutex> lock(m_pending->mutex);
        found.swap(m_pending->done);
    }
    if (!found || found->serial != m_latest.load())
        return; // taken by an earlier call, or a later search was asked for meanwhile
    m_waiting = false;
    QList<HolderSearchResultItem *> rows;
    rows.swap(found->rows);
    emit finished(rows, found->failed, found->cause);
}
