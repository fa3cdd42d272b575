#pragma once

#include <cstdint>

namespace ui {
class Button;
}

namespace app {

// The backgrounds and title colours of the app's bordered buttons, by control state. Pictures
// come from the URL cache, stretched with 6-point caps; each look first clears the background.
// A look sets only the states it names; a zero colour leaves that state's title colour unset.
struct VelmoButtonLook {
    char const* normalBackground;
    char const* highlightedBackground;
    char const* selectedBackground;
    std::uint32_t normalTitleColor;
    bool whiteTitleWhenSelected;
};

void applyButtonLook(ui::Button& button, VelmoButtonLook const& look);

} // namespace app
