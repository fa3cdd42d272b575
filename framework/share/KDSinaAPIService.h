#pragma once

#include "framework/share/KDShareBaseService.h"

namespace kd {

// What KDSinaAPIService tells its delegate (found with dynamic_cast; a transport failure or an
// error status goes to didNetworkError instead): the status was posted, or it was refused with
// the parsed reply (nil when there was no token to post with).
class KDSinaAPIServiceDelegate {
public:
    virtual ~KDSinaAPIServiceDelegate() = default;
    virtual void sendSinaWeiBoFinish() { }
    virtual void sendSinaWeiBoError(base::Value const&) { }
};

// Posts a Sina Weibo status with the stored Sina token (share type 1). Owned by the Sina
// channel, which is its delegate; main thread only.
class KDSinaAPIService : public KDShareBaseService {
    BASE_CLASS(KDSinaAPIService)
public:
    // A status with a picture by URL ("/2/statuses/upload_url_text.json").
    void sendWeiBoWithText(std::string const& text, std::string const& imageUrl);
    // A text-only status ("/2/statuses/update.json").
    void sendWeiBoWithText(std::string const& text);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

private:
    void post(std::string const& path, std::string const& text, std::string const* imageUrl);
    void reportError(base::Value const& reply);
};

} // namespace kd
