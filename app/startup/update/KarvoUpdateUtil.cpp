/*
 * Turns the check code of an update record into an alert or an immediate answer. It keeps the
 * callback so that the alert's buttons and its box can answer later through answer(). The alert's
 * tag records which kind of prompt it is, and the delegate method reads the tag to map a button
 * index to a choice.
 */
#include "app/startup/update/KarvoUpdateUtil.h"

#include "app/core/VelmoFunctions.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "platform/base/Bundle.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/ui/Button.h"

namespace app {

void KarvoUpdateUtil::answer(int choice) const
{
    // Copies the callback before the call, so a callback that replaces callbackBlock does not
    // destroy the one that is running.
    if (auto callback = m_callbackBlock)
        callback(choice);
}

void KarvoUpdateUtil::checkUpdate(std::shared_ptr<VelmoSoftVo> const& record, bool neverAsk, Callback callback)
{
    m_callbackBlock = std::move(callback);
    auto const code = updateCheckCode(record);
    // With no record the alert has no message.
    auto const detail = record ? record->softDescription : std::nullopt;
    std::weak_ptr<KarvoUpdateUtil> weak = base::weakFrom(this);
    std::shared_ptr<EFAlertView> alert;
    if (code == updateCodeRequired) {
        alert = EFAlertView::create(std::nullopt, detail, weak, 0, { "立即升级" });
        alert->setTag(updateCodeRequired);
    } else if (code == updateCodeOptional && !neverAsk) {
        alert = EFAlertView::create(std::nullopt, detail, weak, EFAlertView::styleNoMoreTip, { "取消", "立即升级" });
        alert->setTag(updateCodeOptional);
        // The box is wired only when the alert has one; a tap closes the alert and answers
        // NeverAsk.
        if (auto box = alert->checkBtn())
            box->addTarget(base::sharedFrom(this), &KarvoUpdateUtil::neverAskBtnClicked, ui::ControlEvent::TouchUpInside);
    } else {
        return answer(NothingToDo);
    }
    m_efAlertView = alert;
    alert->show();
}

void KarvoUpdateUtil::EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index)
{
    if (alert.tag() == updateCodeRequired)
        return answer(Update);
    if (alert.tag() == updateCodeOptional) {
        // Index 0 is the cancel button: it answers nothing, and the callback is not called.
        if (index != 0)
            answer(Update);
        return;
    }
    answer(NothingToDo);
}

void KarvoUpdateUtil::neverAskBtnClicked(ui::Control&)
{
    if (auto alert = m_efAlertView.lock())
        alert->close();
    answer(NeverAsk);
}

bool KarvoUpdateUtil::isOpenableUpdateUrl(std::string const& url)
{
    auto parsed = net::Url::parse(url);
    if (!parsed)
        return false;
    auto const scheme = base::lowercase(parsed->scheme());
    if (scheme == "https")
        return true;
    auto const store = base::Bundle::main()->applicationConfig()["appStoreScheme"];
    // An empty or absent setting matches no scheme, so then only https is openable.
    return store.isText() && !store.text().empty() && scheme == base::lowercase(store.text());
}

} // namespace app
