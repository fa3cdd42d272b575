/*
 * Loads pictures by name through ImageHelper on the first request and keeps each non-null result
 * in one shared map. Entries stay until they are removed, cleared for tests or dropped on a memory
 * warning.
 */
#include "framework/Core/Utilities/ImageCache.h"

#include "framework/Core/Utilities/ImageHelper.h"
#include "platform/ui/Image.h"

namespace kd {

ImageCache& ImageCache::sharedInstance()
{
    static ImageCache instance;
    return instance;
}

void ImageCache::resetForTesting()
{
    sharedInstance().m_myCache.clear();
}

void ImageCache::addImageToCache(std::optional<std::string> const& name)
{
    getImageByName(name);
}

std::shared_ptr<ui::Image> ImageCache::getImageByName(std::optional<std::string> const& name)
{
    if (!name)
        return nullptr;
    if (auto found = m_myCache.find(*name); found != m_myCache.end())
        return found->second;
    auto image = ImageHelper::imageNamed(*name);
    // Only found pictures are kept, so a name with no file is searched for again on every call.
    if (image)
        m_myCache.emplace(*name, image);
    return image;
}

void ImageCache::removeImageFromCache(std::string const& name)
{
    m_myCache.erase(name);
}

void ImageCache::respondToMemoryWarning()
{
    m_myCache.clear();
}

} // namespace kd
