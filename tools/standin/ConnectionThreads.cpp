/*
 * Runs server jobs on threads it starts as they are needed, under one mutex. enqueue queues a job
 * and starts a thread when waiting jobs outnumber idle threads and the limit allows, else wakes
 * one idle thread. Each thread counts itself idle while it waits and runs jobs outside the lock;
 * shutdown sets the stop flag and joins them all.
 */
#include "tools/standin/ConnectionThreads.h"

#include <algorithm>

namespace standin {

// A limit of 0 is raised to 1, so a queued job always has a thread to run it.
ConnectionThreads::ConnectionThreads(std::size_t limit)
    : m_limit(std::max<std::size_t>(limit, 1))
{
}

void ConnectionThreads::enqueue(std::function<void()> job)
{
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    // Each waiting job needs an idle thread of its own.
    if (m_jobs.size() > m_idle && m_threads.size() < m_limit)
        m_threads.emplace_back([this] { work(); });
    else
        m_ready.notify_one();
}

void ConnectionThreads::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_ready.notify_all();
    for (auto& thread : m_threads)
        thread.join();
    m_threads.clear();
}

std::size_t ConnectionThreads::threadCount()
{
    std::lock_guard lock(m_mutex);
    return m_threads.size();
}

void ConnectionThreads::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_ready.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
        --m_idle;
        // Once stopping, a thread still takes each queued job; it returns only when the queue is
        // empty.
        if (m_jobs.empty())
            return;
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace standin
