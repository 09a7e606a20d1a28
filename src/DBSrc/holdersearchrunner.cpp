#include "DBSrc/holdersearchrunner.h"

#include "DBSrc/companyfile.h"
#include "DBSrc/dbhealth.h"
#include "DBSrc/sqlitestatement.h"
#include "common/AppConfig.h"
#include "common/Logger.h"
#include "common/constants.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QUuid>

#include <chrono>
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
    QList<HolderSearchResultItem *> rows;
    bool failed = false;
    dbfailure::Kind cause = dbfailure::Kind::None;
    // Records nobody took (a result dropped, or the runner gone before it was told) go with it.
    ~Found() { qDeleteAll(rows); }
};

struct HolderSearchRunner::Pending
{
    QMutex mutex;
    std::unique_ptr<Request> request; // the latest asked for and not yet taken by the thread
};

namespace {

// What the search's connection asks while it runs: whether a later search has been asked for.
struct Gate
{
    const std::atomic<quint64> *latest;
    quint64 serial;
    int busyWaitMs;
    std::chrono::steady_clock::time_point waitStart;

    bool outdated() const { return latest->load() != serial; }
};

// Every few thousand steps of a statement: a search for an earlier choice stops here.
int stopIfOutdated(void *context)
{
    return static_cast<Gate *>(context)->outdated() ? 1 : 0;
}

// Another program holds the file: wait as long as the work connection would, in short sleeps,
// and give up at once when a later search has been asked for.
int waitUnlessOutdated(void *context, int tries)
{
    auto *gate = static_cast<Gate *>(context);
    if (gate->outdated())
        return 0;
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0)
        gate->waitStart = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - gate->waitStart).count();
    if (waited >= gate->busyWaitMs)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(qMin<qint64>(10, gate->busyWaitMs - waited)));
    return 1;
}

} // namespace

HolderSearchRunner::HolderSearchRunner(QObject *parent) : QObject(parent), m_pending(new Pending)
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("holderSearch"));
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    m_thread->start();
}

HolderSearchRunner::~HolderSearchRunner()
{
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
    {
        QMutexLocker lock(&m_pending->mutex);
        m_pending->request = std::move(request);
    }
    m_waiting = true;
    QMetaObject::invokeMethod(m_context, [this] { runPending(); }, Qt::QueuedConnection);
}

void HolderSearchRunner::cancel()
{
    ++m_latest;
    m_waiting = false;
    QMutexLocker lock(&m_pending->mutex);
    m_pending->request.reset();
}

// On the search's thread.
void HolderSearchRunner::runPending()
{
    std::unique_ptr<Request> request;
    {
        QMutexLocker lock(&m_pending->mutex);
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
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        sqlite3_busy_handler(handle, nullptr, nullptr);
        return true;
    }, false);
    if (gate.outdated()) {
        LOG_PROCESS("%s", "a search for an earlier choice was given up");
        return;
    }
    if (!opened) {
        LOG_WRITE_LEVEL(LOG_ERROR, LOG_TAG_PROCESS, "Error:the holder search cannot open %s",
                        request->file.toUtf8().constData());
        found->failed = true;
        found->cause = dbfailure::Kind::Other;
    }
    const quint64 serial = request->serial;
    // Told on the runner's thread; dropped with the records when the runner is gone by then.
    QMetaObject::invokeMethod(this, [this, serial, found] { deliver(serial, found); }, Qt::QueuedConnection);
}

void HolderSearchRunner::deliver(quint64 serial, const std::shared_ptr<Found> &found)
{
    if (serial != m_latest.load())
        return; // a later search was asked for meanwhile
    m_waiting = false;
    QList<HolderSearchResultItem *> rows;
    rows.swap(found->rows);
    emit finished(rows, found->failed, found->cause);
}
