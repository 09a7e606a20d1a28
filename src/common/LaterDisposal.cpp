/*
 * Keeps one worker thread in a function-local static; its mutex is held through the joins in hand
 * and wait, so their callers take turns.
 */
#include "common/LaterDisposal.h"

#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace laterdisposal {
namespace {

struct Worker
{
    std::mutex mutex;
    std::thread thread;
    ~Worker()
    {
        if (thread.joinable())
            thread.join();
    }
};

Worker &worker()
{
    static Worker w;
    return w;
}

} // namespace

void hand(std::function<void()> free)
{
    // Shared, so the task is still there to run on the caller when the thread cannot start.
    const auto task = std::make_shared<std::function<void()>>(std::move(free));
    Worker &w = worker();
    std::lock_guard<std::mutex> lock(w.mutex);
    // Assigning to a std::thread that is still joinable would end the program.
    if (w.thread.joinable())
        w.thread.join();
    try {
        w.thread = std::thread([task] { (*task)(); });
    } catch (const std::system_error &) {
        (*task)();
    }
}

void wait()
{
    Worker &w = worker();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.thread.joinable())
        w.thread.join();
}

} // namespace laterdisposal
