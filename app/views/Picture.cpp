/*
 * Forwards the URL to the shared URL cache's image lookup.
 */
#include "app/views/Picture.h"

#include "framework/Core/KDURLCache.h"

namespace app {

std::shared_ptr<ui::Image> picture(std::string const& url)
{
    return kd::KDURLCache::sharedCache()->imageForURL(url);
}

} // namespace app
