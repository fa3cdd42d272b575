#pragma once

#include "platform/net/Transport.h"

#include <memory>
#include <unordered_set>

namespace mirelle {

// Passes requests on to another transport and knows which are still out, so the console can
// wait for the network to go quiet. Main thread only, like every transport call.
class CountingTransport : public net::Transport {
public:
    explicit CountingTransport(std::shared_ptr<net::Transport> inner);

    Id start(net::TransportRequest const& request, Completion completion) override;
    void cancel(Id id) override;

    std::size_t inFlight() const { return m_inFlight->size(); }

private:
    std::shared_ptr<net::Transport> m_inner;
    std::shared_ptr<std::unordered_set<Id>> m_inFlight = std::make_shared<std::unordered_set<Id>>();
};

} // namespace mirelle
