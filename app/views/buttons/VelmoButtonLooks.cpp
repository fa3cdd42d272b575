/*
 * Applies a button look by setting per-state background pictures from the URL cache and per-state
 * title colours; the highlighted title is always white.
 */
#include "app/views/buttons/VelmoButtonLooks.h"

#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace app {

namespace {

constexpr double capInset = 6;

std::shared_ptr<ui::Image> stretchable(char const* url)
{
    // A picture missing from the cache gives a null background for that state; a picture that is
    // found is stretched with 6-point caps on every side.
    auto image = kd::KDURLCache::sharedCache()->imageForURL(url);
    return image ? image->resizable({ capInset, capInset, capInset, capInset }) : nullptr;
}

} // namespace

void applyButtonLook(ui::Button& button, VelmoButtonLook const& look)
{
    button.setBackgroundColor(ui::Color::clear());
    button.setBackgroundImage(stretchable(look.normalBackground), ui::ControlState::Normal);
    button.setBackgroundImage(stretchable(look.highlightedBackground), ui::ControlState::Highlighted);
    // A null selected background or a zero normal colour leaves that state as the button had it.
    if (look.selectedBackground)
        button.setBackgroundImage(stretchable(look.selectedBackground), ui::ControlState::Selected);
    if (look.normalTitleColor)
        button.setTitleColor(kd::colorWithHex(look.normalTitleColor), ui::ControlState::Normal);
    button.setTitleColor(ui::Color::whiteColor(), ui::ControlState::Highlighted);
    if (look.whiteTitleWhenSelected)
        button.setTitleColor(ui::Color::whiteColor(), ui::ControlState::Selected);
}

} // namespace app
