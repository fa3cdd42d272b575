#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace kd {

// Finds pictures by file name in the app's resources and the Documents folder, in the photo
// folder beside the sandbox, or at a URL. Class operations only; main thread.
class ImageHelper {
public:
    // folder + the relative path of the first entry below it (in the file manager's order)
    // whose last path component is `name`.
    static std::optional<std::string> pathForItemNamed(std::string const& name, std::string const& folder);
    // The first match in the app's resources, else in Documents.
    static std::shared_ptr<ui::Image> imageNamed(std::string const& name);
    // Downloaded synchronously; only http and https URLs are fetched.
    static std::shared_ptr<ui::Image> imageFromURLString(std::string const& urlText);
    // The relative paths of the "JPG" files of the photo folder.
    static std::vector<std::string> DCIMImages();
    static std::shared_ptr<ui::Image> DCIMImageNamed(std::string const& name);

private:
    static std::string dcimFolder();
};

} // namespace kd
