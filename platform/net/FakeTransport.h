#pragma once

#include "platform/net/Transport.h"
#include "platform/net/TransportRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace net {

// The transport of unit tests. It records every request exactly as it would have gone out
// (with the Cookie header taken from the store) and answers only when the test says so, or
// from answers scripted by URL. Answers reach the request through the main run loop, so a test
// runs the loop (or advances the ManualClock) to see them; Set-Cookie of an answer reaches the
// cookie store just before the request hears of it. Main thread only.
class FakeTransport final : public Transport {
public:
    enum class Failure {
        Timeout,
        NoConnection,
        Cancelled,
    };

    struct Answer {
        int status = 200;
        std::string body;
        Headers headers;
        std::optional<Failure> failure;
    };

    struct Recorded {
        Id id = 0;
        TransportRequest request;
        // The Cookie header sent ("" when none).
        std::string cookieHeader;
        bool answered = false;
        bool cancelled = false;

        std::string const& urlText() const;
        std::string const* header(std::string_view name) const { return findHeader(request.headers, name); }
        std::string bodyText() const { return std::string(request.body.begin(), request.body.end()); }
    };

    Id start(TransportRequest const& request, Completion completion) override;
    void cancel(Id id) override;

    std::vector<Recorded> const& requests() const { return m_requests; }
    Recorded const& last() const { return m_requests.back(); }
    // Requests neither answered nor cancelled, oldest first.
    std::vector<Id> pending() const;

    // Answer the oldest pending request (or the one with `id`). False when there is none.
    bool respond(int status, std::string body = {}, Headers headers = {});
    bool respondTo(Id id, int status, std::string body = {}, Headers headers = {});
    bool fail(Failure failure);
    bool failRequest(Id id, Failure failure);

    // Answers every later request for which `matches` is true, as soon as it starts. The first
    // matching script wins.
    void autoAnswer(std::function<bool(TransportRequest const&)> matches, Answer answer);
    // Matches a URL text exactly, or with any query after it.
    void autoAnswer(std::string const& urlText, Answer answer);

    void reset();

private:
    struct Script {
        std::function<bool(TransportRequest const&)> matches;
        Answer answer;
    };

    bool deliver(Id id, Answer answer);

    std::vector<Recorded> m_requests;
    std::vector<std::pair<Id, Completion>> m_completions;
    std::vector<Script> m_scripts;
    // Answers already posted whose request may still hear them (not cancelled since).
    std::shared_ptr<std::unordered_set<Id>> m_deliverable = std::make_shared<std::unordered_set<Id>>();
    Id m_nextId = 0;
};

} // namespace net
