/*
 * Stands in for a transport in tests. It records each started request, answers it at once if a
 * scripted rule matches, and otherwise waits until the test responds to it or fails it, either by
 * id or oldest first. Delivery behaves like the real transport: the completion is posted to the
 * main run loop, a successful reply's cookies go to the cookie store, and a cancel or reset after
 * posting stops the delivery through the shared deliverable set. m_requests keeps every request
 * ever started, with answered and cancelled flags; m_completions keeps only the ones still
 * waiting.
 */
#include "platform/net/FakeTransport.h"

#include "platform/base/RunLoop.h"
#include "platform/net/CookieStore.h"
#include "platform/net/Url.h"

#include <algorithm>

namespace net {

std::string const& FakeTransport::Recorded::urlText() const
{
    // A static empty string lets a reference be returned when the request has no URL.
    static std::string const none;
    return request.url ? request.url->absoluteString() : none;
}

Transport::Id FakeTransport::start(TransportRequest const& request, Completion completion)
{
    Recorded recorded;
    // Pre-increment makes the first id 1.
    recorded.id = ++m_nextId;
    recorded.request = request;
    if (request.useCookies && request.url) {
        recorded.cookieHeader = CookieStore::headerFor(CookieStore::shared().cookiesFor(*request.url));
        // The header is added only when the store had cookies for this URL, and the recorded copy
        // lets tests inspect it.
        if (!recorded.cookieHeader.empty())
            setHeader(recorded.request.headers, "Cookie", recorded.cookieHeader);
    }
    m_requests.push_back(std::move(recorded));
    m_completions.emplace_back(m_nextId, std::move(completion));
    auto id = m_nextId;
    // The first matching rule wins, in the order the rules were added. The completion still runs
    // later from the run loop, so the caller gets the id first.
    for (auto const& script : m_scripts) {
        if (script.matches(request)) {
            deliver(id, script.answer);
            break;
        }
    }
    return id;
}

void FakeTransport::cancel(Id id)
{
    for (auto& recorded : m_requests) {
        // An answered request keeps its flags, but erasing it from the deliverable set below still
        // stops a delivery that is already posted.
        if (recorded.id == id && !recorded.answered)
            recorded.cancelled = true;
    }
    std::erase_if(m_completions, [id](auto const& entry) { return entry.first == id; });
    m_deliverable->erase(id);
}

std::vector<Transport::Id> FakeTransport::pending() const
{
    std::vector<Id> ids;
    for (auto const& recorded : m_requests) {
        // Ids are listed in start order, so respond() and fail() act on the oldest one still
        // waiting.
        if (!recorded.answered && !recorded.cancelled)
            ids.push_back(recorded.id);
    }
    return ids;
}

bool FakeTransport::respond(int status, std::string body, Headers headers)
{
    auto ids = pending();
    return !ids.empty() && respondTo(ids.front(), status, std::move(body), std::move(headers));
}

bool FakeTransport::respondTo(Id id, int status, std::string body, Headers headers)
{
    return deliver(id, Answer { status, std::move(body), std::move(headers), std::nullopt });
}

bool FakeTransport::fail(Failure failure)
{
    auto ids = pending();
    return !ids.empty() && failRequest(ids.front(), failure);
}

bool FakeTransport::failRequest(Id id, Failure failure)
{
    return deliver(id, Answer { 0, {}, {}, failure });
}

void FakeTransport::autoAnswer(std::function<bool(TransportRequest const&)> matches, Answer answer)
{
    m_scripts.push_back({ std::move(matches), std::move(answer) });
}

void FakeTransport::autoAnswer(std::string const& urlText, Answer answer)
{
    autoAnswer([urlText](TransportRequest const& request) {
        if (!request.url)
            return false;
        auto const& text = request.url->absoluteString();
        return text == urlText || (text.starts_with(urlText) && text[urlText.size()] == '?');
    },
        std::move(answer));
}

void FakeTransport::reset()
{
    m_requests.clear();
    m_completions.clear();
    m_scripts.clear();
    // Clearing the set also stops completions that are already posted.
    m_deliverable->clear();
}

bool FakeTransport::deliver(Id id, Answer answer)
{
    auto found = std::find_if(m_completions.begin(), m_completions.end(), [id](auto const& entry) { return entry.first == id; });
    auto recorded = std::find_if(m_requests.begin(), m_requests.end(), [id](auto const& entry) { return entry.id == id; });
    // Returns false for unknown ids, cancelled ids (their completion is gone) and ids already
    // answered.
    if (found == m_completions.end() || recorded == m_requests.end() || recorded->answered)
        return false;
    recorded->answered = true;
    auto completion = std::move(found->second);
    m_completions.erase(found);

    TransportReply reply;
    reply.finalUrl = recorded->urlText();
    if (answer.failure) {
        // Indexed by the failure's underlying value, so the order of this table must follow the
        // enumerators of Failure.
        static constexpr ErrorCode codes[] = { ErrorCode::TimedOut, ErrorCode::ConnectionFailure, ErrorCode::Cancelled };
        reply.error = Error::make(codes[static_cast<int>(*answer.failure)]);
    } else if (answer.body.size() > recorded->request.maxReplyBytes) {
        // As the real transport does with a reply past the request's limit.
        reply.error = Error::make(ErrorCode::ReplyTooLarge);
    } else {
        reply.status = answer.status;
        reply.headers = std::move(answer.headers);
        reply.body.assign(answer.body.begin(), answer.body.end());
    }
    auto url = recorded->request.url;
    bool useCookies = recorded->request.useCookies;
    // The id is inserted before posting; the posted task runs the completion only if the id is
    // still in the set.
    m_deliverable->insert(id);
    base::RunLoop::main().post([deliverable = m_deliverable, id, completion = std::move(completion), reply = std::move(reply), url, useCookies]() mutable {
        if (deliverable->erase(id) == 0)
            return;
        // Cookies are stored only for replies without an error, and before the completion runs, so
        // the completion already sees them.
        if (useCookies && url && !reply.error)
            CookieStore::shared().setFromRequestReply(*url, reply.headers);
        completion(std::move(reply));
    });
    return true;
}

} // namespace net
