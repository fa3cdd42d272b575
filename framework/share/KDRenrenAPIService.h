#pragma once

#include "framework/share/KDShareBaseService.h"

namespace kd {

class KDOAuth2Engine;

// What KDRenrenAPIService tells its delegate (found with dynamic_cast; a transport failure or an error
// status goes to didNetworkError instead): posted, or refused with the parsed reply (nil when
// there was no token to post with).
class KDRenrenAPIServiceDelegate {
public:
    virtual ~KDRenrenAPIServiceDelegate() = default;
    virtual void sendRenRenFeedFinish() { }
    virtual void sendRenRenFeedError(base::Value const&) { }
};

// Publishes a RenRen feed item with the stored RenRen token (share type 3), signed with the
// engine's secret. A reply with
// an "error_msg" that is not empty is a refusal. Main thread only.
class KDRenrenAPIService : public KDShareBaseService {
    BASE_CLASS(KDRenrenAPIService)
public:
    void sendFeedWithName(std::string const& name, std::string const& description, std::string const& url,
        std::string const& imageUrl, std::shared_ptr<KDOAuth2Engine> const& engine);
    // The RenRen REST signature: the string values' "key=value" pairs, keys sorted without regard
    // to case, joined without separator, the secret appended, then the lower-case hex MD5.
    static std::string generateSig(base::Dictionary const& params, std::string const& secretKey);
    // The MD5 of the "&"-separated parts of the text joined without separator, with the secret.
    static std::string getSignature(std::string const& text, std::string const& secretKey);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

private:
    void reportError(base::Value const& reply);
};

} // namespace kd
