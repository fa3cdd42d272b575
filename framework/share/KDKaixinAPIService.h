#pragma once

#include "framework/share/KDShareBaseService.h"

namespace kd {

class KDOAuth2Engine;

// What KDKaixinAPIService tells its delegate (found with dynamic_cast; a transport failure or an error
// status goes to didNetworkError instead): posted, or refused with the parsed reply (nil when
// there was no token to post with).
class KDKaixinAPIServiceDelegate {
public:
    virtual ~KDKaixinAPIServiceDelegate() = default;
    virtual void sendKaixinRecordFinish() { }
    virtual void sendKaixinRecordError(base::Value const&) { }
};

// Adds a Kaixin record (a text with a picture by URL) with the stored Kaixin token (share type 2). A reply with
// an "error" that is not empty is a refusal. Main thread only.
class KDKaixinAPIService : public KDShareBaseService {
    BASE_CLASS(KDKaixinAPIService)
public:
    void sendKaixinRecordWithText(std::string const& text, std::string const& imageUrl);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

private:
    void reportError(base::Value const& reply);
};

} // namespace kd
