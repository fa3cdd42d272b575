#pragma once

#include "framework/share/KDShareBaseModel.h"
#include "framework/share/KDShareNotifications.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Forward.h"

namespace base {
struct Notification;
}

namespace kd {

// Shares a web-page message (title, text, thumbnail, link) to a WeChat chat or to the moments
// through the WeChat library. No sign-in: authorized() stays NO. sendParams carries "shareVo",
// "WXScene" (0 chat, 1 moments) and, for a deal, "dealId".
//
// A send runs: the thumbnail is fetched asynchronously; when it arrives the caller's failure
// callback gets an interim {"hideLoading"} notice, the message goes to WeChat, and the final
// result comes when WeChat reopens the app (the response notification, observed for the
// model's whole life). Owned by the app's share model; main thread only.
class KDShareWeixinModel : public KDShareBaseModel
    , public ui::AlertViewDelegate {
    BASE_CLASS(KDShareWeixinModel)
public:
    // Thumbnails over this size (in kilobytes) are refused.
    static constexpr double maxThumbKilobytes = 32.0;

    ~KDShareWeixinModel() override;
    void initWithAppId(std::optional<std::string> appId, std::optional<std::string> appKey,
        std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl) override;

    static bool isWeixinInstalled();
    void sendContent(base::Value const& params, Callback completion, Callback failure) override;
    void sendMessage() override;
    void onResp(base::Notification const& notification);

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

private:
    struct Pending;
    void sendWithThumbnail(std::shared_ptr<Pending> const& pending, base::Data const& bytes);
};

} // namespace kd
