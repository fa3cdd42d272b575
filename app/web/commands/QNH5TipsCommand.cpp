/*
 * Registers the "toast", "dialog" and "loadingbar" handlers on the command's bridge. The command
 * also acts as delegate of the alert it shows, so the stored dialog reply can answer with the
 * tapped button's index.
 */
#include "app/web/commands/QNH5TipsCommand.h"

#include "app/navigation/QNBaseVCL.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Format.h"
#include "platform/base/Value.h"

namespace app {

void QNH5TipsCommand::registerToastHandler(std::shared_ptr<QNBaseVCL> const& controller)
{
    auto bridge = javascriptBridge();
    if (!bridge)
        return;
    // The page is held weakly, so a toast that arrives after the page is gone is replied to but
    // not shown.
    bridge->registerHandler("toast", [weak = std::weak_ptr(controller)](base::Value const& data, ui::JsBridge::Reply const& reply) {
        // The transport hands an empty dictionary for a message without data.
        if (data.isNilOrNull() || (data.isDictionary() && data.dictionary().empty()))
            return;
        auto const text = dataDictionary(data)["text"];
        auto page = weak.lock();
        if (page && !text.isNilOrNull())
            kd::showTextTip(*page, text.toText());
        reply("");
    });
}

void QNH5TipsCommand::registerAlertHandler()
{
    auto bridge = javascriptBridge();
    if (!bridge)
        return;
    bridge->registerHandler("dialog", base::bindWeak(this, [](auto const& self, base::Value const& data, ui::JsBridge::Reply const& reply) {
        auto fields = dataDictionary(data);
        if (fields.contains("content") && fields["btn_txt"].isArray()) {
            std::vector<std::string> titles;
            for (auto const& title : fields["btn_txt"].array())
                titles.push_back(title.toText());
            // The command itself is the alert's delegate, so the tap comes back through
            // EFAlertViewClickedButtonAtIndex.
            EFAlertView::create2(std::nullopt, fields["content"].toText(), std::static_pointer_cast<EFAlertViewDelegate>(self), 0, titles)->show();
        }
        // The reply is stored even when no alert was shown. It replaces any earlier one that has
        // not been answered yet.
        self->m_alertCallback = reply;
    }));
}

void QNH5TipsCommand::registerLoadingbarHandler(std::shared_ptr<QNBaseVCL> const& controller)
{
    auto bridge = javascriptBridge();
    if (!bridge)
        return;
    bridge->registerHandler("loadingbar", base::bindWeak(std::weak_ptr(controller), [](auto const& page, base::Value const& data, ui::JsBridge::Reply const&) {
        auto fields = dataDictionary(data);
        // Any "cmd" other than "show", including a missing one, hides the loading view.
        if (fields["cmd"].toText() == "show")
            page->qnShowPopupLoadingView(fields["text"].toText(), /*fullScreen=*/true);
        else
            page->qnHidePopupLoadingView();
    }));
}

void QNH5TipsCommand::EFAlertViewClickedButtonAtIndex(EFAlertView&, int index)
{
    // The reply is moved out and cleared before being called, so each stored reply answers at most
    // once. Tapping button 1 replies "1".
    auto reply = std::move(m_alertCallback);
    m_alertCallback = nullptr;
    if (reply)
        reply(base::format("%d", index));
}

} // namespace app
