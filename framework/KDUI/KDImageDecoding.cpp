/*
 * Decodes a downloaded body off the main thread, stores the picture in the cache, and hands it
 * back on the main thread.
 */
#include "framework/KDUI/KDImageDecoding.h"

#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/base/Dispatch.h"
#include "platform/ui/Image.h"

namespace kd {

void decodeDownloadedImage(base::Data body, std::string key, std::shared_ptr<KDURLCache> cache,
    std::function<void(std::shared_ptr<ui::Image> const&)> done)
{
    // The block owns the body, key, cache and callback, so the caller need keep none of them
    // alive.
    base::dispatchGlobal([body = std::move(body), key = std::move(key), cache = std::move(cache), done = std::move(done)]() mutable {
        auto image = imageFromData(body);
        if (image && cache) {
            // The disk copy is the PNG encoding of the decoded picture, not the raw body that
            // arrived.
            auto png = image->pngData();
            cache->storeImage(image, key);
            cache->storeDataForURL(png, key);
        }
        base::dispatchMain([image = std::move(image), done = std::move(done)] { done(image); });
    });
}

} // namespace kd
