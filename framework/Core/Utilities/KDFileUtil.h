#pragma once

#include "platform/base/Object.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

namespace kd {

// Where the app keeps its files: a base folder Library/Caches/<base name> and a document base
// folder Documents/data/<base name> (the base name is "dostra"), the database copies in the base
// folder, and moves and deletions of files. Class operations only; safe from any thread.
// File-system errors are ignored (the operations answer NO, nil or nothing).
class KDFileUtil : public base::Object {
    BASE_CLASS(KDFileUtil)
public:
    static void setBaseDir(std::string const& name);
    // "jpg", "gif", "png" or "bmp" for an image content type; nil for anything else.
    static std::optional<std::string> isImageContentType(std::string const& contentType);
    // Made when missing.
    static std::string getBaseDir();
    static std::string getDocumentBaseDir();
    // The base folder; when it is missing, made with `create`, else "".
    static std::string getCacheDirWithCreate(bool create);
    static std::string getCacheDir(bool create) { return getCacheDirWithCreate(create); }

    // Fails when the source is missing, or when the target exists and `forceMove` is off (or it
    // can't be deleted); with `forceMove` the target is replaced.
    static bool moveFile(std::string const& from, std::string const& to, bool forceMove);
    static bool moveFileToFileForce(std::string const& from, std::string const& to, bool force)
    {
        return moveFile(from, to, force);
    }

    // Copies the resource file `name` into the base folder unless a copy is already there.
    static void copyAppDbFileToDocument(std::string const& name);
    // The file `name` in the base folder when it exists.
    static std::optional<std::string> getDbFilePath(std::string const& name);

    static void createDir(std::string const& path);
    static std::string getDefaultImgDir();
    static void deleteFile(std::string const& path);
    static void deleteAllCachesImages();
    // The shared URL cache's picture for the URL.
    static std::shared_ptr<ui::Image> kdImage(std::string const& url);

    // Back to "dostra" and no source bundle opened.
    static void resetForTesting();
};

// The text for `key` in the default strings table of the resource bundle "source.bundle";
// `defaultText` when the bundle is missing or has no such key.
std::string sourceBundleLocalizedString(std::string const& key, std::string const& defaultText);
// The same; `bundleName` only names the bundle opened by the first call that finds one, later
// calls keep using that bundle.
std::string sourceBundleLocalizedString(std::string const& key, std::string const& defaultText,
    std::string const& bundleName);

} // namespace kd
