#pragma once

#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace app {

// The picture at `url` from the shared URL cache: a "bundle://" name of the app's own images or
// a downloaded one; null while the cache doesn't hold it. Main thread.
std::shared_ptr<ui::Image> picture(std::string const& url);

} // namespace app
