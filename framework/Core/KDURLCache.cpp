#include "framework/Core/KDURLCache.h"

#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/Sandbox.h"
#include "platform/ui/Image.h"

#include <atomic>
#include <limits>
#include <map>

namespace kd {

namespace {

constexpr std::string_view bundleScheme = "bundle://";
constexpr std::string_view documentsScheme = "documents://";
constexpr std::string_view fileScheme = "file://";
// With infinite age, nowSeconds() − expires is −infinity, so every existing file counts as fresh.
constexpr double anyAge = std::numeric_limits<double>::infinity();
// A stored copy is a reply (8 MB at most), a picture (16 MB) or a picture encoded again as PNG;
// a file past this is none the cache wrote and is not read. An entity tag is a header's value.
constexpr std::uint64_t dataFileLimit = 64 * 1024 * 1024;
constexpr std::uint64_t etagFileLimit = 8 * 1024;

// The mutex guards both the shared cache and the by-name map. Named caches stay alive until
// resetForTesting clears them.
struct ClassState {
    std::mutex mutex;
    std::shared_ptr<KDURLCache> shared;
    std::map<std::string, std::shared_ptr<KDURLCache>> named;
};

ClassState& classState()
{
    static ClassState state;
    return state;
}

std::atomic<int>& temporaryCounter()
{
    // One counter serves every cache instance, so temporary URLs do not repeat within the process
    // until resetForTesting sets it back to 0.
    static std::atomic<int> counter { 0 };
    return counter;
}

// Width x height in points, cut to a whole number.
double pixelsOf(ui::Image const& image)
{
    auto size = image.size();
    return size.width * size.height;
}

// Negative values, zero and NaN all fail pixels > 0 and give 0. Huge values clamp, so 1e10 gives
// 4294967295, and 12.7 truncates to 12.
std::uint32_t wholePixels(double pixels)
{
    if (!(pixels > 0))
        return 0;
    if (pixels >= double(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(pixels);
}

// The picture of a pseudo-URL's file; when only its "@2x" form is there, that one (as the
// platform's file loader finds it on a retina screen).
std::shared_ptr<ui::Image> imageAtPseudoPath(std::optional<std::string> const& path)
{
    if (!path)
        return nullptr;
    if (base::FileManager::exists(*path))
        return ui::Image::contentsOfFile(*path);
    auto doubled = KDURLCache::doubleImageURLPath(*path);
    if (base::FileManager::exists(doubled))
        return ui::Image::contentsOfFile(doubled);
    return nullptr;
}

std::optional<std::string> bundleFilePath(std::string const& url)
{
    if (!isBundleURL(url))
        return std::nullopt;
    return bundleResourcePath(std::string_view(url).substr(bundleScheme.size()));
}

std::optional<std::string> documentsFilePath(std::string const& url)
{
    if (!isDocumentsURL(url))
        return std::nullopt;
    return documentsPath(std::string_view(url).substr(documentsScheme.size()));
}

} // namespace

KDURLCache::KDURLCache(std::string name)
    : m_name(std::move(name))
{
}

KDURLCache::~KDURLCache()
{
    // This removes the observer added in initWithName, whose callback captures the raw this
    // pointer, so it cannot run after destruction.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<KDURLCache> KDURLCache::create(std::string const& name)
{
    // The constructor only stores the name; initWithName must run before the cache has a path.
    auto cache = std::make_shared<KDURLCache>(name);
    cache->initWithName();
    return cache;
}

void KDURLCache::initWithName()
{
    m_cachePath = cachePathWithName(m_name);
    // This is the number of seconds by which invalidation sets a file's modification time back.
    m_invalidationAge = 86400;
    // The registration goes through a weak reference; the callback clears only the memory level.
    base::NotificationCenter::defaultCenter().addObserver(base::weakFrom(this),
        base::notifications::applicationDidReceiveMemoryWarning, nullptr,
        [this](base::Notification const&) { didReceiveMemoryWarning(); });
}

std::shared_ptr<KDURLCache> KDURLCache::cacheWithName(std::string const& name)
{
    auto& state = classState();
    std::lock_guard lock(state.mutex);
    // operator[] inserts an empty slot that is filled on first use, so the same name always
    // returns the same instance.
    auto& cache = state.named[name];
    if (!cache)
        cache = create(name);
    return cache;
}

std::shared_ptr<KDURLCache> KDURLCache::sharedCache()
{
    auto& state = classState();
    std::lock_guard lock(state.mutex);
    if (!state.shared)
        state.shared = create();
    return state.shared;
}

void KDURLCache::setSharedCache(std::shared_ptr<KDURLCache> cache)
{
    auto& state = classState();
    std::lock_guard lock(state.mutex);
    // The replaced instance stays alive for anyone still holding it.
    state.shared = std::move(cache);
}

void KDURLCache::resetForTesting()
{
    auto& state = classState();
    std::lock_guard lock(state.mutex);
    state.shared = nullptr;
    state.named.clear();
    temporaryCounter() = 0;
}

bool KDURLCache::createPathIfNecessary(std::string const& path)
{
    // True when the path already exists, otherwise the result of creating the directory.
    return base::FileManager::exists(path) || base::FileManager::createDirectory(path);
}

std::string KDURLCache::cachePathWithName(std::string const& name)
{
    auto caches = base::Sandbox::caches();
    auto path = base::FileManager::join(caches, name);
    // The caches root, then the cache's own folder, then its "lcache" subfolder are made in that
    // order, since each lies inside the one before; failures are ignored.
    createPathIfNecessary(caches);
    createPathIfNecessary(path);
    createPathIfNecessary(base::FileManager::join(path, "lcache"));
    return path;
}

std::string KDURLCache::doubleImageURLPath(std::string const& path)
{
    // A path starting with a dot, such as ".hidden", comes back unchanged.
    if (path.starts_with('.'))
        return path;
    auto slash = path.rfind('/');
    auto nameStart = slash == std::string::npos ? 0 : slash + 1;
    auto dot = path.rfind('.');
    // When the last path part has no dot, "@2x" is appended: in "dir.v/icon" the dot at 3 lies
    // before the name start at 6, giving "dir.v/icon@2x".
    if (dot == std::string::npos || dot <= nameStart)
        return path + "@2x";
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

std::uint32_t KDURLCache::maxPixelCount() const
{
    std::lock_guard lock(m_memoryMutex);
    return m_maxPixelCount;
}

void KDURLCache::setMaxPixelCount(std::uint32_t count)
{
    std::lock_guard lock(m_memoryMutex);
    m_maxPixelCount = count;
}

void KDURLCache::expireImagesFromMemory()
{
    std::lock_guard lock(m_memoryMutex);
    // The caller must hold m_memoryMutex before calling expireLocked.
    expireLocked();
}

void KDURLCache::expireLocked()
{
    // The oldest insertions are evicted first, and the total is checked after each one. With a
    // budget of 100 and entries of 60, 50 and 40 (total 150), the 60 goes, the total drops to 90,
    // and the loop stops. If the list empties while the total is still over budget, the loop
    // simply ends.
    while (!m_imageSortedList.empty()) {
        auto entry = m_imageCache.find(m_imageSortedList.front());
        if (entry != m_imageCache.end()) {
            m_totalPixelCount -= std::min(m_totalPixelCount, entry->second.pixels);
            m_imageCache.erase(entry);
        }
        m_imageSortedList.pop_front();
        if (m_totalPixelCount <= m_maxPixelCount)
            return;
    }
}

void KDURLCache::storeImage(std::shared_ptr<ui::Image> const& image, std::string const& url, bool force)
{
    // force skips both the disable flag and the large-picture limit.
    if (!image || (!force && m_disableImageCache))
        return;
    double pixels = pixelsOf(*image);
    if (!force && pixels >= largeImagePixelCount)
        return;
    auto whole = wholePixels(pixels);

    std::lock_guard lock(m_memoryMutex);
    // Replacing a URL first removes its old pixels and list slot, so the total stays exact.
    if (auto existing = m_imageCache.find(url); existing != m_imageCache.end()) {
        m_totalPixelCount -= std::min(m_totalPixelCount, existing->second.pixels);
        m_imageSortedList.erase(existing->second.position);
        m_imageCache.erase(existing);
    }
    m_totalPixelCount += whole;
    // A budget of 0 means unlimited. Eviction runs before the new URL joins the list, so the
    // insert never evicts its own picture: with a budget of 100, 80 held and 50 new, the 80 is
    // evicted and 50 remains. A single picture above the budget is still kept.
    if (m_maxPixelCount && m_totalPixelCount > m_maxPixelCount)
        expireLocked();
    m_imageSortedList.push_back(url);
    // The entry keeps its list position so that removal needs no search.
    m_imageCache[url] = MemoryEntry { image, whole, std::prev(m_imageSortedList.end()) };
}

bool KDURLCache::imageExistsFromBundle(std::string const& url) const
{
    auto path = bundleFilePath(url);
    return path && base::FileManager::exists(*path);
}

bool KDURLCache::imageExistsFromDocuments(std::string const& url) const
{
    auto path = documentsFilePath(url);
    return path && base::FileManager::exists(*path);
}

std::shared_ptr<ui::Image> KDURLCache::loadImageFromBundle(std::string const& url) const
{
    return imageAtPseudoPath(bundleFilePath(url));
}

std::shared_ptr<ui::Image> KDURLCache::loadImageFromDocuments(std::string const& url) const
{
    return imageAtPseudoPath(documentsFilePath(url));
}

std::optional<std::string> KDURLCache::loadEtagFromCacheWithKey(std::string const& key) const
{
    // The read is capped at etagFileLimit bytes.
    return base::FileManager::readText(etagCachePathForKey(key), etagFileLimit);
}

std::string KDURLCache::createTemporaryURL()
{
    // The atomic post-increment gives "temp:0", "temp:1" and so on, with no two calls sharing a
    // number.
    return "temp:" + std::to_string(temporaryCounter()++);
}

std::string KDURLCache::createUniqueTemporaryURL()
{
    auto url = createTemporaryURL();
    // Numbers whose file is still on disk are skipped, for example after the counter restarts at
    // 0.
    while (hasDataForURL(url))
        url = createTemporaryURL();
    return url;
}

void KDURLCache::didReceiveMemoryWarning()
{
    // Only the memory level is dropped; disk files stay.
    removeAll(/*fromDisk=*/false);
}

std::string KDURLCache::etagCachePath() const
{
    return base::FileManager::join(m_cachePath, "lcache");
}

std::string KDURLCache::keyForURL(std::string const& url) const
{
    // Any URL maps to a flat file name of 32 hex digits, so slashes and query text never reach the
    // path.
    return md5Hash(url);
}

std::string KDURLCache::cachePathForURL(std::string const& url) const
{
    return cachePathForKey(keyForURL(url));
}

std::string KDURLCache::cachePathForKey(std::string const& key) const
{
    return base::FileManager::join(m_cachePath, key);
}

std::string KDURLCache::etagCachePathForKey(std::string const& key) const
{
    return base::FileManager::join(etagCachePath(), key);
}

bool KDURLCache::hasDataForURL(std::string const& url) const
{
    return base::FileManager::exists(cachePathForURL(url));
}

std::optional<base::Data> KDURLCache::dataForURL(std::string const& url) const
{
    return dataForURL(url, anyAge, nullptr);
}

std::optional<base::Data> KDURLCache::dataForURL(std::string const& url, double expires, base::Date* timestamp) const
{
    return dataForKey(keyForURL(url), expires, timestamp);
}

bool KDURLCache::hasDataForKey(std::string const& key, double expires) const
{
    auto modified = base::FileManager::modificationDate(cachePathForKey(key));
    // A file is fresh when its modification time ≥ now − expires: with now at 1000 and expires at
    // 300, it must be modified at 700 or later.
    return modified && modified->seconds >= base::Clock::nowSeconds() - expires;
}

std::optional<base::Data> KDURLCache::dataForKey(std::string const& key, double expires, base::Date* timestamp) const
{
    auto path = cachePathForKey(key);
    auto modified = base::FileManager::modificationDate(path);
    // On a stale or missing file the timestamp is left untouched.
    if (!modified || modified->seconds < base::Clock::nowSeconds() - expires)
        return std::nullopt;
    auto data = base::FileManager::readData(path, dataFileLimit);
    // The timestamp is written only when the read succeeded.
    if (data && timestamp)
        *timestamp = *modified;
    return data;
}

bool KDURLCache::hasImageForURL(std::string const& url, bool fromDisk) const
{
    {
        std::lock_guard lock(m_memoryMutex);
        // The lock covers only the memory lookup and is released before any file check.
        if (m_imageCache.contains(url))
            return true;
    }
    if (!fromDisk)
        return false;
    // A pseudo-URL also counts when only its "@2x" file exists.
    if (isBundleURL(url))
        return imageExistsFromBundle(url) || imageExistsFromBundle(doubleImageURLPath(url));
    if (isDocumentsURL(url))
        return imageExistsFromDocuments(url) || imageExistsFromDocuments(doubleImageURLPath(url));
    return false;
}

bool KDURLCache::hasStoredImageForURL(std::string const& url) const
{
    if (hasImageForURL(url, /*fromDisk=*/true))
        return true;
    // Only network URLs consult the hashed disk store.
    return !isBundleURL(url) && !isDocumentsURL(url) && hasDataForURL(url);
}

std::shared_ptr<ui::Image> KDURLCache::imageForURL(std::string const& url)
{
    if (auto image = imageForURL(url, /*fromDisk=*/true))
        return image;
    auto doubled = url.find("@2x");
    if (doubled == std::string::npos)
        return nullptr;
    auto retry = url;
    retry.replace(doubled, 3, "@2X");
    return imageForURL(retry, /*fromDisk=*/true);
}

std::shared_ptr<ui::Image> KDURLCache::imageForURL(std::string const& url, bool fromDisk)
{
    {
        std::lock_guard lock(m_memoryMutex);
        if (auto entry = m_imageCache.find(url); entry != m_imageCache.end())
            return entry->second.image;
    }
    if (!fromDisk)
        return nullptr;
    if (isBundleURL(url) || isDocumentsURL(url)) {
        // A pseudo-URL picture goes through storeImage, which ignores a null image.
        auto image = isBundleURL(url) ? loadImageFromBundle(url) : loadImageFromDocuments(url);
        storeImage(image, url);
        return image;
    }
    // NOTE: disk hits are decoded on every read and never promoted to memory, which keeps large
    // downloads out of the memory level.
    auto data = dataForURL(url);
    if (!data)
        return nullptr;
    auto image = ui::Image::decode(*data);
    // Named after the URL's last path part, so a screen's text says which picture it shows.
    auto path = url.substr(0, url.find_first_of("?#"));
    return image ? image->withResourceName(path.substr(path.find_last_of('/') + 1)) : nullptr;
}

std::optional<std::string> KDURLCache::etagForKey(std::string const& key) const
{
    return loadEtagFromCacheWithKey(key);
}

void KDURLCache::storeDataForURL(base::Data const& data, std::string const& url)
{
    storeDataForKey(data, keyForURL(url));
}

void KDURLCache::storeDataForKey(base::Data const& data, std::string const& key)
{
    // When the disk level is disabled, nothing is written, although callers such as
    // storeTemporaryData still return a URL.
    if (m_disableDiskCache)
        return;
    base::FileManager::writeAtomically(cachePathForKey(key), data);
}

void KDURLCache::storeEtag(std::string const& etag, std::string const& key)
{
    base::FileManager::writeAtomically(etagCachePathForKey(key), etag);
}

std::string KDURLCache::storeTemporaryData(base::Data const& data)
{
    auto url = createUniqueTemporaryURL();
    storeDataForURL(data, url);
    return url;
}

std::optional<std::string> KDURLCache::storeTemporaryFile(std::string const& fileUrl)
{
    if (!fileUrl.starts_with(fileScheme))
        return std::nullopt;
    auto path = base::percentDecode(std::string_view(fileUrl).substr(fileScheme.size()));
    if (!path || !path->starts_with('/') || !base::FileManager::exists(*path))
        return std::nullopt;
    auto url = createUniqueTemporaryURL();
    if (!base::FileManager::move(*path, cachePathForURL(url)))
        return std::nullopt;
    return url;
}

std::string KDURLCache::storeTemporaryImage(std::shared_ptr<ui::Image> const& image, bool /*toDisk*/)
{
    // NOTE: the picture is written to disk whatever the flag says.
    auto url = createUniqueTemporaryURL();
    if (!image)
        return url;
    // force keeps the picture in memory regardless of the disable flag or its size.
    storeImage(image, url, /*force=*/true);
    storeDataForURL(image->pngData(), url);
    return url;
}

void KDURLCache::moveDataForURL(std::string const& oldUrl, std::string const& newUrl)
{
    // imageForURL may load the picture from memory, a pseudo-URL or disk, and it is then stored in
    // memory under the new URL.
    if (auto image = imageForURL(oldUrl)) {
        storeImage(image, newUrl);
        // Only the old memory entry is dropped here; the disk file is renamed next.
        removeURL(oldUrl, /*fromDisk=*/false);
    }
    auto oldPath = cachePathForURL(oldUrl);
    if (base::FileManager::exists(oldPath))
        base::FileManager::move(oldPath, cachePathForURL(newUrl));
}

void KDURLCache::moveDataFromPath(std::string const& path, std::string const& url)
{
    // The result of the move is ignored, and a failed move leaves nothing under the URL.
    base::FileManager::move(path, cachePathForURL(url));
}

std::string KDURLCache::moveDataFromPathToTemporaryURL(std::string const& path)
{
    auto url = createUniqueTemporaryURL();
    moveDataFromPath(path, url);
    return url;
}

void KDURLCache::removeURL(std::string const& url, bool fromDisk)
{
    {
        std::lock_guard lock(m_memoryMutex);
        if (auto entry = m_imageCache.find(url); entry != m_imageCache.end()) {
            // The removed picture's pixels leave the count too, or a pixel budget would keep
            // evicting pictures that are long gone.
            m_totalPixelCount -= std::min(m_totalPixelCount, entry->second.pixels);
            m_imageSortedList.erase(entry->second.position);
            m_imageCache.erase(entry);
        }
    }
    if (fromDisk)
        removeKey(keyForURL(url));
}

void KDURLCache::removeKey(std::string const& key)
{
    auto path = cachePathForKey(key);
    // Only the disk file goes; a memory entry under the URL stays.
    if (base::FileManager::exists(path))
        base::FileManager::remove(path);
}

void KDURLCache::removeAll(bool fromDisk)
{
    {
        std::lock_guard lock(m_memoryMutex);
        // The map, the order list and the total are cleared together, so the count matches the
        // empty map.
        m_imageCache.clear();
        m_imageSortedList.clear();
        m_totalPixelCount = 0;
    }
    if (!fromDisk)
        return;
    // NOTE: the "lcache" folder is not made again; the ETag store is unused.
    base::FileManager::remove(m_cachePath);
    createPathIfNecessary(m_cachePath);
}

void KDURLCache::invalidateURL(std::string const& url)
{
    invalidateKey(keyForURL(url));
}

void KDURLCache::invalidateKey(std::string const& key)
{
    auto path = cachePathForKey(key);
    if (base::FileManager::exists(path))
        base::FileManager::setModificationDate(path, base::Date { base::Clock::nowSeconds() - m_invalidationAge });
}

void KDURLCache::invalidateAll()
{
    base::Date date { base::Clock::nowSeconds() - m_invalidationAge };
    for (auto const& relative : base::FileManager::enumerate(m_cachePath)) {
        auto path = base::FileManager::join(m_cachePath, relative);
        // Directories keep their dates; each file the enumeration returns is set back to the same
        // time.
        if (!base::FileManager::isDirectory(path))
            base::FileManager::setModificationDate(path, date);
    }
}

} // namespace kd
