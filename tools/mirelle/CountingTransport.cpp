#include "tools/mirelle/CountingTransport.h"

#include "platform/base/RunLoop.h"

#include <algorithm>
#include <utility>

namespace mirelle {

namespace {

// What a request gets when the phone has no network: no reply, a failed connection.
net::TransportReply noConnection()
{
    net::TransportReply reply;
    reply.error = net::Error::make(net::ErrorCode::ConnectionFailure, "offline");
    return reply;
}

} // namespace

CountingTransport::CountingTransport(std::shared_ptr<net::Transport> inner)
    : m_inner(std::move(inner))
{
}

net::Transport::Id CountingTransport::start(net::TransportRequest const& request, Completion completion)
{
    auto id = ++m_lastId;
    (*m_inFlight)[id] = { 0, request.method, request.url, std::chrono::steady_clock::now(), true, m_offline, std::move(completion) };
    if (m_offline)
        failLater(id);
    else if (m_holding)
        m_held.push_back({ id, request });
    else
        send(id, request);
    return id;
}

void CountingTransport::send(Id id, net::TransportRequest const& request)
{
    // A completion can't run before the inner start() returns: it comes through the main run loop.
    auto innerId = m_inner->start(request, [inFlight = m_inFlight, id](net::TransportReply reply) { finish(*inFlight, id, std::move(reply)); });
    if (auto entry = m_inFlight->find(id); entry != m_inFlight->end())
        entry->second.innerId = innerId;
}

void CountingTransport::finish(std::map<Id, Entry>& inFlight, Id id, net::TransportReply reply)
{
    // Cancelled meanwhile, or already failed by going offline: nothing to say.
    auto entry = inFlight.find(id);
    if (entry == inFlight.end())
        return;
    // Out of the list before the completion runs, which may start or cancel others.
    auto completion = std::move(entry->second.completion);
    inFlight.erase(entry);
    completion(std::move(reply));
}

void CountingTransport::failLater(Id id)
{
    base::RunLoop::main().post([inFlight = m_inFlight, id] { finish(*inFlight, id, noConnection()); });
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
    else if (innerId != 0)
        m_inner->cancel(innerId);
}

void CountingTransport::setOffline(bool offline)
{
    m_offline = offline;
    if (!offline)
        return;
    // The connections of the requests out go down with the network: each is dropped where it is
    // (its server hears the connection end) and fails as a request made offline does.
    m_held.clear();
    for (auto& [id, entry] : *m_inFlight) {
        if (entry.innerId != 0)
            m_inner->cancel(std::exchange(entry.innerId, 0));
        if (!entry.failing) {
            entry.failing = true;
            failLater(id);
        }
    }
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
    for (auto const& request : held)
        send(request.id, request.request);
}

} // namespace mirelle
