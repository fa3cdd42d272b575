/*
 * Supplies the web pages' user command with two services from the orders feature, handed over
 * together by installWebCommandServices. The first opens the address list with a preselected
 * address id and reports back the id the user picks. The second looks up the province of the
 * current location.
 */
#include "app/shell/WebCommandServices.h"

#include "app/orders/addresses/VelmoAddressCityVo.h"
#include "app/orders/addresses/VelmoAddressListVCL.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "app/orders/addresses/VelmoAddressManageService.h"
#include "app/web/commands/QNH5UserCommand.h"
#include "platform/base/Value.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardRegistry.h"

namespace app {

namespace {

void openAddressList(std::shared_ptr<ui::ViewController> const& source, std::string const& idStr, QNH5UserServices::AddressChosen chosen)
{
    // Nothing is pushed, and chosen is never called, in any of these cases: there is no source
    // controller, the source sits in no navigation controller, or the route does not yield a
    // VelmoAddressListVCL.
    auto navigation = source ? source->navigationController() : nullptr;
    auto list = std::dynamic_pointer_cast<VelmoAddressListVCL>(ui::StoryboardRegistry::shared().instantiateInitial(VelmoAddressListVCL::listRoute));
    if (!navigation || !list)
        return;
    auto address = std::make_shared<VelmoAddressListVo>();
    address->idStr = idStr;
    // Only a non-null pick reaches chosen, and it passes just the picked record's idStr.
    list->setAddressListCallBack([chosen](std::shared_ptr<VelmoAddressListVo> const& picked) {
        if (picked)
            chosen(picked->idStr);
    });
    list->setParameters(base::Value(base::Dictionary { { "addressVo", base::Value(address) }, { "isH5Page", true } }));
    navigation->pushViewController(list, /*animated=*/true);
}

void locationProvince(QNH5UserServices::ProvinceFound found)
{
    auto service = VelmoAddressManageService::create();
    // The service lives until it has answered.
    service->getLocationProvince([service, found](base::Value const& reply) {
        // A reply without a locationProvince object gives a null id and an empty name, so found
        // runs once on either path.
        auto city = reply["locationProvince"].objectAs<VelmoAddressCityVo>();
        if (!city)
            return found(base::Value::null(), "");
        found(base::Value(city->cityId), city->name);
    });
}

} // namespace

void installWebCommandServices()
{
    QNH5UserCommand::setServices({ .openAddressList = openAddressList, .locationProvince = locationProvince });
}

} // namespace app
