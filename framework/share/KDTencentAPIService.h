#pragma once

#include "framework/share/KDShareBaseService.h"

namespace kd {

class KDOAuth2Engine;

// What KDTencentAPIService tells its delegate (found with dynamic_cast; a transport failure or an error
// status goes to didNetworkError instead): posted, or refused with the parsed reply (nil when
// there was no token to post with).
class KDTencentAPIServiceDelegate {
public:
    virtual ~KDTencentAPIServiceDelegate() = default;
    virtual void sendTencentWeiboFinish() { }
    virtual void sendTencentWeiboError(base::Value const&) { }
};

// Posts to Tencent Weibo with the stored Tencent token (share type 4), with a picture by URL or
// without one. The engine gives the app key. A reply with
// an "errcode" other than 0 is a refusal. Main thread only.
class KDTencentAPIService : public KDShareBaseService {
    BASE_CLASS(KDTencentAPIService)
public:
    void sendTencentWeiboWithContent(std::string const& content, std::string const& imageUrl, std::string const& clientIp,
        std::shared_ptr<KDOAuth2Engine> const& engine);
    void sendTencentWeiboWithContent(std::string const& content, std::string const& clientIp,
        std::shared_ptr<KDOAuth2Engine> const& engine);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

private:
    void post(std::string const& content, std::string const* imageUrl, std::string const& clientIp,
        std::shared_ptr<KDOAuth2Engine> const& engine);
    void reportError(base::Value const& reply);
};

} // namespace kd
