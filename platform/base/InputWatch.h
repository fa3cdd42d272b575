#pragma once

#include <functional>
#include <memory>

namespace base {

// Runs a task on the main run loop whenever a file descriptor has input to read (or has reached
// its end): a thread of its own waits in poll() on it, posts the task, and waits again only
// once the task has run, so one input is never reported twice and the loop itself just waits
// for work. The task reads what it wants. Ends (and joins its thread) when destroyed; the
// descriptor stays the caller's. Made and destroyed on the main thread.
class InputWatch {
public:
    InputWatch(int fd, std::function<void()> onInput);
    ~InputWatch();
    InputWatch(InputWatch const&) = delete;
    InputWatch& operator=(InputWatch const&) = delete;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace base
