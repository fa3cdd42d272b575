/*
 * Finds picture files by walking a folder and matching the last path component, then decodes them
 * from disk; imageNamed and DCIMImageNamed both rely on pathForItemNamed. Remote pictures are
 * fetched with a blocking request and decoded from the reply bytes.
 */
#include "framework/Core/Utilities/ImageHelper.h"

#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Sandbox.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Url.h"
#include "platform/ui/Image.h"

#include <filesystem>

namespace kd {

std::optional<std::string> ImageHelper::pathForItemNamed(std::string const& name, std::string const& folder)
{
    for (auto const& relative : base::FileManager::enumerate(folder)) {
        // The comparison is exact and case-sensitive, so "a.png" matches "sub/a.png" but not
        // "A.png".
        if (std::filesystem::path(relative).filename() == name)
            return base::FileManager::join(folder, relative);
    }
    return std::nullopt;
}

std::shared_ptr<ui::Image> ImageHelper::imageNamed(std::string const& name)
{
    auto path = pathForItemNamed(name, base::Bundle::main()->path());
    if (!path)
        path = pathForItemNamed(name, base::Sandbox::documents());
    if (!path)
        return nullptr;
    return ui::Image::contentsOfFile(*path);
}

std::shared_ptr<ui::Image> ImageHelper::imageFromURLString(std::string const& urlText)
{
    auto url = net::Url::parse(urlText);
    if (!url || !(url->isScheme("http") || url->isScheme("https")))
        return nullptr;
    auto request = net::FormRequest::create(url);
    request->setReplyKind(net::ReplyKind::Picture);
    // Blocks the calling thread until the reply arrives.
    request->startSynchronous();
    auto const& data = request->responseData();
    if (data.empty())
        return nullptr;
    return ui::Image::decode(data);
}

std::string ImageHelper::dcimFolder()
{
    // Two levels above the sandbox root, so this reads outside the app's own folders.
    return base::FileManager::join(base::Sandbox::root(), "../../Media/DCIM");
}

std::vector<std::string> ImageHelper::DCIMImages()
{
    std::vector<std::string> names;
    for (auto const& relative : base::FileManager::enumerate(dcimFolder())) {
        // A case-sensitive suffix test: "IMG_1.JPG" is listed, "img_1.jpg" is not.
        if (relative.ends_with("JPG"))
            names.push_back(relative);
    }
    return names;
}

std::shared_ptr<ui::Image> ImageHelper::DCIMImageNamed(std::string const& name)
{
    auto path = pathForItemNamed(name, dcimFolder());
    return path ? ui::Image::contentsOfFile(*path) : nullptr;
}

} // namespace kd
