/*
 * Registers the "login" bridge handler, which passes the page's parameters to the router's login
 * forwarder and then replies. When a "url" is present, it is checked against the allow-list first.
 */
#include "app/web/commands/QNH5LoginCommand.h"

#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNForwarders.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/ui/JsBridge.h"

namespace app {

void QNH5LoginCommand::registerHandler()
{
    auto bridge = javascriptBridge();
    if (!bridge)
        return;
    bridge->registerHandler("login", [](base::Value const& data, ui::JsBridge::Reply const& reply) {
        handle(data);
        reply("");
    });
}

void QNH5LoginCommand::handle(base::Value const& data)
{
    auto params = dataDictionary(data);
    if (params.contains("url")) {
        auto url = net::Url::parse(params["url"].toText());
        if (!url || !ui::JsBridge::isAllowedPage(*url))
            return;
    }
    // A data value that is not a dictionary reaches the forwarder as an empty dictionary. Data
    // without a "url" is forwarded without any allow-list check.
    if (!params.isDictionary())
        params = base::Value::emptyDictionary();
    QNForwardSingleton::sharedInstance()->login()->openLoginPage(params, [](base::Value const&) {});
}

} // namespace app
