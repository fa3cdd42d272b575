#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <thread>
#include <vector>

namespace standin {

// A server's worker threads, started as connections come. A connection holds its thread while
// the client keeps it alive, so the threads grow to the connections open at once (up to `limit`;
// more wait for one to end) and stay for the next ones.
class ConnectionThreads : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(std::size_t limit);

    void enqueue(std::function<void()> job) override;
    // Once the server has stopped accepting: the queued and running jobs end, then the threads.
    void shutdown() override;

    std::size_t threadCount();

private:
    void work();

    std::size_t const m_limit;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    std::size_t m_idle = 0;
    bool m_stopping = false;
};

} // namespace standin
