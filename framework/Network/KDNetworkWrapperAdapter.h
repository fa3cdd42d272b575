#pragma once

#include <optional>
#include <string>

namespace kd {

// Process-wide request settings: the time-out every request gets when it is sent, and the
// network status. One instance, which can't be copied; written through KDNetworkApiAdapter.
// Main thread only.
class KDNetworkWrapperAdapter {
public:
    KDNetworkWrapperAdapter(KDNetworkWrapperAdapter const&) = delete;
    KDNetworkWrapperAdapter& operator=(KDNetworkWrapperAdapter const&) = delete;

    static KDNetworkWrapperAdapter& sharedInstance();
    static void resetForTesting();

    // Never set by the app; nil.
    std::optional<std::string> const& requestKey() const { return m_requestKey; }
    void setRequestKey(std::optional<std::string> key) { m_requestKey = std::move(key); }
    // Seconds.
    int requestTimeOut() const { return m_requestTimeOut; }
    void setRequestTimeOut(int seconds) { m_requestTimeOut = seconds; }
    int networkStatus() const { return m_networkStatus; }
    void setNetworkStatus(int status) { m_networkStatus = status; }

private:
    KDNetworkWrapperAdapter() = default;
    // For the reset to the defaults only.
    KDNetworkWrapperAdapter& operator=(KDNetworkWrapperAdapter&&) = default;

    std::optional<std::string> m_requestKey;
    int m_requestTimeOut = 15;
    int m_networkStatus = 0;
};

} // namespace kd
