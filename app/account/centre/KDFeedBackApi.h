#pragma once

#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDBaseNetworkDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace kd {
struct KDLogAnalysisBaseHeader;
}

namespace app {

// The listener of a KDFeedBackApi: each operation receives the parsed reply (an empty
// dictionary when the body is no JSON); getFeedbackReplyFinish receives {"items": array of
// KDFeedBackReplyVo}. A failed request or a reply outside 2xx reaches only didNetworkError.
class KDFeedBackApiDelegate : public kd::KDBaseNetworkDelegate {
public:
    virtual void feedbackFinish(base::Dictionary const&) { }
    virtual void feedbackV2Finish(base::Dictionary const&) { }
    virtual void getFeedbackReplyFinish(base::Dictionary const&) { }
};

// The feedback client (delegate style). The app sends only feedbackV2: a form POST with the
// user's suggestion and contact, the device header flattened into "extinfo", and "key", the
// MD5 over the feedback salt (the setting "feedbackSalt") and the values sent; without the salt
// nothing is sent. The other operations are the older feedback forms, the JSON reports about
// payments and deal corrections, and the list of the service's answers.
//
// Made with create() and used on the main thread; the delegate is held weakly.
class KDFeedBackApi : public kd::KDBaseNetworkApi {
    BASE_CLASS(KDFeedBackApi)
public:
    static constexpr int feedbackMethod = 10003;
    static constexpr int feedbackV2Method = 10004;
    static constexpr int feedbackReplyMethod = 10005;
    static constexpr char const* saltSetting = "feedbackSalt";

    // baseUrlFeedBackV2 on the company API host until the owner sets another.
    static std::shared_ptr<KDFeedBackApi> create();

    std::string const& baseUrlFeedBackV2() const { return m_baseUrlFeedBackV2; }
    void setBaseUrlFeedBackV2(std::string url) { m_baseUrlFeedBackV2 = std::move(url); }

    // The header's systemName, phoneVersion, phoneModel, appName, appVersion, network ("wifi"
    // for 2, "wwan" for 1, else ""), deviceId and resolution joined by "|"; missing ones are "".
    static std::string extinfo(kd::KDLogAnalysisBaseHeader const* header);
    // The lower-case MD5 of the salt, platform, product, version, contact, content and extinfo.
    static std::string feedbackKey(std::string const& salt, base::Value const& params, std::string const& extinfo);

    // POST baseUrlFeedBackV2 with "extinfo", "product", "contact", "content", "platform",
    // "version", "t" and "username" (each of these two only when given) and "key", from the
    // parameters of the same names and "headervo" (the device header). False when nothing was
    // sent (no salt, or no URL).
    bool feedbackV2(base::Value const& params);
    // POST <older API host>/mobile_api/iphone/feedback with "feedback[contact]",
    // "feedback[content]" and "feedback[info]".
    void feedback(base::Value const& params);
    // JSON POSTs of the parameters with "extinfo" in place of "headervo", to the company API
    // host's payment and deal feedback; the caller's dictionary is changed.
    void feedbackPay(base::Value& params);
    void feedbackCorrection(base::Value& params);
    // GET <company API host>/user/feedbackreply?username=<"userId">.
    void getFeedbackReply(base::Value const& params);

    void requestFinished(std::shared_ptr<net::FormRequest> const& request) override;

    // The feedback form of feedbackV2 on the request; false (nothing set) without the salt.
    static bool setFeedbackForm(net::FormRequest& request, base::Value const& params);
    // The JSON body of the reports: the parameters with "extinfo" added and "headervo" taken out.
    static void prepareJsonReport(base::Value& params);
    static void setJsonBody(net::FormRequest& request, base::Value const& params);

private:
    KDFeedBackApi() = default;

    void sendJsonReport(std::string const& path, base::Value& params);

    std::string m_baseUrlFeedBackV2;
};

} // namespace app
