/*
 * Decides whether a page may reach local files. Only a file URL whose percent-decoded path
 * resolves to a place strictly inside the main bundle's folder qualifies. A missing bundle, a path
 * that cannot be decoded or any filesystem error answers no.
 */
#include "platform/ui/PageEngine.h"

#include "platform/base/Bundle.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/Url.h"

#include <filesystem>

namespace ui {

bool PageEngine::mayReachFiles(net::Url const* page)
{
    if (!page || !page->isFileUrl())
        return false;
    auto bundle = base::Bundle::main();
    auto path = base::percentDecode(page->path());
    if (!bundle || !path || path->empty())
        return false;
    std::error_code error;
    // weakly_canonical resolves "..", so "bundle/../other" is judged by where it really points.
    auto folder = std::filesystem::weakly_canonical(bundle->path(), error);
    if (error)
        return false;
    auto file = std::filesystem::weakly_canonical(*path, error);
    if (error)
        return false;
    // Inside the folder: the relative path neither climbs out nor is the folder itself.
    auto relative = file.lexically_relative(folder);
    // With folder /app, the file /app/x.html gives "x.html" and true, /app itself gives "." and
    // false, and /other gives "../other" and false.
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

} // namespace ui
