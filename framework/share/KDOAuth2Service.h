#pragma once

#include "framework/share/KDShareBaseService.h"

namespace kd {

// What the OAuth2 pages take from KDOAuth2Service, each with {"item": the reply as text}; asked
// for with dynamic_cast on the service's delegate, which also gets didNetworkError for a
// request that failed or was answered with an error status.
class KDOAuth2ServiceDelegate {
public:
    virtual ~KDOAuth2ServiceDelegate() = default;
    virtual void getAccessTokenFinish(base::Dictionary const&) { }
    virtual void getQzoneAccessTokenFinish(base::Dictionary const&) { }
};

// Exchanges an authorisation code for a token (a form POST to the network's token endpoint)
// and fetches the QZone openid. Owned by its page, which is its delegate; main thread only.
class KDOAuth2Service : public KDShareBaseService {
    BASE_CLASS(KDOAuth2Service)
public:
    static constexpr int getQzoneAccessTokenMethod = 105;
    static constexpr int getAccessTokenMethod = 106;

    // {"engine": the KDOAuth2Engine, "code": the code}: POST client_id, client_secret,
    // redirect_uri, grant_type=authorization_code and code to the engine's token endpoint.
    void getAccessToken(base::Dictionary const& params);
    // {"urlString": the lookup URL}: GET.
    void getQzoneAccessToken(base::Dictionary const& params);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

private:
    // Reports a request that can't be made the way a failed one is reported.
    void reportUnsent(int method);
};

} // namespace kd
