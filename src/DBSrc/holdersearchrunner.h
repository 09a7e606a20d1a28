#pragma once
// The holder search (dbholdersearch::getSearchList) on a thread of its own, so that the page
// keeps drawing and taking clicks while a search of a large company runs: a whole range of
// 300,000 holders over six register dates reads for seconds.
//
// Each search reads through a read-only connection of its own to the company database file (the
// work connection's file when it was asked for), opened for it and closed after it, since a
// restore puts another file under the same name; it searches for the stock and user of the moment
// it was asked for. Only the latest search counts: a new one, or cancel(), stops the one running
// at once (its statement is interrupted, also while it waits for another program's lock), and a
// result that comes back for an earlier one is dropped, so `finished` tells only the result of
// the last search asked for.
// It waits for another program's lock as long as the work connection waits in the action that
// asked (dbhealth::busyWaitMs), and once: after a wait that ran out, its later statements fail at
// once. A statement that fails on a damaged page marks the file damaged as any reading does
// (dbhealth); the other failures come back with the result for the page to tell
// (dbhealth::readFailedBeside): they are no failures of the main thread.
//
// The company database keeps a rollback journal: while a search reads, no write of ours could
// commit. A write of ours on the work connection (dbhealth::setOwnReadersLetGo) stops the search
// running first, as a new choice would, and waits until its thread has let go of the file; the
// same search starts again once no write unit of ours is open (running() stays true meanwhile,
// and its result tells what the write left). A search asked for while a write unit of ours is
// open starts when it has ended.
#include "DBSrc/dbfailure.h"
#include "DBSrc/dbholdersearch.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <memory>

class QThread;
class QTimer;

class HolderSearchRunner : public QObject
{
    Q_OBJECT
public:
    explicit HolderSearchRunner(QObject *parent = nullptr);
    // Stops a running search and waits for its thread; nothing more is told.
    ~HolderSearchRunner() override;

    // Starts a search with these criteria for the current stock and user (g_appConfig) on the
    // work connection's file; the one running, if any, stops and is never told.
    void start(const HolderSearchCriteria &criteria);
    // No search asked for so far is told: the one running stops.
    void cancel();
    // Whether the latest search asked for has not been told yet.
    bool running() const { return m_waiting; }

    // On the main thread, before a write of ours into the company database: every search running
    // stops and has let go of the file when this returns; each starts again after the write.
    static void letWritersIn();

signals:
    // The result of the latest search, on the thread that asked for it: its records (the
    // receiver's, qDeleteAll), or, with `failed`, none, because a statement failed for `cause`
    // (never "nothing found").
    void finished(QList<HolderSearchResultItem *> rows, bool failed, dbfailure::Kind cause);

private:
    struct Request;
    struct Found;
    void post(std::unique_ptr<Request> request);
    void runPending();
    void deliver();
    void giveWayToWrite();
    void resume();

    QThread *m_thread = nullptr;
    QObject *m_context = nullptr; // lives on m_thread: what runs there is queued to it
    std::atomic<quint64> m_latest{0};
    bool m_waiting = false;
    // The latest search stopped for a write of ours: it starts again from m_asked.
    bool m_paused = false;
    std::unique_ptr<Request> m_asked;
    QTimer *m_resume = nullptr;
    struct Pending;
    std::unique_ptr<Pending> m_pending;
};
