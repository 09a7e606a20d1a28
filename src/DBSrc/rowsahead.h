#pragma once
#include <QtGlobal>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// The threads a large register's rows are shared over: one per 32,768 rows, at most four.
inline int sliceThreadsFor(int rows)
{
    return qMin(4, 1 + qMax(rows, 0) / 32768);
}

// Runs work(slice, first, end) over the rows [0, count) in up to `threads` slices at once, the
// first on this thread (a slice whose thread cannot be had runs here after it); slices count
// from 0 in row order. What a slice throws is thrown here once every slice has ended.
inline void workInSlices(int count, int threads, const std::function<void(int slice, int first, int end)> &work)
{
    const int slices = qBound(1, threads, qMax(1, count));
    std::vector<std::thread> workers;
    std::vector<std::exception_ptr> errors(static_cast<size_t>(slices));
    std::vector<int> leftOver;
    workers.reserve(size_t(slices)); // no allocation fails once a thread runs
    leftOver.reserve(size_t(slices));
    auto slice = [&](int i) noexcept {
        try {
            work(i, int(qint64(count) * i / slices), int(qint64(count) * (i + 1) / slices));
        } catch (...) {
            errors[size_t(i)] = std::current_exception();
        }
    };
    for (int i = 1; i < slices; ++i) {
        try {
            workers.emplace_back(slice, i);
        } catch (const std::system_error &) {
            leftOver.push_back(i);
        }
    }
    slice(0);
    for (const int i : leftOver)
        slice(i);
    for (std::thread &worker : workers)
        worker.join();
    for (const std::exception_ptr &error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
}

// What a writer works out of its k-th row (a prepared row, its look-up keys), handed out in order:
// while one stretch of rows is written, a thread of its own works out the next (with no thread
// to be had, each stretch is worked out when it is reached). What the preparing throws (no
// memory) is thrown again where the rows are asked for.
// With `passed`, the writer's work behind it is done off its thread too: once the writer asks for
// a row of stretch s, every row of stretch s - 1 is through, and the thread that works out
// stretch s + 1 first hands each of those to passed(k, item). finish(), once the writer is
// through all rows, hands over what is left. A writer that stops early calls no finish(): the
// rows it did not get through are never handed over.
template <typename Item>
class RowsAhead
{
public:
    static constexpr int kStretch = 1024;
    RowsAhead(int count, std::function<void(int k, Item *)> prepare,
              std::function<void(int k, const Item &)> passed = nullptr)
        : m_count(count), m_prepare(std::move(prepare)), m_passed(std::move(passed))
    {
    }
    RowsAhead(const RowsAhead &) = delete;
    RowsAhead &operator=(const RowsAhead &) = delete;
    ~RowsAhead()
    {
        if (m_worker.joinable())
            m_worker.join();
    }
    const Item &at(int k)
    {
        const int stretch = k / kStretch;
        if (stretch != m_current)
            moveTo(stretch);
        return m_rows[size_t(stretch % 2)][size_t(k % kStretch)];
    }
    // Hands over the rows not handed over yet, once the writer is through every row.
    void finish()
    {
        settle();
        if (m_current >= 0 && m_handed == m_current - 1)
            handOver(m_current - 1);
        if (m_current >= 0 && m_handed == m_current)
            handOver(m_current);
    }
    // The k-th item when it lies in the stretch of the last at(), else null.
    const Item *peek(int k) const
    {
        return k >= 0 && k < m_count && k / kStretch == m_current ? &m_rows[size_t(m_current % 2)][size_t(k % kStretch)]
                                                                  : nullptr;
    }

private:
    // Hands the rows of a stretch the writer is through to m_passed, before their place is reused.
    void handOver(int stretch)
    {
        if (m_passed) {
            const std::vector<Item> &rows = m_rows[size_t(stretch % 2)];
            const int first = stretch * kStretch;
            for (size_t i = 0; i < rows.size(); ++i)
                m_passed(first + int(i), rows[i]);
        }
        m_handed = stretch + 1;
    }
    void work(int passed, int next) noexcept
    {
        try {
            if (passed >= 0)
                handOver(passed);
        } catch (...) {
            m_error = std::current_exception();
            return;
        }
        if (next >= 0)
            fill(next);
    }
    void fill(int stretch) noexcept
    {
        try {
            std::vector<Item> &rows = m_rows[size_t(stretch % 2)];
            const int first = stretch * kStretch;
            const int n = qMin(kStretch, m_count - first);
            rows.resize(size_t(n));
            for (int i = 0; i < n; ++i)
                m_prepare(first + i, &rows[size_t(i)]);
        } catch (...) {
            m_error = std::current_exception();
        }
    }
    // Waits for the thread at work, then throws what it or this thread's preparing threw.
    void settle()
    {
        if (m_worker.joinable())
            m_worker.join();
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
    }
    void moveTo(int stretch)
    {
        settle();
        if (m_ahead != stretch) {
            fill(stretch);
            settle();
        }
        // Only the stretch just before this one still has its rows in place to hand over.
        const int passed = m_passed && m_handed == stretch - 1 ? stretch - 1 : -1;
        m_current = stretch;
        m_ahead = -1;
        const int next = (stretch + 1) * qint64(kStretch) < m_count ? stretch + 1 : -1;
        if (passed < 0 && next < 0)
            return;
        try {
            m_worker = std::thread([this, passed, next] { work(passed, next); });
            m_ahead = next;
        } catch (const std::system_error &) {
            // The next stretch is prepared here once it is reached.
            if (passed >= 0)
                handOver(passed);
        }
    }

    const int m_count;
    const std::function<void(int, Item *)> m_prepare;
    const std::function<void(int, const Item &)> m_passed;
    std::vector<Item> m_rows[2];
    int m_current = -1;
    int m_ahead = -1;
    int m_handed = 0; // the stretches before this one are handed over
    std::thread m_worker;
    std::exception_ptr m_error;
};
