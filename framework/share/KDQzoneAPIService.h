#pragma once

#include "framework/share/KDShareBaseService.h"

namespace kd {

class KDOAuth2Engine;

// What KDQzoneAPIService tells its delegate (found with dynamic_cast; a transport failure or an error
// status goes to didNetworkError instead): posted, or refused with the parsed reply (nil when
// there was no token to post with).
class KDQzoneAPIServiceDelegate {
public:
    virtual ~KDQzoneAPIServiceDelegate() = default;
    virtual void sendQzoneShareFinish() { }
    virtual void sendQzoneShareError(base::Value const&) { }
};

// Adds a QZone share with the stored QZone token (share type 5). The engine gives the app key. A reply with
// a "ret" other than 0 is a refusal. Main thread only.
class KDQzoneAPIService : public KDShareBaseService {
    BASE_CLASS(KDQzoneAPIService)
public:
    void sendQzoneShare(std::string const& title, std::string const& url, std::string const& site, std::string const& fromUrl,
        std::string const& comment, std::string const& images, std::shared_ptr<KDOAuth2Engine> const& engine);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

private:
    void reportError(base::Value const& reply);
};

} // namespace kd
