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
template <typename Item>
class RowsAhead
{
public:
    static constexpr int kStretch = 1024;
    RowsAhead(int count, std::function<void(int k, Item *)> prepare)
        : m_count(count), m_prepare(std::move(prepare))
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
    // The k-th item when it lies in the stretch of the last at(), else null.
    const Item *peek(int k) const
    {
        return k >= 0 && k < m_count && k / kStretch == m_current ? &m_rows[size_t(m_current % 2)][size_t(k % kStretch)]
                                                                  : nullptr;
    }

private:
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
    void moveTo(int stretch)
    {
        if (m_worker.joinable())
            m_worker.join();
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
        if (m_ahead != stretch) {
            fill(stretch);
            if (m_error)
                std::rethrow_exception(std::exchange(m_error, nullptr));
        }
        m_current = stretch;
        m_ahead = -1;
        const int next = stretch + 1;
        if (next * qint64(kStretch) >= m_count)
            return;
        try {
            m_worker = std::thread([this, next] { fill(next); });
            m_ahead = next;
        } catch (const std::system_error &) {
            // Prepared here once it is reached.
        }
    }

    const int m_count;
    const std::function<void(int, Item *)> m_prepare;
    std::vector<Item> m_rows[2];
    int m_current = -1;
    int m_ahead = -1;
    std::thread m_worker;
    std::exception_ptr m_error;
};
