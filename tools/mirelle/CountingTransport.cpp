#include "tools/mirelle/CountingTransport.h"

namespace mirelle {

CountingTransport::CountingTransport(std::shared_ptr<net::Transport> inner)
    : m_inner(std::move(inner))
{
}

net::Transport::Id CountingTransport::start(net::TransportRequest const& request, Completion completion)
{
    // The id is known only once start() returns; a completion can't run before then (it comes
    // through the main run loop).
    auto id = std::make_shared<Id>(0);
    auto inFlight = m_inFlight;
    *id = m_inner->start(request, [inFlight, id, completion = std::move(completion)](net::TransportReply reply) {
        inFlight->erase(*id);
        completion(std::move(reply));
    });
    m_inFlight->insert(*id);
    return *id;
}

void CountingTransport::cancel(Id id)
{
    m_inFlight->erase(id);
    m_inner->cancel(id);
}

} // namespace mirelle
