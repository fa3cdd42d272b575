#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

namespace kd {

// Pictures by file name, loaded once through ImageHelper::imageNamed and kept until removed or
// until a memory warning is passed on to it. One instance, which can't be copied; main thread only.
class ImageCache {
public:
    ImageCache(ImageCache const&) = delete;
    ImageCache& operator=(ImageCache const&) = delete;

    static ImageCache& sharedInstance();
    static void resetForTesting();

    // Loads and keeps the picture when the name is given and not yet cached.
    void addImageToCache(std::optional<std::string> const& name);
    // The cached picture, else loaded and kept as by addImageToCache; null when there is none.
    std::shared_ptr<ui::Image> getImageByName(std::optional<std::string> const& name);
    void removeImageFromCache(std::string const& name);
    void respondToMemoryWarning();

    std::map<std::string, std::shared_ptr<ui::Image>> const& myCache() const { return m_myCache; }

private:
    ImageCache() = default;

    std::map<std::string, std::shared_ptr<ui::Image>> m_myCache;
};

} // namespace kd
