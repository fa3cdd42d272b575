/*
 * Registers "openShareDialog". Non-empty JSON text becomes a share record handed to the router's
 * share forwarder. Empty text or an empty dictionary asks the controller given to setController to
 * run its own share action.
 */
#include "app/web/commands/QNH5ShareCommand.h"

#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNForwarders.h"
#include "app/records/share/VelmoShareVo.h"
#include "platform/base/Value.h"
#include "platform/ui/JsBridge.h"
#include "platform/ui/ViewController.h"

namespace app {

void QNH5ShareCommand::registerHandler()
{
    auto bridge = javascriptBridge();
    if (!bridge)
        return;
    // The command is held weakly. Once it is gone, the fixed reply is still sent but nothing is
    // handled.
    bridge->registerHandler("openShareDialog", [weak = base::weakFrom(this)](base::Value const& data, ui::JsBridge::Reply const& reply) {
        if (auto self = weak.lock())
            self->handle(data);
        reply(fixedReply);
    });
}

void QNH5ShareCommand::handle(base::Value const& data)
{
    if (data.isText() && !data.text().empty())
        return openSharePage(data.text());
    // Any other data, such as a non-empty dictionary or a number, does nothing. The controller
    // shares only if it is still alive and implements QNH5ShareTarget.
    if (data.isText() || (data.isDictionary() && data.dictionary().empty())) {
        if (auto target = std::dynamic_pointer_cast<QNH5ShareTarget>(controller()))
            target->handleShare();
    }
}

void QNH5ShareCommand::openSharePage(std::string const& text)
{
    auto fields = dataDictionary(base::Value(text));
    auto share = std::make_shared<VelmoShareVo>();
    // Absent or null keys leave the record's field unset rather than making it empty text.
    auto field = [&](char const* key) -> std::optional<std::string> {
        auto const& value = fields[key];
        return value.isNilOrNull() ? std::nullopt : std::optional(value.toText());
    };
    share->shareUrl = field("out_url");
    share->message = field("content");
    share->title = field("title");
    share->imageNormal = field("pic_url");
    // Unset content counts as empty, so "Hi" gives "Hi ....." and no content gives " .....".
    share->messageSuffix = share->message.value_or("") + " .....";
    share->needAppendDostraDownload = false;
    share->appTitle = appTitle;
    // Content and URL are joined by one space: "Hi" and "u" give "Hi u", and both unset gives " ".
    share->previewText = share->message.value_or("") + " " + share->shareUrl.value_or("");
    base::Dictionary params { { "shareVo", base::Value(std::static_pointer_cast<base::Object>(share)) } };
    QNForwardSingleton::sharedInstance()->share()->openSharePage(base::Value(params), [](base::Value const&) {});
}

} // namespace app
