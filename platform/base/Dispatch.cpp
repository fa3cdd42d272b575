/*
 * Runs the global queue as two deques under one mutex, served by detached pool threads started on
 * first need; main-thread work goes to the main RunLoop. The mode decides who runs global work:
 * pool threads take it only in Threads mode, Queued work waits for a drain on the caller's thread,
 * and Inline work runs on the dispatching thread. The running count lets unfinishedGlobalCount and
 * a waiting main loop tell when all pool work is done.
 */
#include "platform/base/Dispatch.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <thread>

namespace base {

namespace {

constexpr int poolSize = 4;

struct GlobalQueue {
    std::mutex mutex;
    std::condition_variable workAvailable;
    std::deque<std::function<void()>> high;
    std::deque<std::function<void()>> normal;
    GlobalQueueMode mode = GlobalQueueMode::Threads;
    bool poolStarted = false;
    // Work the pool's threads have taken and not yet finished.
    std::size_t running = 0;

    bool hasWork() const { return !high.empty() || !normal.empty(); }

    // Called with the lock held and work present.
    std::function<void()> take(bool newestFirst = false)
    {
        // High work always goes first; newestFirst takes from the back of that deque, for
        // drainGlobalNewestFirst.
        auto& from = high.empty() ? normal : high;
        auto work = std::move(newestFirst ? from.back() : from.front());
        if (newestFirst)
            from.pop_back();
        else
            from.pop_front();
        return work;
    }

    void serve()
    {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex);
                // Threads sleep while the mode isn't Threads, so switching to Queued parks them
                // after their current work.
                workAvailable.wait(lock, [this] { return mode == GlobalQueueMode::Threads && hasWork(); });
                work = take();
                // Counted under the lock that took the work, so unfinishedGlobalCount never misses
                // work between the deque and the thread.
                ++running;
            }
            work();
            bool finishedAll = false;
            {
                std::lock_guard lock(mutex);
                finishedAll = --running == 0 && !hasWork();
            }
            // A main loop waiting for the global work to finish wakes to see it finished.
            if (finishedAll)
                RunLoop::main().wake();
        }
    }

    // Called with the lock held.
    void startPoolIfNeeded()
    {
        // Starts once and only in Threads mode; Queued work stays in the deques until a drain or a
        // switch to Threads.
        if (poolStarted || mode != GlobalQueueMode::Threads)
            return;
        poolStarted = true;
        for (int i = 0; i < poolSize; ++i)
            std::thread([this] { serve(); }).detach();
    }
};

GlobalQueue& globalQueue()
{
    // Never destroyed: its threads live until the process ends.
    static auto* queue = new GlobalQueue;
    return *queue;
}

} // namespace

void dispatchMain(std::function<void()> work)
{
    RunLoop::main().post(std::move(work));
}

void dispatchGlobal(std::function<void()> work, DispatchPriority priority)
{
    if (!work)
        return;
    auto& queue = globalQueue();
    {
        std::lock_guard lock(queue.mutex);
        if (queue.mode != GlobalQueueMode::Inline) {
            (priority == DispatchPriority::High ? queue.high : queue.normal).push_back(std::move(work));
            queue.startPoolIfNeeded();
            // A moved-from std::function is in an unspecified state, so it is cleared to mark the
            // work as queued.
            work = nullptr;
        }
    }
    if (!work) {
        queue.workAvailable.notify_one();
        return;
    }
    // Inline work runs after the lock is released, so it may dispatch more work itself.
    work();
}

void dispatchOnce(OnceFlag& flag, std::function<void()> const& work)
{
    std::call_once(flag, work);
}

bool isMainThread()
{
    return RunLoop::isMainThread();
}

void performOnMain(std::function<void()> work, bool waitUntilDone)
{
    // Without waiting, even the main thread posts, so the work runs on a later loop turn.
    if (isMainThread() && waitUntilDone) {
        work();
        return;
    }
    if (!waitUntilDone) {
        RunLoop::main().post(std::move(work));
        return;
    }
    // A loop reset drops the task unrun; the broken promise then ends the wait.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    RunLoop::main().post([work = std::move(work), done] {
        work();
        done->set_value();
    });
    try {
        finished.get();
    } catch (std::future_error const&) {
    }
}

void sleepFor(double seconds)
{
    if (seconds <= 0)
        return;
    auto clock = Clock::current();
    if (clock->isManual()) {
        // The cast relies on isManual being true only for a ManualClock.
        if (isMainThread())
            static_cast<ManualClock&>(*clock).advance(seconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

GlobalQueueMode globalQueueMode()
{
    auto& queue = globalQueue();
    std::lock_guard lock(queue.mutex);
    return queue.mode;
}

void setGlobalQueueMode(GlobalQueueMode mode)
{
    auto& queue = globalQueue();
    {
        std::lock_guard lock(queue.mutex);
        queue.mode = mode;
        if (queue.hasWork())
            queue.startPoolIfNeeded();
    }
    // Wakes every parked thread to check the new mode.
    queue.workAvailable.notify_all();
}

namespace {

std::size_t drainGlobalWork(bool newestFirst)
{
    auto& queue = globalQueue();
    std::size_t count = 0;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(queue.mutex);
            if (!queue.hasWork())
                return count;
            // Runs outside the lock, so work it dispatches is picked up by this same loop. Drained
            // work is not added to running, so unfinishedGlobalCount leaves it out.
            work = queue.take(newestFirst);
        }
        work();
        ++count;
    }
}

} // namespace

std::size_t drainGlobal()
{
    return drainGlobalWork(/*newestFirst=*/false);
}

std::size_t drainGlobalNewestFirst()
{
    return drainGlobalWork(/*newestFirst=*/true);
}

std::size_t pendingGlobalCount()
{
    auto& queue = globalQueue();
    std::lock_guard lock(queue.mutex);
    return queue.high.size() + queue.normal.size();
}

std::size_t unfinishedGlobalCount()
{
    auto& queue = globalQueue();
    std::lock_guard lock(queue.mutex);
    return queue.high.size() + queue.normal.size() + queue.running;
}

void resetGlobalForTesting(GlobalQueueMode mode)
{
    auto& queue = globalQueue();
    // Held work is moved out under the lock and destroyed after its release, since destroying a
    // task may run code that dispatches. Work already running on the pool finishes.
    std::deque<std::function<void()>> high;
    std::deque<std::function<void()>> normal;
    {
        std::lock_guard lock(queue.mutex);
        high.swap(queue.high);
        normal.swap(queue.normal);
        queue.mode = mode;
    }
    queue.workAvailable.notify_all();
}

} // namespace base
