/*
 * Keeps the rating prompt's occasion count in user defaults and drives the alert. showCommentInfo
 * counts an occasion and shows the alert, and the delegate callback ends it. Rating or choosing
 * never-ask writes -1, which stops the prompt for good; a refusal only lets it appear again on a
 * later occasion.
 */
#include "app/shell/rating/VelmoCommentManager.h"

#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/base/Bundle.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecordingContext.h"

namespace app {

namespace {

// Button indexes, in the order the titles are passed to EFAlertView::create.
enum Button { rateButton = 0,
    refuseButton = 1,
    neverAskButton = 2 };

} // namespace

void VelmoCommentManager::showCommentInfo(std::string const& message)
{
    auto& defaults = base::UserDefaults::standard();
    auto const count = defaults.integer(launchCountKey);
    // A stored -1 stops all counting. A stored 0 is only incremented, so the prompt first appears
    // when the stored count is 1.
    if (count < 0)
        return;
    defaults.set(launchCountKey, count + 1);
    defaults.synchronize();
    // The count is saved before this check, so occasions are counted even while an alert is
    // already on screen.
    if (commentViewShow() || count < 1)
        return;

    setCommentViewShow(true);
    auto alert = EFAlertView::create("提示 !", message, std::static_pointer_cast<EFAlertViewDelegate>(base::sharedFrom(this)), 0,
        { "去评分", "残忍拒绝", "不再提示" });
    if (auto detail = alert->detailLabel())
        detail->setTextAlignment(ui::TextAlignment::Left);
    alert->setTag(alertTag);
    alert->show();
    setAlertView(alert);
}

void VelmoCommentManager::showCommentInfoForNewUser()
{
    showCommentInfo("有了你的鼓励和支持，我们会更有动力提供更多物美价廉的商品");
}

void VelmoCommentManager::showCommentInfoForOldUser()
{
    showCommentInfo("有了你的鼓励和支持，我们会做得更好");
}

void VelmoCommentManager::EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index)
{
    if (alert.tag() != alertTag)
        return;
    setCommentViewShow(false);
    if (index == refuseButton)
        return;
    if (index == neverAskButton) {
        neverAskBtnClicked();
        return;
    }
    // Any index other than refuse and never-ask, including the rate button, opens the store page
    // and stops future prompts.
    ui::Application::shared().openExternal(appStoreLink());
    auto& defaults = base::UserDefaults::standard();
    defaults.set(launchCountKey, -1);
    defaults.synchronize();
}

void VelmoCommentManager::neverAskBtnClicked()
{
    auto& defaults = base::UserDefaults::standard();
    defaults.set(launchCountKey, -1);
    defaults.synchronize();
    setCommentViewShow(false);
    if (auto alert = alertView())
        alert->close();
}

// Example: on a phone, the link is joined with appStoreId. On a tablet, the tablet id replaces
// everything after the first "id=", or else after the last "id"; a link with neither has the
// tablet id appended.
std::string VelmoCommentManager::appStoreLink()
{
    auto const& config = base::Bundle::main()->applicationConfig();
    auto link = config["appStoreLink"].toText();
    if (!kd::isPad())
        return link + config["appStoreId"].toText();
    auto const padId = config["appStoreIdPad"].toText();
    if (auto const at = link.find("id="); at != std::string::npos)
        return link.substr(0, at + 3) + padId;
    if (auto const at = link.rfind("id"); at != std::string::npos)
        return link.substr(0, at + 2) + padId;
    return link + padId;
}

} // namespace app
