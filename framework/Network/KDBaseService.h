#pragma once

#include "framework/Network/KDBaseNetworkApi.h"

namespace kd {

// The base of the in-house callback-style services that talk to one base URL (the passport and
// the wireless services). https requests carry the app's two certificates, "pass" then "sso",
// with server validation on; requests go out without the app's User-Agent.
class KDBaseService : public KDBaseNetworkApi {
    BASE_CLASS(KDBaseService)
public:
    std::string const& baseUrlString() const { return m_baseUrlString; }
    void setBaseUrlString(std::string url) { m_baseUrlString = std::move(url); }

    void send(RequestPtr const& request) override;
    // Attaches the certificates to an https request; the passport and wireless clients that
    // send by themselves call it too.
    static void attachCertificates(RequestPtr const& request);

private:
    std::string m_baseUrlString;
};

} // namespace kd
