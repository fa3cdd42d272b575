#pragma once

#include "app/views/alerts/EFAlertView.h"
#include "app/web/bridge/QNH5BaseCommand.h"
#include "platform/ui/JsBridge.h"

namespace app {

class QNBaseVCL;

// "toast", "dialog" and "loadingbar" as a command of their own, for a page that wants them
// without the operational page's handlers. "toast" shows "text" on the given page only when it is
// present and replies the empty string, but does not reply at all to a message without data;
// "dialog" shows its alert only when both "content" and "btn_txt" are there and keeps the reply
// (the last one) for the button tapped; "loadingbar" shows ("show") or hides the page's loading
// view and never replies.
class QNH5TipsCommand : public QNH5BaseCommand
    , public EFAlertViewDelegate {
    BASE_CLASS(QNH5TipsCommand)
public:
    void registerToastHandler(std::shared_ptr<QNBaseVCL> const& controller);
    void registerAlertHandler();
    void registerLoadingbarHandler(std::shared_ptr<QNBaseVCL> const& controller);

    void EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index) override;

    ui::JsBridge::Reply const& alertCallback() const { return m_alertCallback; }

private:
    ui::JsBridge::Reply m_alertCallback;
};

} // namespace app
