#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {
class Bundle;
}
namespace ui {
class Image;
}

// The core library's device and path functions. Device answers come from the platform's device
// profile; they are safe from any thread.
namespace kd {

// The IPv4 address of the Wi-Fi interface "en0" (the device profile says which host interface
// that is), the last one when it has several; "error" when it has none.
std::string en0IpAddress();

// The hardware address of "en0" as upper-case hex pairs joined by the separator
// ("A1:B2:..."); nil when the interface has none. From system 7 on it reads 02:00:00:00:00:00.
std::optional<std::string> macAddressString();
std::optional<std::string> macAddressStringWithSeparator(std::string_view separator);

// YES unless the system version is lower than `version`, digit runs compared as numbers
// ("7.0.4" is at least "7.0"; "9.3" is below "10.0").
bool isSystemVersionAtLeast(std::string_view version);
bool isIOS7OrLater();

// The shared URL cache's picture for the URL (memory, then disk).
std::shared_ptr<ui::Image> cachedImageForURL(std::string const& url);

bool isBundleURL(std::string_view url);
bool isDocumentsURL(std::string_view url);

std::shared_ptr<base::Bundle> resourceBundle();
// The path inside the resource folder or the Documents folder; no value for a path that is
// absolute or would leave the folder.
std::optional<std::string> bundleResourcePath(std::string_view relativePath);
std::optional<std::string> documentsPath(std::string_view relativePath);

} // namespace kd
