/*
 * Initialises the form's model by running the base setup first and then creating an address
 * service of its own.
 */
#include "app/orders/addresses/VelmoAddressDetailModel.h"

#include "app/orders/addresses/VelmoAddressManageService.h"

namespace app {

void VelmoAddressDetailModel::init()
{
    KDModel::init();
    m_addressManageService = VelmoAddressManageService::create();
}

} // namespace app
