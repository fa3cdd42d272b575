#pragma once

#include "platform/net/Transport.h"
#include "platform/net/TransportRequest.h"

#include <chrono>
#include <map>
#include <memory>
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
    // The requests in flight that the console still waits for: those not in flight when it
    // last stopped waiting (a slow server's reply is not waited for again by every command).
    std::size_t awaited() const;
    void stopAwaiting();

    struct Flight {
        std::string method;
        std::shared_ptr<net::Url> url;
        // Real seconds since it started.
        double seconds = 0;
    };
    // The requests in flight, in the order they started.
    std::vector<Flight> flights() const;

    // While held, requests wait here (in flight all the same; a cancelled one is dropped) and go
    // out in their order on release(): the servers they go to are still starting.
    void hold();
    void release();

    // Offline: every request fails as with no connection (through the main loop, as a reply
    // would come), until set online again. Going offline drops the requests already out (held
    // or on the inner transport, whose connections close) and fails them the same way.
    void setOffline(bool offline);
    bool offline() const { return m_offline; }

private:
    struct Held {
        Id id;
        net::TransportRequest request;
    };
    struct Entry {
        // Its id on the inner transport (0 while held, or once dropped there).
        Id innerId = 0;
        std::string method;
        std::shared_ptr<net::Url> url;
        std::chrono::steady_clock::time_point started;
        bool awaited = true;
        // Its failure as with no connection is on its way through the main loop.
        bool failing = false;
        Completion completion;
    };
    void send(Id id, net::TransportRequest const& request);
    // Hands the request's completion its reply, unless it was cancelled or has had one.
    static void finish(std::map<Id, Entry>& inFlight, Id id, net::TransportReply reply);
    // Fails the request as with no connection, from the main loop.
    void failLater(Id id);

    std::shared_ptr<net::Transport> m_inner;
    // Our id of each request in flight -> what it is.
    std::shared_ptr<std::map<Id, Entry>> m_inFlight = std::make_shared<std::map<Id, Entry>>();
    Id m_lastId = 0;
    bool m_holding = false;
    bool m_offline = false;
    std::vector<Held> m_held;
};

} // namespace mirelle
