/*
 * Points the shared cookie store and download cache at the sandbox's library and caches folders.
 */
#include "platform/net/SandboxStorage.h"

#include "platform/base/Sandbox.h"
#include "platform/net/CookieStore.h"
#include "platform/net/DownloadCache.h"

#include <filesystem>

namespace net {

void useSandboxStorage()
{
    std::filesystem::path library = base::Sandbox::library();
    CookieStore::shared().setStorageFile(library / "Cookies" / "Cookies.json");
    DownloadCache::shared()->setStoragePath(std::filesystem::path(base::Sandbox::caches()) / "URLCache");
}

} // namespace net
