#pragma once

#include <cstddef>
#include <functional>
#include <mutex>

namespace base {

// Work handed between threads. The main loop is the only way back to the main thread; the
// global queue is a small pool of threads in the program. Tests hold global work until
// drainGlobal() runs it on the test's thread (the fixture's mode), or run it inline.

using Mutex = std::mutex;
// For class-level locks that may be taken again on the same thread (singleton creation).
using RecursiveMutex = std::recursive_mutex;
using OnceFlag = std::once_flag;

enum class DispatchPriority {
    Default,
    High,
};
enum class GlobalQueueMode {
    Threads, // the program: a small pool of threads
    Queued, // tests: held until drainGlobal()
    Inline, // tests: run at once on the dispatching thread
};

// Posts to the main run loop; safe from any thread.
void dispatchMain(std::function<void()> work);
// Runs work on the global queue; high-priority work is taken before default work.
void dispatchGlobal(std::function<void()> work, DispatchPriority priority = DispatchPriority::Default);
void dispatchOnce(OnceFlag& flag, std::function<void()> const& work);

bool isMainThread();
// On the main thread with waitUntilDone, runs at once; otherwise posts to the main loop and,
// with waitUntilDone, blocks until the work ran (or was dropped by a loop reset).
void performOnMain(std::function<void()> work, bool waitUntilDone = false);

// Blocks the calling thread. With a ManualClock installed nothing sleeps: on the main thread
// the clock advances (running what falls due), elsewhere the call returns at once.
void sleepFor(double seconds);

GlobalQueueMode globalQueueMode();
void setGlobalQueueMode(GlobalQueueMode mode);
// Runs the held global work on the calling thread, high priority first, including work
// dispatched meanwhile; returns how many ran.
std::size_t drainGlobal();
// As drainGlobal, but the work dispatched last runs first, as the pool's threads may finish it:
// for tests of work that must not rely on the order it was dispatched in.
std::size_t drainGlobalNewestFirst();
std::size_t pendingGlobalCount();
// The global work not yet finished: held or queued, and what the pool's threads are running.
std::size_t unfinishedGlobalCount();
// Drops held global work and sets the mode.
void resetGlobalForTesting(GlobalQueueMode mode);

} // namespace base
