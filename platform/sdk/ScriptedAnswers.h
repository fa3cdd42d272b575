#pragma once

#include "platform/base/RunLoop.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace sdk {

// Pairs the calls a library stand-in receives with the answers a test (or the program's
// console) scripts for them, first with first. Whichever comes second makes the pair, and the
// answer then reaches its call through the main run loop, never inside the call that asked.
// Main thread only.
template<typename Answer>
class ScriptedAnswers {
public:
    using Delivery = std::function<void(Answer const&)>;

    // A call waiting for its answer: `deliver` runs with it on the main loop.
    void arrive(Delivery deliver)
    {
        if (m_answers.empty()) {
            m_waiting.push_back(std::move(deliver));
            return;
        }
        post(std::move(deliver), std::move(m_answers.front()));
        m_answers.pop_front();
    }

    // The answer to the oldest waiting call, or to the next call when none waits.
    void script(Answer answer)
    {
        if (m_waiting.empty()) {
            m_answers.push_back(std::move(answer));
            return;
        }
        post(std::move(m_waiting.front()), std::move(answer));
        m_waiting.pop_front();
    }

    std::size_t waitingCount() const { return m_waiting.size(); }
    std::size_t scriptedCount() const { return m_answers.size(); }

    void clear()
    {
        m_waiting.clear();
        m_answers.clear();
    }

private:
    static void post(Delivery deliver, Answer answer)
    {
        base::RunLoop::main().post([deliver = std::move(deliver), answer = std::move(answer)] { deliver(answer); });
    }

    std::deque<Delivery> m_waiting;
    std::deque<Answer> m_answers;
};

// A URL another app reopens this one with, and the application that sends it.
struct IncomingReply {
    std::string url;
    std::string sourceApplication;
};

// Hands a reply to the application as an incoming URL (what the other app's return does).
void deliverIncomingReply(IncomingReply const& reply);

} // namespace sdk
