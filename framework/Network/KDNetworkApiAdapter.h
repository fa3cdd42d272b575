#pragma once

#include <optional>
#include <string>

namespace kd {

// The app-side holder of the request time-out and the network status (0 not reachable, 1 Wi-Fi,
// 2 mobile). Its setters pass both values on to KDNetworkWrapperAdapter. One instance for the
// process, made on first use with a time-out of 15 s; it can't be copied, so every caller works
// on that one. Main thread only.
class KDNetworkApiAdapter {
public:
    KDNetworkApiAdapter(KDNetworkApiAdapter const&) = delete;
    KDNetworkApiAdapter& operator=(KDNetworkApiAdapter const&) = delete;

    static KDNetworkApiAdapter& sharedInstance();
    // Whether the instance exists yet (requests sent before it get the wrapper adapter's value).
    static bool exists();
    static void resetForTesting();

    void setRequestTimeOut(int seconds);
    void setNetworkStatus(int status);
    int requestTimeOut() const { return m_requestTimeOut; }
    int networkStatus() const { return m_networkStatus; }
    std::optional<std::string> const& requestKey() const { return m_requestKey; }
    void setRequestKey(std::optional<std::string> key) { m_requestKey = std::move(key); }

private:
    KDNetworkApiAdapter() = default;

    std::optional<std::string> m_requestKey;
    int m_requestTimeOut = 0;
    int m_networkStatus = 0;
};

} // namespace kd
