#pragma once

#include "platform/base/Object.h"

#include <cstddef>
#include <memory>

namespace base {

// A unit of background work for an OperationQueue. The flag tells operations of one queue apart
// (which task it is); main() is the work, run on a global-queue thread.
class Operation : public Object {
    BASE_CLASS(Operation)
public:
    explicit Operation(int flag = 0)
        : m_flag(flag)
    {
    }
    int flag() const { return m_flag; }
    void setFlag(int flag) { m_flag = flag; }
    virtual void main() = 0;

private:
    int m_flag;
};

// Runs operations in the order added, at most maxConcurrent at a time, on the global queue: a
// thread pool in the program, drained by hand (drainGlobal) in tests. An operation stays in the
// queue until its main() returns. Thread-safe; the queue may be destroyed while operations run.
class OperationQueue {
public:
    explicit OperationQueue(int maxConcurrent = 1);
    ~OperationQueue();
    OperationQueue(OperationQueue const&) = delete;
    OperationQueue& operator=(OperationQueue const&) = delete;

    // A null operation is ignored.
    void addOperation(std::shared_ptr<Operation> operation);
    // True while an operation with this flag waits or runs.
    bool contains(int flag) const;
    // Waiting and running operations.
    std::size_t operationCount() const;
    int maxConcurrent() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace base
