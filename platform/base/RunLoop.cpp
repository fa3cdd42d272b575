/*
 * Keeps each loop's pending tasks in one map ordered by due time in clock microseconds and then by
 * posting sequence, with a second map from token to due time so a cancel can find its entry
 * without a scan. Posting inserts under the loop's mutex and bumps a wakeup counter that
 * waitForWork watches. runNext removes one task under the lock and runs it after the lock is
 * released, and every serving method repeats runNext. Due times ignore an AdjustableClock's
 * offset, and with a ManualClock installed the main loop moves the clock instead of waiting in
 * real time. Each loop registers in a process-wide list so wakeAll can reach loops on other
 * threads.
 */
#include "platform/base/RunLoop.h"

#include "platform/base/AdjustableClock.h"
#include "platform/base/Clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace base {

namespace {

// Set once, inside the initializer that first builds the main loop; isMainThread compares against
// it.
std::thread::id s_mainThread;
// Longer waits are treated as open-ended (and would overflow the steady clock's range).
constexpr double longestTimedWait = 1e7;

// Due times are on the clock, except that a date set by hand (an AdjustableClock's offset)
// doesn't move them: timers run on the time since start, as the phone's do.
std::int64_t nowMicroseconds()
{
    // realNow() is used rather than now(), so moving the displayed date by hand neither hastens
    // nor delays pending timers.
    auto clock = Clock::current();
    if (auto const* adjustable = dynamic_cast<AdjustableClock const*>(clock.get()))
        return Clock::toMicroseconds(adjustable->realNow());
    return Clock::toMicroseconds(clock->now());
}

// A date on the clock as a due time.
std::int64_t dueOfDate(double date)
{
    // Example: with an offset of 3600 s, a date equal to the displayed now plus 10 s becomes a due
    // time 10 s after realNow, which matches what nowMicroseconds measures.
    auto clock = Clock::current();
    if (auto const* adjustable = dynamic_cast<AdjustableClock const*>(clock.get()))
        return Clock::toMicroseconds(date - adjustable->offset());
    return Clock::toMicroseconds(date);
}

// Null unless the current clock reports itself manual; otherwise the same clock cast to
// ManualClock.
std::shared_ptr<ManualClock> installedManualClock()
{
    auto clock = Clock::current();
    if (!clock->isManual())
        return nullptr;
    return std::dynamic_pointer_cast<ManualClock>(clock);
}

} // namespace

// The shared state of one loop; its fields are read and written only with `mutex` held.
struct RunLoop::State {
    struct Item {
        Task task;
        void const* owner = nullptr;
    };
    // Due time in clock microseconds, then the posting sequence (which is also the token).
    using Key = std::pair<std::int64_t, std::uint64_t>;

    mutable std::mutex mutex;
    std::condition_variable wakeCondition;
    std::map<Key, Item> items;
    // Mirror of `items` keyed by token, so cancel can rebuild the full Key; every insert and
    // removal updates both maps together.
    std::unordered_map<Token, std::int64_t> dueOfToken;
    // Last token handed out; the pre-increment makes the first token 1, so 0 never names a task.
    std::uint64_t sequence = 0;
    // Snapshotted by waitForWork: any change means new work arrived or wake() was called.
    std::uint64_t wakeups = 0;
    bool quit = false;

    Token insert(std::int64_t due, Task task, void const* owner)
    {
        Token token;
        {
            std::lock_guard lock(mutex);
            token = ++sequence;
            items.emplace(Key { due, token }, Item { std::move(task), owner });
            dueOfToken.emplace(token, due);
            ++wakeups;
        }
        // Notified after the lock is released, so a woken thread doesn't block at once on the
        // mutex.
        wakeCondition.notify_all();
        return token;
    }

    // Empties the loop; the caller destroys the returned tasks after the lock is released.
    std::vector<Task> takeAll()
    {
        std::lock_guard lock(mutex);
        std::vector<Task> dropped;
        dropped.reserve(items.size());
        for (auto& [key, item] : items)
            dropped.push_back(std::move(item.task));
        items.clear();
        dueOfToken.clear();
        return dropped;
    }
};

namespace {
// Every loop alive, for wakeAll. Never destroyed: loops of threads may outlive static data.
std::mutex& loopsMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::vector<RunLoop*>& liveLoops()
{
    static auto* loops = new std::vector<RunLoop*>;
    return *loops;
}
} // namespace

RunLoop::RunLoop()
    : m_state(std::make_unique<State>())
{
    std::lock_guard lock(loopsMutex());
    liveLoops().push_back(this);
}

// Each pass of the loop below takes the tasks out under the lock, and the temporary vector
// destroys them outside it. Tasks posted by those destructors are dropped by the next pass, for at
// most 100 passes.
RunLoop::~RunLoop()
{
    {
        std::lock_guard lock(loopsMutex());
        // Unregistered first, under the same mutex that wakeAll holds, so wakeAll can't reach a
        // loop that is being torn down.
        std::erase(liveLoops(), this);
    }
    // Dropped tasks may release objects whose destructors still reach this loop.
    for (int pass = 0; pass < 100 && !m_state->takeAll().empty(); ++pass) { }
}

RunLoop& RunLoop::main()
{
    // Never destroyed: pool threads may still post while the program exits.
    static RunLoop* loop = [] {
        // Static initialization runs once even when several threads race, so the thread that
        // builds the loop is the thread recorded here.
        s_mainThread = std::this_thread::get_id();
        return new RunLoop;
    }();
    return *loop;
}

namespace {
// The main loop is made before main() runs, so the main thread is the program's first thread.
[[maybe_unused]] RunLoop& s_mainLoopAtStart = RunLoop::main();
} // namespace

bool RunLoop::isMainThread()
{
    // Forces the main loop to exist, so s_mainThread is set before the comparison.
    main();
    return std::this_thread::get_id() == s_mainThread;
}

RunLoop& RunLoop::current()
{
    if (isMainThread())
        return main();
    // Made on the thread's first call and destroyed at thread exit, together with whatever is
    // still pending on it.
    thread_local std::unique_ptr<RunLoop> loop = std::make_unique<RunLoop>();
    return *loop;
}

void RunLoop::post(Task task)
{
    // Due now, so it queues behind every entry with an earlier or equal due time; the sequence
    // orders tasks that share a due time.
    m_state->insert(nowMicroseconds(), std::move(task), nullptr);
}

RunLoop::Token RunLoop::postDelayed(double seconds, Task task, void const* owner)
{
    // Negative delays clamp to 0: postDelayed(-5, ...) is due now, like post().
    auto delay = std::max<std::int64_t>(Clock::toMicroseconds(seconds), 0);
    return m_state->insert(nowMicroseconds() + delay, std::move(task), owner);
}

RunLoop::Token RunLoop::postAt(double date, Task task, void const* owner)
{
    return m_state->insert(dueOfDate(date), std::move(task), owner);
}

bool RunLoop::cancel(Token token)
{
    // Declared outside the locked block, so the task is destroyed only after the lock is released.
    Task dropped;
    {
        std::lock_guard lock(m_state->mutex);
        auto found = m_state->dueOfToken.find(token);
        if (found == m_state->dueOfToken.end())
            return false;
        // Both maps are kept in step, so the token found above always has its entry here.
        auto item = m_state->items.find({ found->second, token });
        dropped = std::move(item->second.task);
        m_state->items.erase(item);
        m_state->dueOfToken.erase(found);
    }
    return true;
}

void RunLoop::cancelAll(void const* owner)
{
    // Tasks from post() carry a null owner, so returning early keeps cancelAll(nullptr) from
    // removing them.
    if (!owner)
        return;
    std::vector<Task> dropped;
    std::lock_guard lock(m_state->mutex);
    // The owner is not part of the key, so this is a linear scan of every pending task.
    for (auto it = m_state->items.begin(); it != m_state->items.end();) {
        if (it->second.owner != owner) {
            ++it;
            continue;
        }
        dropped.push_back(std::move(it->second.task));
        m_state->dueOfToken.erase(it->first.second);
        it = m_state->items.erase(it);
    }
    // `dropped` is declared before the lock, so it is destroyed after the lock is released.
}

// Walks from the earliest entry and skips due entries whose sequence is at or above sequenceLimit.
// Example: entries (100, 9) and (120, 4) with dueBy 150 and limit 8: (100, 9) is skipped and (120,
// 4) runs.
bool RunLoop::runNext(std::int64_t dueBy, std::uint64_t sequenceLimit, bool moveManualClock)
{
    Task task;
    std::int64_t due;
    {
        std::lock_guard lock(m_state->mutex);
        auto it = m_state->items.begin();
        while (it != m_state->items.end() && it->first.first <= dueBy && it->first.second >= sequenceLimit)
            ++it;
        // Either no entry is left or the first remaining one falls due after dueBy.
        if (it == m_state->items.end() || it->first.first > dueBy)
            return false;
        due = it->first.first;
        task = std::move(it->second.task);
        m_state->dueOfToken.erase(it->first.second);
        m_state->items.erase(it);
    }
    if (moveManualClock) {
        // The clock only moves forward, so running a task that is already late never rewinds it.
        if (auto clock = installedManualClock(); clock && Clock::toMicroseconds(clock->now()) < due)
            clock->setNow(Clock::fromMicroseconds(due));
    }
    task();
    return true;
}

std::uint64_t RunLoop::nextSequence() const
{
    std::lock_guard lock(m_state->mutex);
    // The token the next insert will receive; used as a pass limit, it leaves out anything posted
    // during the pass.
    return m_state->sequence + 1;
}

std::size_t RunLoop::runUntilIdle()
{
    std::size_t count = 0;
    // The time is read again before every task, so work that falls due or is posted while tasks
    // run is served in the same call.
    while (runNext(nowMicroseconds(), std::numeric_limits<std::uint64_t>::max(), false))
        ++count;
    return count;
}

std::size_t RunLoop::runDueUntil(double until)
{
    auto limit = Clock::toMicroseconds(until);
    std::size_t count = 0;
    // Passing true makes each task see the ManualClock set to its own due time.
    while (runNext(limit, std::numeric_limits<std::uint64_t>::max(), true))
        ++count;
    return count;
}

void RunLoop::waitForWork(double realSecondsLimit)
{
    using Steady = std::chrono::steady_clock;
    auto start = Steady::now();
    std::unique_lock lock(m_state->mutex);
    if (m_state->quit)
        return;
    auto wait = realSecondsLimit;
    if (!m_state->items.empty()) {
        // The time left until the earliest entry is due; a value of zero or less means work is
        // already due and the call returns without waiting.
        auto untilDue = Clock::fromMicroseconds(m_state->items.begin()->first.first - nowMicroseconds());
        if (untilDue <= 0)
            return;
        // A ManualClock never moves by itself: waiting for it would be waiting for a post.
        if (!Clock::current()->isManual())
            wait = std::min(wait, untilDue);
    }
    // The predicate turns true only when insert, wake() or quit() acts after this snapshot, which
    // also covers spurious wakeups.
    auto wakeups = m_state->wakeups;
    auto woken = [&] { return m_state->wakeups != wakeups || m_state->quit; };
    // Waits at or beyond longestTimedWait, including infinity from run(), block without a
    // deadline.
    if (wait >= longestTimedWait) {
        m_state->wakeCondition.wait(lock, woken);
        return;
    }
    // The deadline is measured from entry into the function; a negative limit becomes 0, so the
    // wait only checks the predicate.
    auto deadline = start + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(std::max(wait, 0.0)));
    m_state->wakeCondition.wait_until(lock, deadline, woken);
}

bool RunLoop::runUntil(std::function<bool()> const& done, double realSecondsLimit)
{
    using Steady = std::chrono::steady_clock;
    // Clamped to the range from 0 to longestTimedWait, so the steady-clock deadline stays
    // representable.
    auto limit = std::clamp(realSecondsLimit, 0.0, longestTimedWait);
    auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(limit));
    for (;;) {
        if (done())
            return true;
        if (runNext(nowMicroseconds(), std::numeric_limits<std::uint64_t>::max(), false))
            continue;
        auto left = std::chrono::duration<double>(deadline - Steady::now()).count();
        // Asked once more after the deadline, because the last task run may have satisfied it.
        if (left <= 0)
            return done();
        waitForWork(left);
    }
}

bool RunLoop::runOnce(double untilDate)
{
    bool ran = false;
    // Only work that exists when the pass starts, so a task that reposts itself cannot hold it.
    auto passLimit = nextSequence();
    while (runNext(nowMicroseconds(), passLimit, false))
        ran = true;
    if (ran)
        return true;

    auto manualClock = installedManualClock();
    // Only the main loop drives a ManualClock; any other loop that finds one installed returns
    // false.
    if (manualClock && this == &main()) {
        auto now = Clock::toMicroseconds(manualClock->now());
        auto until = Clock::toMicroseconds(untilDate);
        auto next = nextDueTime();
        // Example: clock at 100 s, next due 105 s, untilDate 200 s: the target is 105 s,
        // runDueUntil serves everything due by then, and the clock ends at 105 s.
        auto target = until;
        if (next)
            target = std::min(target, Clock::toMicroseconds(*next));
        else if (untilDate >= Clock::distantFuture)
            return false;
        // A target at or before now would neither run a task nor move the clock.
        if (target <= now)
            return false;
        ran = runDueUntil(Clock::fromMicroseconds(target)) > 0;
        // Also applies when no task ran, so the pass still advances time to the target.
        if (Clock::toMicroseconds(manualClock->now()) < target)
            manualClock->setNow(Clock::fromMicroseconds(target));
        return ran;
    }
    if (manualClock)
        return false;

    // Waits in real time for the distance between untilDate and the clock's now. A fresh pass
    // limit then serves the work that arrived, but not what that work posts.
    waitForWork(untilDate - Clock::current()->now());
    passLimit = nextSequence();
    while (runNext(nowMicroseconds(), passLimit, false))
        ran = true;
    return ran;
}

void RunLoop::run()
{
    for (;;) {
        {
            // Consumed here so the next run() starts clean; it is checked before every task, so a
            // quit() called from a task ends run() after that task.
            std::lock_guard lock(m_state->mutex);
            if (m_state->quit) {
                m_state->quit = false;
                return;
            }
        }
        if (runNext(nowMicroseconds(), std::numeric_limits<std::uint64_t>::max(), false))
            continue;
        // Infinity means no deadline: only a post, wake() or quit() resumes the loop.
        waitForWork(std::numeric_limits<double>::infinity());
    }
}

void RunLoop::quit()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->quit = true;
    }
    m_state->wakeCondition.notify_all();
}

void RunLoop::wake()
{
    {
        std::lock_guard lock(m_state->mutex);
        // Bumping the counter makes waitForWork's predicate true even though no work was added.
        ++m_state->wakeups;
    }
    m_state->wakeCondition.notify_all();
}

void RunLoop::wakeAll()
{
    std::lock_guard lock(loopsMutex());
    // loopsMutex is held throughout, so the destructor can't unregister a loop while it is being
    // woken.
    for (auto* loop : liveLoops())
        loop->wake();
}

std::size_t RunLoop::pendingCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->items.size();
}

std::optional<double> RunLoop::nextDueTime() const
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->items.empty())
        return std::nullopt;
    // A Key starts with the due time, so the map's first entry is the earliest due task.
    return Clock::fromMicroseconds(m_state->items.begin()->first.first);
}

void RunLoop::resetForTesting()
{
    // Destructors of dropped tasks may post again; those are dropped too.
    for (int pass = 0; pass < 100 && !m_state->takeAll().empty(); ++pass) { }
    // quit is cleared after the tasks are dropped.
    std::lock_guard lock(m_state->mutex);
    m_state->quit = false;
}

} // namespace base
