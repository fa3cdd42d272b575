#pragma once

#include "platform/base/Forward.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace ui {
class Image;
}

namespace kd {

// Downloaded files and decoded pictures kept by URL text, on two levels: a memory level of
// decoded images (oldest first, with a running pixel count and an optional pixel budget) and a
// disk level of files under Library/Caches/<name>, one per URL, named by the MD5 of the URL.
// It also reads the pictures of "bundle://" (the app's resources) and "documents://" (the
// Documents folder) pseudo-URLs; their paths never leave those folders.
//
// The shared instance lives for the process. The image views decode downloads and store them
// from the global queue while the main thread reads, so the memory level is guarded by a lock;
// disk files are written atomically, so a reader sees a whole file or none. A memory warning
// empties the memory level.
class KDURLCache : public base::Object {
    BASE_CLASS(KDURLCache)
public:
    // Images of this many pixels (in points) or more stay out of memory unless forced.
    static constexpr double largeImagePixelCount = 640000;

    explicit KDURLCache(std::string name);
    ~KDURLCache() override;

    // A cache whose folders exist and which empties its memory level on memory warnings.
    static std::shared_ptr<KDURLCache> create(std::string const& name = "kdCache");
    static std::shared_ptr<KDURLCache> cacheWithName(std::string const& name);
    static std::shared_ptr<KDURLCache> sharedCache();
    static void setSharedCache(std::shared_ptr<KDURLCache> cache);
    // Forgets the shared and named caches and the temporary-URL counter.
    static void resetForTesting();

    // True when a folder is (or could be made, with its parents) at the path.
    static bool createPathIfNecessary(std::string const& path);
    // Library/Caches/<name>, made with its "lcache" folder when missing.
    static std::string cachePathWithName(std::string const& name);
    // "a/b.png" -> "a/b@2x.png", "a/b" -> "a/b@2x"; a path starting with "." is returned as it is.
    static std::string doubleImageURLPath(std::string const& path);

    // Drops the oldest images until the pixel count is within the budget.
    void expireImagesFromMemory();
    void storeImage(std::shared_ptr<ui::Image> const& image, std::string const& url, bool force);
    void storeImage(std::shared_ptr<ui::Image> const& image, std::string const& url) { storeImage(image, url, /*force=*/false); }

    bool imageExistsFromBundle(std::string const& url) const;
    bool imageExistsFromDocuments(std::string const& url) const;
    std::shared_ptr<ui::Image> loadImageFromBundle(std::string const& url) const;
    std::shared_ptr<ui::Image> loadImageFromDocuments(std::string const& url) const;

    std::optional<std::string> loadEtagFromCacheWithKey(std::string const& key) const;
    // "temp:<n>" from a process-wide counter; the unique form skips URLs that already have a file.
    std::string createTemporaryURL();
    std::string createUniqueTemporaryURL();
    void didReceiveMemoryWarning();
    std::string etagCachePath() const;

    std::string keyForURL(std::string const& url) const;
    std::string cachePathForURL(std::string const& url) const;
    std::string cachePathForKey(std::string const& key) const;
    std::string etagCachePathForKey(std::string const& key) const;

    bool hasDataForURL(std::string const& url) const;
    // Files of any age.
    std::optional<base::Data> dataForURL(std::string const& url) const;
    // Only files modified within the last `expires` seconds; `timestamp` receives the date.
    std::optional<base::Data> dataForURL(std::string const& url, double expires, base::Date* timestamp) const;
    bool hasDataForKey(std::string const& key, double expires) const;
    std::optional<base::Data> dataForKey(std::string const& key, double expires, base::Date* timestamp) const;

    bool hasImageForURL(std::string const& url, bool fromDisk) const;
    // Whether imageForURL(url) finds a picture without going to the network: hasImageForURL
    // from disk, or for a downloaded URL its file in the disk level (a large picture is kept only
    // there, and the memory level starts empty in every process).
    bool hasStoredImageForURL(std::string const& url) const;
    // Memory, then disk; a miss on a URL holding "@2x" is retried once with "@2X".
    std::shared_ptr<ui::Image> imageForURL(std::string const& url);
    std::shared_ptr<ui::Image> imageForURL(std::string const& url, bool fromDisk);

    std::optional<std::string> etagForKey(std::string const& key) const;
    void storeDataForURL(base::Data const& data, std::string const& url);
    void storeDataForKey(base::Data const& data, std::string const& key);
    void storeEtag(std::string const& etag, std::string const& key);

    std::string storeTemporaryData(base::Data const& data);
    // Moves the file of a "file://" URL into the cache; no value when that fails.
    std::optional<std::string> storeTemporaryFile(std::string const& fileUrl);
    // The image in memory (forced) and its PNG encoding on disk, whatever `toDisk` says.
    std::string storeTemporaryImage(std::shared_ptr<ui::Image> const& image, bool toDisk);
    void moveDataForURL(std::string const& oldUrl, std::string const& newUrl);
    void moveDataFromPath(std::string const& path, std::string const& url);
    std::string moveDataFromPathToTemporaryURL(std::string const& path);

    void removeURL(std::string const& url, bool fromDisk);
    void removeKey(std::string const& key);
    // Empties the memory level; with `fromDisk`, also the folder (which is made again, empty).
    void removeAll(bool fromDisk);
    // Back-dates files by the invalidation age, so age-limited reads miss them.
    void invalidateURL(std::string const& url);
    void invalidateKey(std::string const& key);
    void invalidateAll();

    bool disableDiskCache() const { return m_disableDiskCache; }
    void setDisableDiskCache(bool disable) { m_disableDiskCache = disable; }
    bool disableImageCache() const { return m_disableImageCache; }
    void setDisableImageCache(bool disable) { m_disableImageCache = disable; }
    std::string const& cachePath() const { return m_cachePath; }
    void setCachePath(std::string path) { m_cachePath = std::move(path); }
    // 0 means no budget.
    std::uint32_t maxPixelCount() const;
    void setMaxPixelCount(std::uint32_t count);
    double invalidationAge() const { return m_invalidationAge; }
    void setInvalidationAge(double seconds) { m_invalidationAge = seconds; }

private:
    struct MemoryEntry {
        std::shared_ptr<ui::Image> image;
        std::uint32_t pixels = 0;
        std::list<std::string>::iterator position;
    };

    void initWithName();
    void expireLocked();

    std::string m_name;
    std::string m_cachePath;
    double m_invalidationAge = 86400;
    bool m_disableDiskCache = false;
    bool m_disableImageCache = false;

    mutable std::mutex m_memoryMutex;
    std::unordered_map<std::string, MemoryEntry> m_imageCache;
    std::list<std::string> m_imageSortedList;
    std::uint32_t m_totalPixelCount = 0;
    std::uint32_t m_maxPixelCount = 0;
};

} // namespace kd
