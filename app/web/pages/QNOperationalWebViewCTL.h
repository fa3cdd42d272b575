#pragma once

#include "framework/KDUI/Web/KDWebController.h"
#include "platform/sdk/MailComposer.h"
#include "platform/sdk/SmsComposer.h"
#include "platform/ui/AlertView.h"

#include <memory>
#include <string>

namespace ui {
class JsBridge;
class Window;
}

namespace app {

struct VelmoDealVo;

// An in-app browser whose page can hand over a deal to share ("openShareDialog" with
// {"deal_id", "out_url", "content", "pic_url"}); the page then slides up its own share sheet, in
// a dark window of its own, with WeChat chat, WeChat Moments, Sina Weibo, Tencent Weibo and SMS
// buttons and a cancel button. The toolbar's action button opens the same sheet; without a deal
// nothing happens. Shared links carry the app's tracking parameters (source, share type and the
// user's invite code). The two animation flags keep a second tap during an animation from
// starting another one.
//
// It loads no page of its own: its subclasses do. Owns its bridge and the sheet; main thread only.
class QNOperationalWebViewCTL : public kd::KDWebController
    , public ui::AlertViewDelegate
    , public sdk::SmsComposerDelegate
    , public sdk::MailComposerDelegate {
    BASE_CLASS(QNOperationalWebViewCTL)
public:
    static constexpr char const* acknowledgement = "ok";
    static constexpr char const* shareReply = "{'code':1, 'message':'message'}";
    static constexpr double sheetHeight = 270;
    static constexpr double sheetBottomMargin = 44;
    static constexpr double slideDuration = 0.5;
    static constexpr int weixinAlertTag = 1111;
    static constexpr char const* sourceName = "velmo_app";

    void initWithParams(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void registerLocalHandler();
    void shareAction() override;

    void createShareTipsView();
    void movedUpShareView();
    void cancelShare(std::shared_ptr<base::Object> const& sender = nullptr);
    // The sheet's cancel button.
    void cancelShareTapped() { cancelShare(); }
    void removeShareWindow();
    void removeShareTipsView();

    void shareByWeixin();
    void shareByWeixinFriend();
    void shareByMessage();
    void shareByEmail();
    std::string sharedMsg(std::string const& shareType) const;
    // The link with "?source=" (or "&source=" when it has a query already), the share type's
    // "share_Type" and the signed-in user's invite code as "mId".
    static std::string outUrlString(std::string const& url, std::string const& dealId, std::string const& shareType);
    void sendEmail();
    void sendSMS();
    void sendWeixinShare();
    void sendWeixinFriendShare();

    void smsComposerDidFinish(sdk::SmsComposer& composer, sdk::SmsComposeResult result) override;
    void mailComposerDidFinish(sdk::MailComposer& composer, sdk::MailComposeResult result, std::optional<std::string> const& error) override;

    void sinaWeiboSuccessNotifyCation();
    void tencentWeiboSuccessNotifyCation();
    void weixinSuccessNotifyCation() { }
    void qzoneSuccessNotifyCation();
    void renrenSuccessNotifyCation();
    void addUserScoreFinish(base::Value const& reply);

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    std::shared_ptr<ui::JsBridge> const& javascriptBridge() const { return m_javascriptBridge; }
    void setJavascriptBridge(std::shared_ptr<ui::JsBridge> bridge) { m_javascriptBridge = std::move(bridge); }
    bool creatingAnimate() const { return m_creatingAnimate; }
    bool removingAnimate() const { return m_removingAnimate; }
    bool isShareButtonClicked() const { return m_isShareButtonClicked; }
    std::shared_ptr<ui::Window> const& shareWindow() const { return m_shareWindow; }
    std::shared_ptr<ui::View> shareBottomView() const { return m_shareBottomView; }
    std::shared_ptr<VelmoDealVo> const& deal() const { return m_deal; }
    void setDeal(std::shared_ptr<VelmoDealVo> deal) { m_deal = std::move(deal); }

private:
    void logShare(char const* channel);
    void sendWeixin(std::string const& shareType, int scene);
    void closeSheetIfUp();
    void showSendFailed();

    std::shared_ptr<ui::JsBridge> m_javascriptBridge;
    bool m_creatingAnimate = false;
    bool m_removingAnimate = false;
    bool m_isShareButtonClicked = false;
    std::shared_ptr<ui::Window> m_shareWindow;
    std::shared_ptr<ui::View> m_shareBottomView;
    std::shared_ptr<VelmoDealVo> m_deal;
};

} // namespace app
