#include "tools/mirelle/CountingTransport.h"

#include "platform/base/RunLoop.h"

#include <algorithm>
#include <utility>

namespace mirelle {

CountingTransport::CountingTransport(std::shared_ptr<net::Transport> inner)
    : m_inner(std::move(inner))
{
}

net::Transport::Id CountingTransport::start(net::TransportRequest const& request, Completion completion)
{
    auto id = ++m_lastId;
    (*m_inFlight)[id] = { 0, request.method, request.url, std::chrono::steady_clock::now() };
    if (m_offline) {
        base::RunLoop::main().post([inFlight = m_inFlight, id, completion = std::move(completion)] {
            // Cancelled meanwhile: nothing to say.
            if (!inFlight->erase(id))
                return;
            net::TransportReply reply;
            reply.error = net::Error::make(net::ErrorCode::ConnectionFailure, "offline");
            completion(std::move(reply));
        });
        return id;
    }
    if (m_holding)
        m_held.push_back({ id, request, std::move(completion) });
    else
        send(id, request, std::move(completion));
    return id;
}

void CountingTransport::send(Id id, net::TransportRequest const& request, Completion completion)
{
    // A completion can't run before the inner start() returns: it comes through the main run loop.
    auto innerId = m_inner->start(request, [inFlight = m_inFlight, id, completion = std::move(completion)](net::TransportReply reply) {
        inFlight->erase(id);
        completion(std::move(reply));
    });
    if (auto entry = m_inFlight->find(id); entry != m_inFlight->end())
        entry->second.innerId = innerId;
}

void CountingTransport::cancel(Id id)
{
    auto entry = m_inFlight->find(id);
    if (entry == m_inFlight->end())
        return;
    auto innerId = entry->second.innerId;
    m_inFlight->erase(entry);
    auto held = std::find_if(m_held.begin(), m_held.end(), [id](Held const& request) { return request.id == id; });
    if (held != m_held.end())
        m_held.erase(held);
    else
        m_inner->cancel(innerId);
}

std::size_t CountingTransport::awaited() const
{
    return static_cast<std::size_t>(std::count_if(m_inFlight->begin(), m_inFlight->end(), [](auto const& entry) { return entry.second.awaited; }));
}

void CountingTransport::stopAwaiting()
{
    for (auto& [id, entry] : *m_inFlight)
        entry.awaited = false;
}

std::vector<CountingTransport::Flight> CountingTransport::flights() const
{
    auto const now = std::chrono::steady_clock::now();
    std::vector<Flight> flights;
    for (auto const& [id, entry] : *m_inFlight)
        flights.push_back({ entry.method, entry.url, std::chrono::duration<double>(now - entry.started).count() });
    return flights;
}

void CountingTransport::hold()
{
    m_holding = true;
}

void CountingTransport::release()
{
    m_holding = false;
    // A completion never runs inside send(), so nothing can add to or cancel from the list meanwhile.
    auto held = std::exchange(m_held, {});
    for (auto& request : held)
        send(request.id, request.request, std::move(request.completion));
}

} // namespace mirelle
