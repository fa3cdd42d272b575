#pragma once

#include "platform/base/Bundle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace testing_support {

// The fixture bundle with the app's pictures added, each a different width so a test can tell
// which one a view shows, and a key window the size of the screen.
class AppViewsTest : public MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        auto bundle = tempRoot() / "resources";
        std::filesystem::copy(fixturePath("bundle"), bundle, std::filesystem::copy_options::recursive);
        for (auto const& [name, width] : pictureWidths()) {
            auto png = ui::Image::withColor(ui::Color::redColor(), { static_cast<double>(width), 4 })->pngData();
            std::ofstream(bundle / name, std::ios::binary).write(reinterpret_cast<char const*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        base::Bundle::setMainPath(bundle.string());
        m_window = ui::Window::create(ui::Screen::main().bounds());
        m_window->makeKeyAndVisible();
    }

    static std::map<std::string, int> const& pictureWidths()
    {
        static std::map<std::string, int> const widths {
            { "message_small_loading@2x.png", 21 },
            { "message_big_loading@2x.png", 41 },
            { "message_network_error@2x.png", 42 },
            { "message_network_not_reachable@2x.png", 43 },
            { "message_server_error@2x.png", 44 },
            { "message_nodata@2x.png", 45 },
            { "common_navbar_bg.png", 31 },
            { "message_no_network_close.png", 22 },
            { "v6_common_border_button_bg.png", 23 },
            { "v6_common_border_button_orange_bg.png", 24 },
            { "tip_red_border_btn.png", 25 },
            { "tip_red_bg_btn.png", 26 },
            { "toast_smile.png", 27 },
            { "arrow.png", 12 },
            { "message_up_arrow.png", 32 },
            { "message_refresh_ok.png", 33 },
            { "message_header_tip.png", 34 },
            { "message_small_loading.png", 35 },
            { "common_loadmore_finish.png", 36 },
        };
        return widths;
    }
    // The name of the bundled picture an image was read from, by its width; "" for none.
    static std::string pictureName(std::shared_ptr<ui::Image> const& image)
    {
        if (!image)
            return "";
        for (auto const& [name, width] : pictureWidths()) {
            if (image->pixelWidth() == width)
                return name;
        }
        return "?";
    }

    std::shared_ptr<ui::Window> m_window;
};

} // namespace testing_support
