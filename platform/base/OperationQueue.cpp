/*
 * Keeps queue state in a shared State. addOperation appends to waiting. startReady moves
 * operations from the front of waiting into running while fewer than maxConcurrent run, then
 * dispatches each one to the global queue outside the lock. When an operation's main returns,
 * finished drops it from running and starts the next waiting ones, so the queue refills itself.
 */
#include "platform/base/OperationQueue.h"

#include "platform/base/Dispatch.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

namespace base {

struct OperationQueue::State : std::enable_shared_from_this<State> {
    mutable std::mutex mutex;
    int maxConcurrent;
    std::deque<std::shared_ptr<Operation>> waiting;
    std::vector<std::shared_ptr<Operation>> running;

    // A limit of 0 or below becomes 1.
    explicit State(int max)
        : maxConcurrent(std::max(max, 1))
    {
    }

    void startReady()
    {
        std::vector<std::shared_ptr<Operation>> starting;
        {
            std::lock_guard lock(mutex);
            // Example: with limit 2 and three operations added, two move to running and are
            // dispatched. The third waits until finished removes one.
            while (!waiting.empty() && static_cast<int>(running.size()) < maxConcurrent) {
                running.push_back(waiting.front());
                starting.push_back(std::move(waiting.front()));
                waiting.pop_front();
            }
        }
        // The work holds the state, so a queue destroyed meanwhile does not cut it short.
        for (auto& operation : starting) {
            dispatchGlobal([state = shared_from_this(), operation] {
                operation->main();
                state->finished(operation);
            });
        }
    }

    void finished(std::shared_ptr<Operation> const& operation)
    {
        {
            std::lock_guard lock(mutex);
            // Removing it before startReady frees the slot that startReady then fills.
            std::erase(running, operation);
        }
        startReady();
    }
};

OperationQueue::OperationQueue(int maxConcurrent)
    : m_state(std::make_shared<State>(maxConcurrent))
{
}

OperationQueue::~OperationQueue() = default;

void OperationQueue::addOperation(std::shared_ptr<Operation> operation)
{
    if (!operation)
        return;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->waiting.push_back(std::move(operation));
    }
    m_state->startReady();
}

bool OperationQueue::contains(int flag) const
{
    auto hasFlag = [flag](auto const& operation) { return operation->flag() == flag; };
    std::lock_guard lock(m_state->mutex);
    // Checks both lists, so an operation is found from addOperation until its main returns.
    return std::ranges::any_of(m_state->waiting, hasFlag) || std::ranges::any_of(m_state->running, hasFlag);
}

std::size_t OperationQueue::operationCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->waiting.size() + m_state->running.size();
}

int OperationQueue::maxConcurrent() const
{
    return m_state->maxConcurrent;
}

} // namespace base
