#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

// Every picture the app or the framework names in its sources ("bundle://name.png" or a bare
// "name.png") ships as a placeholder: listed in resources/placeholders.txt and written into
// resources/. Names put together at run time ("home_coin_%i@2x.png", a prefix before a common
// part) are listed there by hand.

namespace {

namespace fs = std::filesystem;

std::string readFile(fs::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ShippedPictures, EveryPictureTheSourcesNameIsAPlaceholderOfTheResources)
{
    fs::path const root = MIRELLE_SOURCE_DIR;
    std::set<std::string> listed;
    std::istringstream list(readFile(root / "resources/placeholders.txt"));
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        if (std::string name; words >> name)
            listed.insert(name);
    }
    ASSERT_GT(listed.size(), 100u);

    // A file part's name in an upload, not a picture of the bundle.
    std::set<std::string> const notPictures { "topic.jpg" };
    std::regex const named(R"re("(?:bundle://)?([A-Za-z][A-Za-z0-9_@-]*\.(?:png|jpg))")re");
    std::set<std::string> missing;
    int found = 0;
    for (auto const* layer : { "app", "framework" }) {
        for (auto const& entry : fs::recursive_directory_iterator(root / layer)) {
            if (entry.path().extension() != ".h" && entry.path().extension() != ".cpp")
                continue;
            auto const source = readFile(entry.path());
            for (std::sregex_iterator it(source.begin(), source.end(), named), end; it != end; ++it) {
                auto const name = (*it)[1].str();
                if (notPictures.contains(name))
                    continue;
                ++found;
                if (!listed.contains(name) || !fs::exists(root / "resources" / name))
                    missing.insert(name + " (" + fs::relative(entry.path(), root).string() + ")");
            }
        }
    }
    EXPECT_GT(found, 100);
    EXPECT_TRUE(missing.empty()) << "named but not shipped: " << testing::PrintToString(missing);
}

} // namespace
