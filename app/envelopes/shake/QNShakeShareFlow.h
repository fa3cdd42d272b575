#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <string>

namespace app {

struct VelmoShareVo;

class QNShakeFlowHost;

// The shake screen's sharing: the channel sheet over the tab container (tag sharePickerTag, one
// at a time), the share edit page for a channel that needs one, and the day's extra chance for
// the first share a channel reports done. Shares go out with shareVo: the app's own share
// (VelmoAppShare: the download page tagged with the channel, the title, logo and slogan), the
// won coupon's own share text in place of the slogan. Held by the shake screen, which it holds
// weakly; main thread only.
class QNShakeShareFlow : public base::Object {
    BASE_CLASS(QNShakeShareFlow)
public:
    static constexpr int sharePickerTag = 773;

    static std::shared_ptr<QNShakeShareFlow> create(std::weak_ptr<QNShakeFlowHost> host);

    // Shows the channel sheet, from a result popup (fromPopup) or from the panel.
    void handleShareFriend(bool fromPopup);
    // The share edit page for a channel that needs one, pushed on the screen's navigation.
    void openSharePage(int channel);
    // The edit page's parameters: the share record filled for the channel, and the page's route.
    base::Dictionary getShareContent(int channel);
    // Fills shareVo for a channel.
    void resetShareVoContent(int channel);
    static std::string outUrlString(std::string const& urlString, int channel);
    // A share done: the day's extra chance for a signed-in user's first share, and its tip.
    void loadShareResultFendra();

    std::shared_ptr<VelmoShareVo> const& shareVo() const { return m_shareVo; }

private:
    // A tip of the share's outcome, now or after `delay` seconds, in place of any tip still up.
    static void showShareTip(std::weak_ptr<QNShakeFlowHost> const& host, double delay, std::string text);

    explicit QNShakeShareFlow(std::weak_ptr<QNShakeFlowHost> host)
        : m_host(std::move(host))
    {
    }

    std::weak_ptr<QNShakeFlowHost> m_host;
    std::shared_ptr<VelmoShareVo> m_shareVo;
};

} // namespace app
