#pragma once

#include "framework/Network/KDNetworkWrapper.h"

namespace kd {

struct KDErrorDescription;
struct KDLogAnalysisBaseHeader;

// The base of the delegate-style clients and of the service bases: it adds the app's
// User-Agent, built from one class-wide device and app header, and turns a failed request into
// a KDErrorDescription. Main thread only.
class KDBaseNetworkApi : public KDNetworkWrapper {
    BASE_CLASS(KDBaseNetworkApi)
public:
    // Keeps a copy: later changes to the caller's header never reach the User-Agent.
    static void setLLogAnalysisBaseHeader(std::shared_ptr<KDLogAnalysisBaseHeader const> const& header);
    static std::shared_ptr<KDLogAnalysisBaseHeader const> logAnalysisBaseHeader();
    static void resetForTesting();
    // "kdbz|<app>|<device id>|<platform>|<version>|<partner>"; no value before a header is set.
    static std::optional<std::string> userAgent();

    void send(RequestPtr const& request) override;
    static std::shared_ptr<KDErrorDescription> getErrorDescription(std::shared_ptr<net::FormRequest> const& request);
};

} // namespace kd
