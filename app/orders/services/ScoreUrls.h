#pragma once

#include <optional>
#include <string>

// Checks of the URLs the points clients are handed by their callers.
namespace app::score_urls {

// base followed by `path` when `path` is a path on base's host ("/..." but not "//...") and the
// result still names base's scheme, host and port; no value otherwise.
std::optional<std::string> pageOnHost(std::string const& base, std::string const& path);
// Whether the URL is http(s) on the passport or the company API host, as the host table names
// them (scheme, host and port alike).
bool isSignOnHost(std::string const& url);
// The same, and the URL is https: the hosts the app's client certificates may go to.
bool isConfiguredHttpsHost(std::string const& url);

} // namespace app::score_urls
