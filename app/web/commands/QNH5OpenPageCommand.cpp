/*
 * Registers "loadpage". For an allow-listed URL, it pushes an interaction page through the
 * router's open forwarder and then trims the pages beneath it according to "clearhistory".
 */
#include "app/web/commands/QNH5OpenPageCommand.h"

#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNForwarders.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/ui/JsBridge.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace app {

void QNH5OpenPageCommand::registerHandler()
{
    auto bridge = javascriptBridge();
    if (!bridge)
        return;
    bridge->registerHandler("loadpage", [](base::Value const& data, ui::JsBridge::Reply const& reply) {
        handle(data);
        reply(fixedReply);
    });
}

void QNH5OpenPageCommand::handle(base::Value const& data)
{
    auto fields = dataDictionary(data);
    auto url = net::Url::parse(fields["url"].toText());
    if (!url || !ui::JsBridge::isAllowedPage(*url))
        return;
    base::Dictionary params { { "url", base::Value(std::static_pointer_cast<base::Object>(url)) }, { "title", fields["title"] },
        { VelmoForwardSegue::routeKey, "KDBWebViewCTL@QNInteractionWapWebVCL" } };
    // The checks below run before anything opens. With a stack of 3 pages, n = 2 passes (2 ≤ 3 −
    // 1), while n = 3 or any negative n returns at once.
    auto n = fields["clearhistory"].toInt64();
    auto router = QNForwardSingleton::sharedInstance();
    auto navigation = router->navigationController();
    if (!navigation || n < 0)
        return;
    auto stack = navigation->viewControllers();
    auto const count = static_cast<std::int64_t>(stack.size());
    if (n > count - 1)
        return;
    router->open()->openPage(base::Value(params), [](base::Value const&) {});
    if (n == 0)
        return;
    // The pages to drop are the last n of the snapshot taken before opening. For example, [A, B,
    // C] with n = 2 drops B and C.
    std::vector<std::shared_ptr<ui::ViewController>> dropped(stack.end() - n, stack.end());
    // The stack is read again after openPage, so a page pushed by it is not in the dropped set and
    // stays.
    auto kept = navigation->viewControllers();
    std::erase_if(kept, [&](auto const& page) { return std::find(dropped.begin(), dropped.end(), page) != dropped.end(); });
    navigation->setViewControllers(kept, /*animated=*/false);
}

} // namespace app
