#pragma once

#include "app/startup/services/KDApnsApi.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Forward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class Application;
class ViewController;
} // namespace ui

namespace app {

// The push manager shared with the sibling app. It registers the token as the app's own push
// manager does, and reads a page code ("p") from each pushed message to open the page it names,
// with "u" as the page's argument: at once when the message opened the app or has no text, else
// after the user confirms an alert ("取消" / "查看"); each alert opens the page of its own push.
// The pages open through the shared router's entries (VelmoForwardSingleton: operating, personal,
// point). Main thread only.
class VelmoPushManage final : public base::Object
    , public KDApnsApiDelegate
    , public ui::AlertViewDelegate {
    BASE_CLASS(VelmoPushManage)
public:
    static constexpr char const* hostRole = "api";
    // The page codes of "p".
    enum PageCode : int {
        link = 1,
        category = 8,
        dealDetail = 22,
        zhiDeGuangFenLei = 25,
        sign = 27,
        topicActivity = 28,
        openGroupRemind = 31,
        auctionDetail = 32,
    };
    static constexpr char const* auctionAlert = "有人对您竞拍的商品再次加价，进去看看吧。";

    static std::shared_ptr<VelmoPushManage> create();

    std::shared_ptr<KDApnsApi> const& aPNSApi() const { return m_aPNSApi; }
    base::Dictionary const& pushDict() const { return m_pushDict; }
    std::int32_t pushType() const { return m_pushType; }
    void setPushType(std::int32_t pushType) { m_pushType = pushType; }

    void sendToken(std::optional<std::string> const& token, int pushType);
    void sendDeviceTokenFinish(base::Dictionary const& reply) override;
    void clearRemoteNotification(ui::Application& application, bool fore);
    void showPush(base::Dictionary const& payload, bool active);
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    void forwardToLink(std::string const& url);
    void forwardToCategory(std::string const& value);
    void forwardToDealDetail(std::string const& dealId);
    void forwardToTopicActivity(std::string const& value);
    void forwardToZhiDeGuangFenLei(std::string const& value);
    void forwardToSign();
    void forwardToOpenGroupRemindPage();
    void forwardToAuctionDetail(std::string const& urlName);
    void forwardToPage(std::shared_ptr<base::Object> const& bannerVo, int bannerIndex);
    // Always none: the sibling app's auction page finds its own way.
    std::shared_ptr<ui::ViewController> getCurrentRootViewController() const { return nullptr; }

private:
    VelmoPushManage() = default;
    void forwardByBanner(int bannerType, std::optional<std::string> const& argument);
    // Opens the page of the code; false for a code without a page.
    bool openPageOfCode(int code, base::Value const& argument);

    std::shared_ptr<KDApnsApi> m_aPNSApi;
    // The payload of the latest push an alert asks about.
    base::Dictionary m_pushDict;
    // Each alert still up with the payload it asks about.
    std::vector<std::pair<std::weak_ptr<ui::AlertView>, base::Dictionary>> m_askedPushes;
    std::int32_t m_pushType = 0;
};

} // namespace app
