/*
 * Serves files under /static/ from the sample data folder, and falls back to a generated PNG when
 * no file by that name opens. contentTypeFor picks the reply type from the extension for real
 * files. placeholder reads a size from the name and asks placeholders::picturePng for the image.
 */
#include "tools/placeholders/Placeholder.h"
#include "tools/standin/Context.h"
#include "tools/standin/routes/Routes.h"

#include <fstream>
#include <httplib.h>
#include <regex>
#include <sstream>

namespace standin {

namespace {

std::string contentTypeFor(std::string const& name)
{
    // Only the text after the last dot counts, compared case-sensitively. "a.PNG" and a name with
    // no dot therefore get application/octet-stream.
    auto dot = name.rfind('.');
    auto extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (extension == "png")
        return "image/png";
    if (extension == "jpg" || extension == "jpeg")
        return "image/jpeg";
    if (extension == "gif")
        return "image/gif";
    if (extension == "webp")
        return "image/webp";
    if (extension == "json")
        return "application/json";
    if (extension == "html")
        return "text/html; charset=utf-8";
    return "application/octet-stream";
}

// A picture sized by a "WxH" in its name ("deal-1_300x200.jpg"), else square; sent as PNG
// whatever the name's extension says.
std::string placeholder(std::string const& name)
{
    int width = 320;
    int height = 320;
    std::smatch size;
    // Static, so the pattern is built once. regex_search finds the first WxH anywhere in the name;
    // for example, "deal-1_300x200.jpg" gives 300 by 200.
    static std::regex const sizePattern(R"((\d{1,4})x(\d{1,4}))");
    if (std::regex_search(name, size, sizePattern)) {
        // Each side is held to 1 through 2000, so "0x5000" gives 1 by 2000. At most four digits
        // are captured, so stoi cannot overflow.
        width = std::clamp(std::stoi(size[1]), 1, 2000);
        height = std::clamp(std::stoi(size[2]), 1, 2000);
    }
    auto png = placeholders::picturePng(name, width, height);
    return std::string(png.begin(), png.end());
}

} // namespace

// Pictures and files by name: data/static/<name> when the sample data has it, else a
// placeholder picture.
void addStaticRoutes(Server& server, Context& context)
{
    server.Get(R"(/static/(.+))", [&context](httplib::Request const& request, httplib::Response& response) {
        std::string name = request.matches[1];
        // Any name containing "..", even "a..b.png", gets an empty 404 with no placeholder.
        if (name.find("..") != std::string::npos) {
            response.status = 404;
            return;
        }
        // Opened in binary so the bytes are read unchanged; a missing or unopenable file leaves
        // the stream false.
        std::ifstream file(context.dataFolder() / "static" / name, std::ios::binary);
        if (file) {
            std::stringstream bytes;
            bytes << file.rdbuf();
            response.set_content(bytes.str(), contentTypeFor(name));
            return;
        }
        // Names that are not pictures, such as a .json with no file, also get a PNG here.
        response.set_content(placeholder(name), "image/png");
    });
}

} // namespace standin
