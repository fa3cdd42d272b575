#include "platform/base/RunLoop.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace base {

namespace {

std::thread::id s_mainThread;
// Longer waits are treated as open-ended (and would overflow the steady clock's range).
constexpr double longestTimedWait = 1e7;

std::int64_t nowMicroseconds()
{
    return Clock::toMicroseconds(Clock::current()->now());
}

std::shared_ptr<ManualClock> installedManualClock()
{
    auto clock = Clock::current();
    if (!clock->isManual())
        return nullptr;
    return std::dynamic_pointer_cast<ManualClock>(clock);
}

} // namespace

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
    std::unordered_map<Token, std::int64_t> dueOfToken;
    std::uint64_t sequence = 0;
    std::uint64_t wakeups = 0;
    bool quit = false;

    // Descriptors watched for input. Once any is, waits go through poll() and every wake-up
    // also writes the eventfd `wakeFd`.
    struct Watch {
        int fd = -1;
        std::shared_ptr<Task> task;
        bool pending = false;
    };
    std::map<Token, Watch> watches;
    std::atomic<int> wakeFd { -1 };

    ~State()
    {
        if (wakeFd >= 0)
            close(wakeFd);
    }

    // Called after the lock is released; safe from any thread.
    void notify()
    {
        wakeCondition.notify_all();
        if (int fd = wakeFd.load(); fd >= 0) {
            std::uint64_t one = 1;
            [[maybe_unused]] auto written = write(fd, &one, sizeof(one));
        }
    }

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
        notify();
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

RunLoop::~RunLoop()
{
    {
        std::lock_guard lock(loopsMutex());
        std::erase(liveLoops(), this);
    }
    // Dropped tasks may release objects whose destructors still reach this loop.
    for (int pass = 0; pass < 100 && !m_state->takeAll().empty(); ++pass) { }
}

RunLoop& RunLoop::main()
{
    // Never destroyed: pool threads may still post while the program exits.
    static RunLoop* loop = [] {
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
    main();
    return std::this_thread::get_id() == s_mainThread;
}

RunLoop& RunLoop::current()
{
    if (isMainThread())
        return main();
    thread_local std::unique_ptr<RunLoop> loop = std::make_unique<RunLoop>();
    return *loop;
}

void RunLoop::post(Task task)
{
    m_state->insert(nowMicroseconds(), std::move(task), nullptr);
}

RunLoop::Token RunLoop::postDelayed(double seconds, Task task, void const* owner)
{
    auto delay = std::max<std::int64_t>(Clock::toMicroseconds(seconds), 0);
    return m_state->insert(nowMicroseconds() + delay, std::move(task), owner);
}

RunLoop::Token RunLoop::postAt(double date, Task task, void const* owner)
{
    return m_state->insert(Clock::toMicroseconds(date), std::move(task), owner);
}

bool RunLoop::cancel(Token token)
{
    Task dropped;
    {
        std::lock_guard lock(m_state->mutex);
        auto found = m_state->dueOfToken.find(token);
        if (found == m_state->dueOfToken.end())
            return false;
        auto item = m_state->items.find({ found->second, token });
        dropped = std::move(item->second.task);
        m_state->items.erase(item);
        m_state->dueOfToken.erase(found);
    }
    return true;
}

void RunLoop::cancelAll(void const* owner)
{
    if (!owner)
        return;
    std::vector<Task> dropped;
    std::lock_guard lock(m_state->mutex);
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

bool RunLoop::runNext(std::int64_t dueBy, std::uint64_t sequenceLimit, bool moveManualClock)
{
    Task task;
    std::int64_t due;
    {
        std::lock_guard lock(m_state->mutex);
        auto it = m_state->items.begin();
        while (it != m_state->items.end() && it->first.first <= dueBy && it->first.second >= sequenceLimit)
            ++it;
        if (it == m_state->items.end() || it->first.first > dueBy)
            return false;
        due = it->first.first;
        task = std::move(it->second.task);
        m_state->dueOfToken.erase(it->first.second);
        m_state->items.erase(it);
    }
    if (moveManualClock) {
        if (auto clock = installedManualClock(); clock && Clock::toMicroseconds(clock->now()) < due)
            clock->setNow(Clock::fromMicroseconds(due));
    }
    task();
    return true;
}

std::uint64_t RunLoop::nextSequence() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->sequence + 1;
}

std::size_t RunLoop::runUntilIdle()
{
    std::size_t count = 0;
    while (runNext(nowMicroseconds(), std::numeric_limits<std::uint64_t>::max(), false))
        ++count;
    return count;
}

std::size_t RunLoop::runDueUntil(double until)
{
    auto limit = Clock::toMicroseconds(until);
    std::size_t count = 0;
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
        auto untilDue = Clock::fromMicroseconds(m_state->items.begin()->first.first - nowMicroseconds());
        if (untilDue <= 0)
            return;
        // A ManualClock never moves by itself: waiting for it would be waiting for a post.
        if (!Clock::current()->isManual())
            wait = std::min(wait, untilDue);
    }
    if (!m_state->watches.empty()) {
        lock.unlock();
        waitForInput(wait);
        return;
    }
    auto wakeups = m_state->wakeups;
    auto woken = [&] { return m_state->wakeups != wakeups || m_state->quit; };
    if (wait >= longestTimedWait) {
        m_state->wakeCondition.wait(lock, woken);
        return;
    }
    auto deadline = start + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(std::max(wait, 0.0)));
    m_state->wakeCondition.wait_until(lock, deadline, woken);
}

void RunLoop::waitForInput(double seconds)
{
    std::vector<pollfd> entries;
    std::vector<Token> tokens;
    {
        // A wake-up after the caller's check and before poll() is still in the eventfd.
        std::lock_guard lock(m_state->mutex);
        entries.push_back({ m_state->wakeFd.load(), POLLIN, 0 });
        for (auto const& [token, watch] : m_state->watches) {
            if (watch.pending)
                continue;
            entries.push_back({ watch.fd, POLLIN, 0 });
            tokens.push_back(token);
        }
    }
    int timeout = seconds >= longestTimedWait ? -1 : static_cast<int>(std::ceil(std::max(seconds, 0.0) * 1000));
    int ready = poll(entries.data(), entries.size(), timeout);
    if (ready <= 0)
        return;
    if (entries[0].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] auto read = ::read(entries[0].fd, &count, sizeof(count));
    }
    for (std::size_t index = 1; index < entries.size(); ++index) {
        if (!(entries[index].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
            continue;
        auto token = tokens[index - 1];
        {
            std::lock_guard relock(m_state->mutex);
            auto found = m_state->watches.find(token);
            if (found == m_state->watches.end())
                continue;
            found->second.pending = true;
        }
        post([this, token] {
            std::shared_ptr<Task> task;
            {
                std::lock_guard relock(m_state->mutex);
                auto found = m_state->watches.find(token);
                if (found == m_state->watches.end())
                    return;
                found->second.pending = false;
                task = found->second.task;
            }
            (*task)();
        });
    }
}

RunLoop::Token RunLoop::watchReadable(int fd, Task task)
{
    Token token;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->wakeFd < 0)
            m_state->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        token = ++m_state->sequence;
        m_state->watches.emplace(token, State::Watch { fd, std::make_shared<Task>(std::move(task)) });
        ++m_state->wakeups;
    }
    m_state->notify();
    return token;
}

bool RunLoop::unwatch(Token token)
{
    std::shared_ptr<Task> dropped;
    {
        std::lock_guard lock(m_state->mutex);
        auto found = m_state->watches.find(token);
        if (found == m_state->watches.end())
            return false;
        dropped = std::move(found->second.task);
        m_state->watches.erase(found);
    }
    m_state->notify();
    return true;
}

bool RunLoop::runUntil(std::function<bool()> const& done, double realSecondsLimit)
{
    using Steady = std::chrono::steady_clock;
    auto limit = std::clamp(realSecondsLimit, 0.0, longestTimedWait);
    auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(limit));
    for (;;) {
        if (done())
            return true;
        if (runNext(nowMicroseconds(), std::numeric_limits<std::uint64_t>::max(), false))
            continue;
        auto left = std::chrono::duration<double>(deadline - Steady::now()).count();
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
    if (manualClock && this == &main()) {
        auto now = Clock::toMicroseconds(manualClock->now());
        auto until = Clock::toMicroseconds(untilDate);
        auto next = nextDueTime();
        auto target = until;
        if (next)
            target = std::min(target, Clock::toMicroseconds(*next));
        else if (untilDate >= Clock::distantFuture)
            return false;
        if (target <= now)
            return false;
        ran = runDueUntil(Clock::fromMicroseconds(target)) > 0;
        if (Clock::toMicroseconds(manualClock->now()) < target)
            manualClock->setNow(Clock::fromMicroseconds(target));
        return ran;
    }
    if (manualClock)
        return false;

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
            std::lock_guard lock(m_state->mutex);
            if (m_state->quit) {
                m_state->quit = false;
                return;
            }
        }
        if (runNext(nowMicroseconds(), std::numeric_limits<std::uint64_t>::max(), false))
            continue;
        waitForWork(std::numeric_limits<double>::infinity());
    }
}

void RunLoop::quit()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->quit = true;
    }
    m_state->notify();
}

void RunLoop::wake()
{
    {
        std::lock_guard lock(m_state->mutex);
        ++m_state->wakeups;
    }
    m_state->notify();
}

void RunLoop::wakeAll()
{
    std::lock_guard lock(loopsMutex());
    for (auto* loop : liveLoops())
        loop->wake();
}

void RunLoop::shiftAllDueTimes(double seconds)
{
    auto shift = Clock::toMicroseconds(seconds);
    {
        std::lock_guard loopsLock(loopsMutex());
        for (auto* loop : liveLoops()) {
            auto& state = *loop->m_state;
            std::lock_guard lock(state.mutex);
            std::map<State::Key, State::Item> shifted;
            for (auto& [key, item] : state.items)
                shifted.emplace(State::Key { key.first + shift, key.second }, std::move(item));
            state.items.swap(shifted);
            for (auto& [token, due] : state.dueOfToken)
                due += shift;
        }
    }
    wakeAll();
}

std::size_t RunLoop::pendingCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->items.size();
}

bool RunLoop::hasPending(void const* owner) const
{
    std::lock_guard lock(m_state->mutex);
    return std::any_of(m_state->items.begin(), m_state->items.end(), [owner](auto const& entry) { return entry.second.owner == owner; });
}

std::optional<double> RunLoop::nextDueTime() const
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->items.empty())
        return std::nullopt;
    return Clock::fromMicroseconds(m_state->items.begin()->first.first);
}

void RunLoop::resetForTesting()
{
    // Destructors of dropped tasks may post again; those are dropped too.
    for (int pass = 0; pass < 100 && !m_state->takeAll().empty(); ++pass) { }
    std::lock_guard lock(m_state->mutex);
    m_state->quit = false;
}

} // namespace base
