#include "framework/Core/Utilities/KDCoreFunctions.h"

#include "framework/Core/KDURLCache.h"
#include "platform/base/Bundle.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/Sandbox.h"
#include "platform/base/Text.h"

#include <cctype>
#include <cstdio>

namespace kd {

namespace {

constexpr std::string_view bundleUrlScheme = "bundle://";
constexpr std::string_view documentsUrlScheme = "documents://";

} // namespace

std::string en0IpAddress()
{
    auto addresses = base::DeviceProfile::current()->interfaceAddresses("en0");
    if (!addresses || addresses->ipv4.empty())
        return "error";
    // When several addresses are present, the profile's list order decides which one is returned.
    return addresses->ipv4.back();
}

std::optional<std::string> macAddressString()
{
    return macAddressStringWithSeparator(":");
}

std::optional<std::string> macAddressStringWithSeparator(std::string_view separator)
{
    auto addresses = base::DeviceProfile::current()->interfaceAddresses("en0");
    if (!addresses) {
        base::logLine("Error: if_nametoindex error");
        return std::nullopt;
    }
    if (!addresses->mac) {
        base::logLine("Error: sysctl, take 2");
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = 0; i < addresses->mac->size(); ++i) {
        char pair[3];
        // Two lower-case hex digits per byte; the three-byte buffer holds them plus the
        // terminator.
        std::snprintf(pair, sizeof pair, "%02x", (*addresses->mac)[i]);
        text += pair;
        // Separators go only between pairs: bytes a1 and b2 with ":" give "a1:b2", which becomes
        // "A1:B2" below.
        if (i + 1 < addresses->mac->size())
            text += separator;
    }
    // NOTE: the separator is upper-cased with the digits; stored device ids were made this way.
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool isSystemVersionAtLeast(std::string_view version)
{
    // Equal versions count as at least: "7" against "7" is not less, so the result is true.
    return base::compareNumeric(base::DeviceProfile::current()->systemVersion, version) != std::strong_ordering::less;
}

bool isIOS7OrLater()
{
    return isSystemVersionAtLeast("7");
}

std::shared_ptr<ui::Image> cachedImageForURL(std::string const& url)
{
    return KDURLCache::sharedCache()->imageForURL(url);
}

bool isBundleURL(std::string_view url)
{
    return url.starts_with(bundleUrlScheme);
}

bool isDocumentsURL(std::string_view url)
{
    return url.starts_with(documentsUrlScheme);
}

std::shared_ptr<base::Bundle> resourceBundle()
{
    return base::Bundle::main();
}

std::optional<std::string> bundleResourcePath(std::string_view relativePath)
{
    // resolveInside gives no value when the joined result would lie outside the folder.
    return base::FileManager::resolveInside(resourceBundle()->path(), relativePath);
}

std::optional<std::string> documentsPath(std::string_view relativePath)
{
    return base::FileManager::resolveInside(base::Sandbox::documents(), relativePath);
}

} // namespace kd
