/*
 * Sets up the web layer at launch. registerWebClasses enters the H5 commands, the web pages and
 * controllers, the embedded-wap and SKU cells and the deal and shop detail types into the class
 * registry with their parents. It also registers the two cells' nibs and tells QNOperationalWebVCL
 * how to build each of its bridge commands. installWebBridgeHosts builds the bridge's origin
 * allow-list from whichever roles the host table has. Each command factory gets the page's bridge
 * and the page itself and decides whether the command keeps the page.
 */
#include "app/web/WebClasses.h"

#include "app/web/bridge/QNH5BaseCommand.h"
#include "app/web/commands/QNH5BackReloadCommand.h"
#include "app/web/commands/QNH5FavoriteCommand.h"
#include "app/web/commands/QNH5LoginCommand.h"
#include "app/web/commands/QNH5NetworkStatusCommand.h"
#include "app/web/commands/QNH5OpenPageCommand.h"
#include "app/web/commands/QNH5ShareCommand.h"
#include "app/web/commands/QNH5TipsCommand.h"
#include "app/web/commands/QNH5UserCommand.h"
#include "app/web/deal/VelmoDealDetailGivePointVCL.h"
#include "app/web/deal/VelmoDealDetailLocalWebVCL.h"
#include "app/web/deal/VelmoDealDetailOurWebVCL.h"
#include "app/web/deal/VelmoDealDetailTaoBaoWebVCL.h"
#include "app/web/deal/VelmoDealDetailVCL.h"
#include "app/web/deal/VelmoDealDetailWebModel.h"
#include "app/web/deal/VelmoDealDetailWebVCL.h"
#include "app/web/deal/VelmoSchemeResult.h"
#include "app/web/embedded/KDBEmbeddedWapCell.h"
#include "app/web/embedded/KDBEmbeddedWapItem.h"
#include "app/web/pages/QNBaseWebVCL.h"
#include "app/web/pages/QNCommonWebViewCTL.h"
#include "app/web/pages/QNInteractionWapWebVCL.h"
#include "app/web/pages/QNOperationalWebVCL.h"
#include "app/web/pages/QNOperationalWebViewCTL.h"
#include "app/web/pages/QNSSOWebViewCTL.h"
#include "app/web/pages/QNSimpleWebVCL.h"
#include "app/web/pages/QNTaoBaoAccountMergeWebViewCTL.h"
#include "app/web/pages/QNTaobaoWebVCL.h"
#include "app/web/pages/QNWebVCL.h"
#include "app/web/shop/VelmoShopDetailWebModel.h"
#include "app/web/shop/VelmoShopDetailWebVCL.h"
#include "app/web/sku/VelmoSKUCell.h"
#include "app/web/sku/VelmoSKUChip.h"
#include "app/web/sku/VelmoSKUItem.h"
#include "app/web/sku/VelmoSKUManager.h"
#include "framework/Network/HostTable.h"
#include "platform/base/ClassRegistry.h"
#include "platform/net/Url.h"
#include "platform/ui/JsBridge.h"

namespace app {

namespace {

// Makes a command that knows only its bridge; it gets no source controller, so a command built
// this way cannot act on the page through sourceCtl.
template<class Command>
std::shared_ptr<Command> makeCommand(std::shared_ptr<ui::JsBridge> const& bridge)
{
    // The command is made with make_shared, so a shared pointer owns it from the start; the
    // handlers' weak references to it rely on that.
    auto command = std::make_shared<Command>();
    command->initWithJavaScriptBridge(bridge);
    return command;
}

// Makes a command that also keeps the page, weakly, as its source controller; shared_from_this
// needs the page to be owned by a shared pointer already when the factory runs.
template<class Command>
std::shared_ptr<Command> makePageCommand(std::shared_ptr<ui::JsBridge> const& bridge, QNOperationalWebVCL& page)
{
    auto command = std::make_shared<Command>();
    command->initWithJavaScriptBridge(bridge, std::static_pointer_cast<ui::ViewController>(page.shared_from_this()));
    return command;
}

// The operational page's commands: name, creation order, registration order.
void registerCommandKinds()
{
    // Traced through the numbers: backReloadCommand is made sixth but registers its handlers
    // first, and shareCommand is made first of these (2) but registers fifth. The share command is
    // told the page through setController rather than as its source controller.
    QNOperationalWebVCL::registerCommandKind({ "shareCommand", 2, 5, [](auto const& bridge, QNOperationalWebVCL& page) {
                                                  auto command = makeCommand<QNH5ShareCommand>(bridge);
                                                  command->setController(std::static_pointer_cast<ui::ViewController>(page.shared_from_this()));
                                                  return command;
                                              } });
    // Besides keeping the page, the user command starts observing the address form as soon as it
    // is built, before any handler is registered.
    QNOperationalWebVCL::registerCommandKind({ "userCommand", 3, 3, [](auto const& bridge, QNOperationalWebVCL& page) {
                                                  auto command = makePageCommand<QNH5UserCommand>(bridge, page);
                                                  command->observeAddressForm();
                                                  return command;
                                              } });
    QNOperationalWebVCL::registerCommandKind({ "openPageCommand", 4, 6,
        [](auto const& bridge, QNOperationalWebVCL& page) { return makePageCommand<QNH5OpenPageCommand>(bridge, page); } });
    // The login, favorite and network-status commands get no page, so the favorite command has no
    // controller here.
    QNOperationalWebVCL::registerCommandKind({ "loginCommand", 5, 2,
        [](auto const& bridge, QNOperationalWebVCL&) { return makeCommand<QNH5LoginCommand>(bridge); } });
    QNOperationalWebVCL::registerCommandKind({ "backReloadCommand", 6, 1,
        [](auto const& bridge, QNOperationalWebVCL& page) { return makePageCommand<QNH5BackReloadCommand>(bridge, page); } });
    QNOperationalWebVCL::registerCommandKind({ "favoriteCommand", 7, 7,
        [](auto const& bridge, QNOperationalWebVCL&) { return makeCommand<QNH5FavoriteCommand>(bridge); } });
    QNOperationalWebVCL::registerCommandKind({ "networkStatusCommand", 8, 8,
        [](auto const& bridge, QNOperationalWebVCL&) { return makeCommand<QNH5NetworkStatusCommand>(bridge); } });
}

} // namespace

void registerWebClasses()
{
    // The list keeps each class after its parent whenever that parent is also registered here.
    base::registerClass<QNH5BaseCommand, base::Object>();
    base::registerClass<QNH5BackReloadCommand, QNH5BaseCommand>();
    base::registerClass<QNH5LoginCommand, QNH5BaseCommand>();
    base::registerClass<QNH5UserCommand, QNH5BaseCommand>();
    base::registerClass<QNH5ShareCommand, QNH5BaseCommand>();
    base::registerClass<QNH5OpenPageCommand, QNH5BaseCommand>();
    base::registerClass<QNH5FavoriteCommand, QNH5BaseCommand>();
    base::registerClass<QNH5NetworkStatusCommand, QNH5BaseCommand>();
    base::registerClass<QNH5TipsCommand, QNH5BaseCommand>();
    base::registerClass<QNBaseWebVCL, QNBaseVCL>();
    base::registerClass<QNOperationalWebVCL, QNBaseWebVCL>();
    base::registerClass<QNInteractionWapWebVCL, QNOperationalWebVCL>();
    base::registerClass<QNWebVCL, QNOperationalWebVCL>();
    base::registerClass<QNFirstOrderRewardVCL, QNWebVCL>();
    base::registerClass<QNSimpleWebVCL, QNBaseVCL>();
    base::registerClass<QNTaobaoWebVCL, QNBaseWebVCL>();
    base::registerClass<QNOperationalWebViewCTL, kd::KDWebController>();
    base::registerClass<QNSSOWebViewCTL, QNOperationalWebViewCTL>();
    base::registerClass<QNCommonWebViewCTL, QNSSOWebViewCTL>();
    base::registerClass<QNTaoBaoAccountMergeWebViewCTL, QNCommonWebViewCTL>();
    base::registerClass<KDBEmbeddedWapItem, base::Object>();
    base::registerClass<KDBEmbeddedWapCell, kd::KDTableViewCell>();
    // Each cell's nib is registered after its cell class.
    KDBEmbeddedWapCell::registerNib();
    // Command kinds are handed to QNOperationalWebVCL here, after the page classes they belong to
    // are registered.
    registerCommandKinds();
    base::registerClass<VelmoSchemeResult, base::Object>();
    base::registerClass<VelmoDealDetailWebModel, VelmoDealListModel>();
    base::registerClass<VelmoDealDetailWebVCL, QNBaseWebVCL>();
    base::registerClass<VelmoDealDetailVCL, QNBaseVCL>();
    base::registerClass<VelmoDealDetailTaoBaoWebVCL, VelmoDealDetailWebVCL>();
    base::registerClass<VelmoDealDetailLocalWebVCL, VelmoDealDetailWebVCL>();
    base::registerClass<VelmoDealDetailOurWebVCL, QNInteractionWapWebVCL>();
    base::registerClass<VelmoDealDetailGivePointModel, kd::KDModel>();
    base::registerClass<VelmoDealDetailGivePointVCL, QNBaseVCL>();
    base::registerClass<VelmoShopDetailWebModel, VelmoDealDetailWebModel>();
    base::registerClass<VelmoShopDetailWebVCL, VelmoDealDetailWebVCL>();
    base::registerClass<VelmoSKUManager, base::Object>();
    base::registerClass<VelmoSKUItem, base::Object>();
    base::registerClass<VelmoSKUCell, kd::KDTableViewCell>();
    base::registerClass<VelmoSKUChip, ui::Label>();
    VelmoSKUCell::registerNib();
}

// Roles are read in the listed order, which is the order their origins go into the allow-list.
void installWebBridgeHosts()
{
    // The buy host serves the order pages whose pay page hands its pay record to the bridge.
    static constexpr char const* roles[] = { "mobileWeb", "h5Order", "buyApi", "static", "api", "envelope", "userApi", "passport",
        "companyApi", "olderApi", "gradeApi" };
    // Each role's scheme, host and port: a page on the same host under another port is foreign.
    std::vector<std::string> origins;
    // A role the host table lacks is skipped, so the allow-list holds only the base URLs of roles
    // that exist; with none, an empty list is passed.
    auto& table = kd::HostTable::shared();
    for (char const* role : roles) {
        if (table.hasRole(role))
            origins.push_back(table.baseUrl(role));
    }
    ui::JsBridge::setAllowedOrigins(origins);
}

} // namespace app
