#pragma once

#include "framework/Network/KDBaseService.h"

#include <functional>
#include <memory>
#include <string>

namespace kd {
struct KDErrorDescription;
}

namespace app {

// The callback-style client of the passport. Every entry of the caller's dictionary becomes a
// form field as it stands (no renaming, no common parameters, no fallback domain); requests go
// over https with the app's two client certificates and the shared cookie store.
//
// Replies: the completion receives the parsed reply (an empty dictionary when the body is not
// JSON). After a status outside 2xx the service's delegate hears didNetworkError and the
// completion receives nil for sign-in and sign-out, {"kd_error": error} for the others. When no
// reply came the delegate hears didNetworkError, then the failure receives the error (cancelled
// when the service went away first). Main thread only.
class KDPassportService : public kd::KDBaseService {
    BASE_CLASS(KDPassportService)
public:
    using Completion = std::function<void(base::Value const&)>;
    using Failure = std::function<void(std::shared_ptr<kd::KDErrorDescription> const&)>;

    // The base URL "https://<passport host>/" from the host table.
    static std::shared_ptr<KDPassportService> create();

    void signUp(base::Dictionary const& params, Completion completion, Failure failure);
    void getSecurityCode(base::Dictionary const& params, Completion completion, Failure failure);
    void login(base::Dictionary const& params, Completion completion, Failure failure);
    // Adds "_method" = "DELETE" after the caller's fields.
    void logout(base::Dictionary const& params, Completion completion, Failure failure);
    void verifyShortMessage(base::Dictionary const& params, Completion completion, Failure failure);
    void updatePassword(base::Dictionary const& params, Completion completion, Failure failure);
    void bindPhone(base::Dictionary const& params, Completion completion, Failure failure);
    void verifySecurityCode(base::Dictionary const& params, Completion completion, Failure failure);
    // Posts only "return_to" (the caller's "targetUrl") to the whole URL given as "ssoBaseUrl".
    void ssoRedirectToUrl(base::Dictionary const& params, Completion completion, Failure failure);

protected:
    KDPassportService() = default;

private:
    enum class Nil { Kept,
        AsError };
    void post(std::string const& url, base::Dictionary const& fields, bool cookies, Nil nil, Completion completion,
        Failure failure);
};

} // namespace app
