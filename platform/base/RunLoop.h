#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace base {

// A thread's loop of work: tasks posted from any thread and delayed tasks due on the Clock.
// Order: by due time, then first posted first; post() is due "now", so it runs after work that
// is already due. The main loop runs views, controllers, models and the app state; other
// threads reach it only through post(). Tasks run without any lock held, so a task may post,
// cancel, spin the loop again or advance a ManualClock. A task that is dropped (cancelled or
// reset) is destroyed outside the loop's lock too, so destructors may post or cancel.
class RunLoop {
public:
    using Task = std::function<void()>;
    // Identifies a delayed task for cancel(); 0 is never a valid token.
    using Token = std::uint64_t;

    RunLoop();
    ~RunLoop();
    RunLoop(RunLoop const&) = delete;
    RunLoop& operator=(RunLoop const&) = delete;

    // The main thread's loop. The main thread is the one that starts the program.
    static RunLoop& main();
    static bool isMainThread();
    // The calling thread's loop: main() on the main thread, else one made for the thread and
    // destroyed with it (work posted to it after the thread ended is lost).
    static RunLoop& current();

    // Thread-safe. Runs on this loop after the work already due.
    void post(Task task);
    // Runs `seconds` from now on the clock. `owner` groups tasks for cancelAll. Thread-safe.
    Token postDelayed(double seconds, Task task, void const* owner = nullptr);
    // Runs at the clock date `date` (seconds since 1970); a date in the past is due at once.
    Token postAt(double date, Task task, void const* owner = nullptr);
    // False when the task already ran, was cancelled or never existed.
    bool cancel(Token token);
    // Cancels the owner's pending delayed tasks; a null owner cancels nothing.
    void cancelAll(void const* owner);

    // Runs everything due now, including work posted meanwhile; returns how many ran.
    std::size_t runUntilIdle();
    // Runs work due up to the clock date `until`, in due order. With a ManualClock installed the
    // clock is set to each task's due time before the task runs (ManualClock::advance uses this).
    std::size_t runDueUntil(double until);
    // Program and integration tests: serves the loop until `done` answers true or the real-time
    // limit passes; returns done's last answer. With a ManualClock, delayed work falls due only
    // as the clock is moved; work posted from other threads wakes the wait.
    bool runUntil(std::function<bool()> const& done, double realSecondsLimit);
    // One pass for code that spins the loop while polling a flag: serves what is due; when
    // nothing was, waits for work up to the clock date `untilDate` and serves it. With a
    // ManualClock on the main loop the wait moves the clock instead (never to distantFuture).
    // Returns whether any task ran.
    bool runOnce(double untilDate);
    // Serves the loop until quit() (the program's main loop).
    void run();
    // Thread-safe; makes the current or next run() return.
    void quit();
    // Wakes a waiting loop (after a clock change or new work).
    void wake();
    // Wakes every loop of the process, so loops of other threads see a ManualClock's move.
    static void wakeAll();

    std::size_t pendingCount() const;
    std::optional<double> nextDueTime() const;
    // Drops every pending task and a pending quit.
    void resetForTesting();

private:
    struct State;
    // Runs the first task due by `dueBy` (clock microseconds) and posted before `sequenceLimit`.
    bool runNext(std::int64_t dueBy, std::uint64_t sequenceLimit, bool moveManualClock);
    std::uint64_t nextSequence() const;
    // Waits until work is due, wake() or quit() is called, or the real-time limit passes.
    void waitForWork(double realSecondsLimit);

    std::unique_ptr<State> m_state;
};

} // namespace base
