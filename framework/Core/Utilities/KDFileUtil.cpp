/*
 * Resolves the app's working folders under Caches and Documents from a settable base name, moves,
 * copies and deletes files, and reads localized text from a sub-bundle. The base name and the
 * loaded sub-bundle live in one process-wide state guarded by a mutex. As a result, setBaseDir
 * affects every folder computed after it, but folders already made are not moved.
 */
#include "framework/Core/Utilities/KDFileUtil.h"

#include "framework/Core/KDURLCache.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/Sandbox.h"
#include "platform/base/Text.h"

#include <cctype>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>

namespace kd {

namespace {

constexpr char const defaultBaseName[] = "dostra";
constexpr char const sourceBundleName[] = "source.bundle";

struct FileUtilState {
    std::mutex mutex;
    std::string baseName = defaultBaseName;
    std::shared_ptr<base::Bundle> sourceBundle;
};

// A function-local static, built on first use and initialised once even when first called from
// several threads.
FileUtilState& fileUtilState()
{
    static FileUtilState state;
    return state;
}

std::string baseName()
{
    auto& state = fileUtilState();
    std::lock_guard lock(state.mutex);
    return state.baseName;
}

std::string baseFolder()
{
    return base::FileManager::join(base::Sandbox::caches(), baseName());
}

std::string lowered(std::string text)
{
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void KDFileUtil::setBaseDir(std::string const& name)
{
    auto& state = fileUtilState();
    std::lock_guard lock(state.mutex);
    state.baseName = name;
}

std::optional<std::string> KDFileUtil::isImageContentType(std::string const& contentType)
{
    // Matching is by substring on the lowered text, in this order: "image/JPEG" gives "jpg",
    // "image/x-png" gives "png", and a type naming none of these gives no value.
    auto type = lowered(contentType);
    if (base::contains(type, "jpeg") || base::contains(type, "pjpeg"))
        return "jpg";
    if (base::contains(type, "gif"))
        return "gif";
    if (base::contains(type, "png") || base::contains(type, "x-png"))
        return "png";
    if (base::contains(type, "x-ms-bmp"))
        return "bmp";
    return std::nullopt;
}

std::string KDFileUtil::getBaseDir()
{
    // The folder is made on every call, so callers can write into it at once.
    auto folder = baseFolder();
    base::FileManager::createDirectory(folder);
    return folder;
}

std::string KDFileUtil::getDocumentBaseDir()
{
    auto folder = base::FileManager::join(base::FileManager::join(base::Sandbox::documents(), "data"), baseName());
    base::FileManager::createDirectory(folder);
    return folder;
}

std::string KDFileUtil::getCacheDirWithCreate(bool create)
{
    auto folder = baseFolder();
    if (base::FileManager::exists(folder))
        return folder;
    // When the folder is missing and create is false, the result is the empty string rather than a
    // path.
    if (!create)
        return "";
    base::FileManager::createDirectory(folder);
    return folder;
}

bool KDFileUtil::moveFile(std::string const& from, std::string const& to, bool forceMove)
{
    if (!base::FileManager::exists(from))
        return false;
    if (base::FileManager::exists(to)) {
        // An existing destination is replaced only when forceMove is set and its removal succeeds;
        // otherwise nothing moves.
        if (!forceMove || !base::FileManager::remove(to))
            return false;
    }
    return base::FileManager::move(from, to);
}

void KDFileUtil::copyAppDbFileToDocument(std::string const& name)
{
    auto source = base::Bundle::main()->pathForResource(name);
    if (!source)
        return;
    // NOTE: a copy already in the base folder is never replaced, even by a newer file that
    // ships with an update: it holds the user's data, and is private like it.
    auto copy = base::FileManager::join(getBaseDir(), name);
    // Sets owner read and write only, and only when the copy happened.
    if (base::FileManager::copy(*source, copy))
        ::chmod(copy.c_str(), 0600);
}

std::optional<std::string> KDFileUtil::getDbFilePath(std::string const& name)
{
    // Calling getBaseDir here also creates the base folder as a side effect.
    auto path = base::FileManager::join(getBaseDir(), name);
    if (!base::FileManager::exists(path))
        return std::nullopt;
    return path;
}

void KDFileUtil::createDir(std::string const& path)
{
    base::FileManager::createDirectory(path);
}

std::string KDFileUtil::getDefaultImgDir()
{
    // The image folder itself is not created here.
    return base::FileManager::join(getBaseDir(), "image");
}

void KDFileUtil::deleteFile(std::string const& path)
{
    if (!base::FileManager::exists(path))
        return;
    // The error_code form reports failure instead of throwing; std::filesystem::remove also fails
    // on a non-empty folder.
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error)
        base::logLine("Error: " + error.message() + " delete file:" + path);
}

void KDFileUtil::deleteAllCachesImages()
{
    base::FileManager::remove(getDefaultImgDir());
}

std::shared_ptr<ui::Image> KDFileUtil::kdImage(std::string const& url)
{
    return KDURLCache::sharedCache()->imageForURL(url);
}

void KDFileUtil::resetForTesting()
{
    auto& state = fileUtilState();
    std::lock_guard lock(state.mutex);
    state.baseName = defaultBaseName;
    // Dropping the bundle makes the next localized lookup load it again.
    state.sourceBundle = nullptr;
}

std::string sourceBundleLocalizedString(std::string const& key, std::string const& defaultText)
{
    return sourceBundleLocalizedString(key, defaultText, sourceBundleName);
}

std::string sourceBundleLocalizedString(std::string const& key, std::string const& defaultText,
    std::string const& bundleName)
{
    std::shared_ptr<base::Bundle> bundle;
    {
        auto& state = fileUtilState();
        std::lock_guard lock(state.mutex);
        // The sub-bundle is looked up under the lock and kept; when the lookup finds nothing, the
        // next call tries again.
        if (!state.sourceBundle)
            state.sourceBundle = base::Bundle::main()->subBundle(bundleName);
        bundle = state.sourceBundle;
    }
    // With no sub-bundle the caller's default text is returned; the string lookup below runs
    // outside the lock, on the copied pointer.
    if (!bundle)
        return defaultText;
    return bundle->localizedString(key, defaultText);
}

} // namespace kd
