#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace kd {

class KDURLCache;

// The step shared by the URL image view and button after a download: on the default-priority
// global queue the body is decoded; a picture is stored in `cache` under `key`, in memory and as
// its PNG encoding on disk. Then `done` runs on the main thread with the picture, or with null
// when the body was no picture (nothing is stored then). `done` must hold its owners weakly.
void decodeDownloadedImage(base::Data body, std::string key, std::shared_ptr<KDURLCache> cache,
    std::function<void(std::shared_ptr<ui::Image> const&)> done);

} // namespace kd
