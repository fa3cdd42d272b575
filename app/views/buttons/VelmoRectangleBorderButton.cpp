/*
 * Gives the bordered button its two looks through applyButtonLook and tracks whether the current
 * touch lies inside it. Each touch handler updates that flag before passing the touch on, so the
 * layout the base class triggers sees the current position. layoutSubviews then skips relayout
 * while the button is highlighted with the finger outside.
 */
#include "app/views/buttons/VelmoRectangleBorderButton.h"

#include "app/views/buttons/VelmoButtonLooks.h"
#include "platform/ui/Touch.h"

namespace app {

std::shared_ptr<VelmoRectangleBorderButton> VelmoRectangleBorderButton::fromNib(ui::Rect frame)
{
    // Allocated without the usual construction, so that initWithCoder runs the base frame
    // initialiser and then the grey-to-orange look.
    auto button = base::allocate<VelmoRectangleBorderButton>();
    button->initWithCoder(frame);
    return button;
}

void VelmoRectangleBorderButton::initWithCoder(ui::Rect frame)
{
    ui::Button::initWithFrame(frame);
    resetButtonStyle();
}

void VelmoRectangleBorderButton::resetButtonStyle()
{
    applyButtonLook(*this,
        { "bundle://v6_common_border_button_bg.png", "bundle://v6_common_border_button_orange_bg.png",
            "bundle://v6_common_border_button_orange_bg.png", 0, /*whiteTitleWhenSelected=*/true });
}

void VelmoRectangleBorderButton::redBorderButtonStyle()
{
    applyButtonLook(*this, { "bundle://tip_red_border_btn.png", "bundle://tip_red_bg_btn.png", "bundle://tip_red_bg_btn.png", 0xE63955, /*whiteTitleWhenSelected=*/true });
}

void VelmoRectangleBorderButton::layoutSubviews()
{
    // A skipped pass keeps the title and picture frames from the last layout.
    if (isHighlighted() && !m_touchInside)
        return;
    ui::Button::layoutSubviews();
}

void VelmoRectangleBorderButton::noteTouch(ui::Touches const& touches)
{
    // Only the first touch is checked; an empty set counts as outside.
    m_touchInside = !touches.empty() && pointInside(touches.front()->locationInView(this), nullptr);
}

void VelmoRectangleBorderButton::touchesBegan(ui::Touches const& touches, ui::Event const& event)
{
    noteTouch(touches);
    ui::Button::touchesBegan(touches, event);
}

void VelmoRectangleBorderButton::touchesMoved(ui::Touches const& touches, ui::Event const& event)
{
    noteTouch(touches);
    ui::Button::touchesMoved(touches, event);
}

void VelmoRectangleBorderButton::touchesEnded(ui::Touches const& touches, ui::Event const& event)
{
    noteTouch(touches);
    ui::Button::touchesEnded(touches, event);
}

} // namespace app
