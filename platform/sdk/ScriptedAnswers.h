#pragma once

#include "platform/base/RunLoop.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

// Numbers the calls that wait for an answer, at every library stand-in, in the order they
// arrive: of two calls waiting at two libraries, the one with the higher number came last.
std::uint64_t nextArrival();

// Pairs the calls a library stand-in receives with the answers a test (or the program's
// console) scripts for them, first with first. Whichever comes second makes the pair, and the
// answer then reaches its call through the main run loop, never inside the call that asked.
// Main thread only.
template<typename Answer>
class ScriptedAnswers {
public:
    using Delivery = std::function<void(Answer const&)>;

    // A call waiting for its answer: `deliver` runs with it on the main loop. Answers its
    // arrival number (see nextArrival) when it waits, 0 when an answer was there for it.
    std::uint64_t arrive(Delivery deliver)
    {
        if (m_answers.empty()) {
            auto const arrival = nextArrival();
            m_waiting.push_back({ std::move(deliver), arrival });
            return arrival;
        }
        post(std::move(deliver), std::move(m_answers.front()));
        m_answers.pop_front();
        return 0;
    }

    // The answer to the oldest waiting call, or to the next call when none waits.
    void script(Answer answer)
    {
        if (m_waiting.empty()) {
            m_answers.push_back(std::move(answer));
            return;
        }
        post(std::move(m_waiting.front().deliver), std::move(answer));
        m_waiting.pop_front();
    }

    // The answer to the waiting call that arrived as `arrival`; false when no call waits so.
    bool scriptFor(std::uint64_t arrival, Answer answer)
    {
        auto call = std::find_if(m_waiting.begin(), m_waiting.end(), [arrival](Waiting const& waiting) { return waiting.arrival == arrival; });
        if (call == m_waiting.end())
            return false;
        post(std::move(call->deliver), std::move(answer));
        m_waiting.erase(call);
        return true;
    }

    std::size_t waitingCount() const { return m_waiting.size(); }
    // The arrival numbers of the waiting calls, oldest first.
    std::vector<std::uint64_t> waitingArrivals() const
    {
        std::vector<std::uint64_t> arrivals;
        for (auto const& waiting : m_waiting)
            arrivals.push_back(waiting.arrival);
        return arrivals;
    }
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

    struct Waiting {
        Delivery deliver;
        std::uint64_t arrival = 0;
    };
    std::deque<Waiting> m_waiting;
    std::deque<Answer> m_answers;
};

// A URL another app reopens this one with, and the application that sends it.
struct IncomingReply {
    std::string url;
    std::string sourceApplication;
};

// Hands a reply to the application as an incoming URL, as the other app's return does: the app
// comes back to the front with it (ui::Application::returnFromOtherApp).
void deliverIncomingReply(IncomingReply const& reply);

} // namespace sdk
