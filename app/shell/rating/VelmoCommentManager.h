#pragma once

#include "app/views/alerts/EFAlertView.h"
#include "platform/base/Object.h"

#include <atomic>
#include <memory>
#include <string>

namespace app {

// Asks the user to rate the app in the App Store, from the second counted occasion after a
// version change on, until the user rates it or declines for good. The occasions are counted in
// the user-defaults integer "launchCount" (reset to 0 when the app's version changes); -1 there
// means never ask again. Main thread only.
class VelmoCommentManager : public base::Object
    , public EFAlertViewDelegate {
    BASE_CLASS(VelmoCommentManager)
public:
    static constexpr int alertTag = 10000;
    static constexpr char const* launchCountKey = "launchCount";

    static std::shared_ptr<VelmoCommentManager> create() { return std::make_shared<VelmoCommentManager>(); }

    // Counts an occasion and, from the second on, shows the prompt with `message` unless one is
    // already on screen.
    void showCommentInfo(std::string const& message);
    void showCommentInfoForNewUser();
    void showCommentInfoForOldUser();
    void EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index) override;
    void neverAskBtnClicked();

    // The App Store page the "去评分" button opens: the configured link with the phone app's
    // identifier, or the tablet app's on a tablet.
    static std::string appStoreLink();

    bool commentViewShow() const { return m_commentViewShow; }
    void setCommentViewShow(bool show) { m_commentViewShow = show; }
    std::shared_ptr<EFAlertView> alertView() const { return m_alertView.lock(); }
    void setAlertView(std::weak_ptr<EFAlertView> alert) { m_alertView = std::move(alert); }

private:
    std::atomic<bool> m_commentViewShow { false };
    std::weak_ptr<EFAlertView> m_alertView;
};

} // namespace app
