#pragma once

#include "platform/net/Transport.h"
#include "platform/net/TransportRequest.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace mirelle {

// Passes requests on to another transport and knows which are still out, so the console can
// wait for the network to go quiet. Main thread only, like every transport call.
class CountingTransport : public net::Transport {
public:
    explicit CountingTransport(std::shared_ptr<net::Transport> inner);

    Id start(net::TransportRequest const& request, Completion completion) override;
    void cancel(Id id) override;

    std::size_t inFlight() const { return m_inFlight->size(); }

    // While held, requests wait here (in flight all the same; a cancelled one is dropped) and go
    // out in their order on release(): the servers they go to are still starting.
    void hold();
    void release();

    // Offline: every request fails as with no connection (through the main loop, as a reply
    // would come), until set online again.
    void setOffline(bool offline) { m_offline = offline; }
    bool offline() const { return m_offline; }

private:
    struct Held {
        Id id;
        net::TransportRequest request;
        Completion completion;
    };
    void send(Id id, net::TransportRequest const& request, Completion completion);

    std::shared_ptr<net::Transport> m_inner;
    // Our id of each request in flight -> its id on the inner transport (0 while held).
    std::shared_ptr<std::unordered_map<Id, Id>> m_inFlight = std::make_shared<std::unordered_map<Id, Id>>();
    Id m_lastId = 0;
    bool m_holding = false;
    bool m_offline = false;
    std::vector<Held> m_held;
};

} // namespace mirelle
