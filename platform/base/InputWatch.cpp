/*
 * A thread polls the descriptor and a stop pipe, posts onInput to the main run loop, then blocks
 * until that task clears `pending`. The destructor sets `stopping`, wakes both waits and joins the
 * thread.
 */
#include "platform/base/InputWatch.h"

#include "platform/base/RunLoop.h"

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace base {

struct InputWatch::State {
    int fd = -1;
    // Written to end the thread's poll().
    int stopPipe[2] = { -1, -1 };
    std::function<void()> onInput;
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    // The task for the last input was posted and hasn't run yet.
    bool pending = false;
    std::thread thread;

    void watch(std::shared_ptr<State> const& self)
    {
        for (;;) {
            pollfd entries[2] = { { fd, POLLIN, 0 }, { stopPipe[0], POLLIN, 0 } };
            // A failed poll, such as one interrupted by a signal, is simply retried.
            if (poll(entries, 2, -1) < 0)
                continue;
            std::unique_lock lock(mutex);
            if (stopping)
                return;
            // If nothing is ready on fd, the thread polls again.
            if (!(entries[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
                continue;
            pending = true;
            // The task holds the state weakly, so a task that runs after the state is gone does
            // nothing.
            RunLoop::main().post([weak = std::weak_ptr<State>(self)] {
                auto state = weak.lock();
                if (!state)
                    return;
                state->onInput();
                std::lock_guard relock(state->mutex);
                state->pending = false;
                state->changed.notify_all();
            });
            // Waiting here keeps fd from being polled again before onInput has read it. The wait
            // releases the mutex, so the task can take it.
            changed.wait(lock, [this] { return !pending || stopping; });
            if (stopping)
                return;
        }
    }
};

InputWatch::InputWatch(int fd, std::function<void()> onInput)
    : m_state(std::make_shared<State>())
{
    m_state->fd = fd;
    m_state->onInput = std::move(onInput);
    // If the pipe can't be made, no thread starts.
    if (pipe2(m_state->stopPipe, O_CLOEXEC) != 0)
        return;
    // The thread holds the state only through `this` while the object lives: the destructor joins it.
    m_state->thread = std::thread([state = m_state.get(), self = std::weak_ptr<State>(m_state)] { state->watch(self.lock()); });
}

InputWatch::~InputWatch()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->changed.notify_all();
    // The byte wakes a thread blocked in poll, which then sees `stopping` and returns.
    if (m_state->stopPipe[1] >= 0) {
        char byte = 0;
        [[maybe_unused]] auto written = write(m_state->stopPipe[1], &byte, 1);
    }
    if (m_state->thread.joinable())
        m_state->thread.join();
    for (int end : m_state->stopPipe) {
        if (end >= 0)
            close(end);
    }
}

} // namespace base
