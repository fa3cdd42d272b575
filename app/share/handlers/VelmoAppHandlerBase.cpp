/*
 * Default handler: ignores every URL and accepts any sender, named or not.
 */
#include "app/share/handlers/VelmoAppHandlerBase.h"

namespace app {

void VelmoAppHandlerBase::handleOpenURL(std::shared_ptr<net::Url> const&)
{
}

bool VelmoAppHandlerBase::acceptsSourceApplication(std::string_view) const
{
    return true;
}

} // namespace app
