/*
 * Handles "back_reload" from an interaction page by marking the page for reload and, given an
 * allowed URL, pointing the page at it.
 */
#include "app/web/commands/QNH5BackReloadCommand.h"

#include "app/web/pages/QNInteractionWapWebVCL.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/ui/JsBridge.h"

namespace app {

void QNH5BackReloadCommand::registerHandler()
{
    auto bridge = javascriptBridge();
    if (!bridge)
        return;
    bridge->registerHandler("back_reload", [weak = base::weakFrom(this)](base::Value const& data, ui::JsBridge::Reply const& reply) {
        if (auto self = weak.lock())
            self->handle(data);
        // The reply is sent even when the command is gone, so the page always hears back.
        reply("");
    });
}

void QNH5BackReloadCommand::handle(base::Value const& data)
{
    auto page = std::dynamic_pointer_cast<QNInteractionWapWebVCL>(sourceCtl());
    if (!page)
        return;
    // The reload mark is set before the URL is checked, so a missing, unparsable or disallowed
    // "url" still marks the page.
    page->setBackReload(true);
    auto url = net::Url::parse(dataDictionary(data)["url"].toText());
    if (!url || !ui::JsBridge::isAllowedPage(*url))
        return;
    page->setUrl(url);
    page->setOriginalURL(url);
}

} // namespace app
