#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

namespace base {

// A thread's loop of work: tasks posted from any thread and delayed tasks due on the Clock.
// Order: by due time, then first posted first. The main loop runs views, controllers, models
// and the app state; other threads reach it only through post().
class RunLoop {
public:
    using Task = std::function<void()>;
    using Token = std::uint64_t;

    RunLoop();
    ~RunLoop();

    // The main thread's loop; the thread that first asks for it is the main thread.
    static RunLoop& main();
    static bool isMainThread();

    // Thread-safe. Runs on this loop after the work already due.
    void post(Task task);
    // Runs `seconds` from now on the clock. `owner` groups tasks for cancelAll.
    Token postDelayed(double seconds, Task task, void const* owner = nullptr);
    bool cancel(Token token);
    void cancelAll(void const* owner);

    // Runs everything due now, including work posted meanwhile; returns how many ran.
    std::size_t runUntilIdle();
    // Runs due work up to the clock time `until` (used by ManualClock::advance).
    void runDueUntil(double until);
    // Program and integration tests: serves the loop until `done` answers true or the real-time
    // limit passes; returns done's last answer.
    bool runUntil(std::function<bool()> done, double realSecondsLimit);
    // One pass that serves what is due, waiting up to the clock date `untilDate` for work.
    void runOnce(double untilDate);
    // Serves the loop until quit() (the program's main loop).
    void run();
    void quit();
    // Wakes a waiting loop (after a clock change or new work).
    void wake();

    std::size_t pendingCount() const;
    std::optional<double> nextDueTime() const;
    void resetForTesting();

private:
    struct Item {
        Task task;
        void const* owner;
    };
    using Key = std::tuple<double, std::uint64_t>; // due time, sequence
    bool takeDue(double now, Task& task);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<Key, Item> m_items;
    std::map<Token, Key> m_tokens;
    std::uint64_t m_sequence = 0;
    bool m_quit = false;
};

} // namespace base
