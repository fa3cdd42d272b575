/*
 * A white tip panel whose content and single button come from a registered nib builder. The
 * builder centres the button and, when it has a tip owner, makes the tip the button's target. A
 * tap is passed on only to a delegate that also implements VelmoAddToWishListHook.
 */
#include "app/views/tips/VelmoAddToWishTipView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/NibRegistry.h"

namespace app {

namespace {

constexpr double buttonWidth = 120;
constexpr double buttonHeight = 32;

} // namespace

void VelmoAddToWishTipView::registerNib()
{
    ui::NibRegistry::shared().registerNib(nibName, [](std::shared_ptr<base::Object> const& owner) {
        auto tip = std::dynamic_pointer_cast<VelmoAddToWishTipView>(owner);
        ui::Rect area = tip ? tip->bounds() : ui::Rect {};
        auto content = ui::View::create(area);
        content->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        auto button = ui::Button::create(ui::ButtonType::Custom,
            { (area.width() - buttonWidth) / 2, (area.height() - buttonHeight) / 2, buttonWidth, buttonHeight });
        button->setTitle("加入心愿单", ui::ControlState::Normal);
        content->addSubview(button);
        if (tip) {
            // The target and content are wired only when the owner is a tip.
            button->addTarget(tip, &VelmoAddToWishTipView::addToWishListBtnClicked, ui::ControlEvent::TouchUpInside);
            tip->setCustomView(content);
        }
        return ui::NibRegistry::Objects { content };
    });
}

void VelmoAddToWishTipView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    ui::NibRegistry::shared().load(nibName, base::sharedFrom(this));
    setBackgroundColor(ui::Color::whiteColor());
    // m_customView is set only by the nib builder.
    if (m_customView)
        addSubview(m_customView);
}

void VelmoAddToWishTipView::addToWishListBtnClicked(ui::Control&)
{
    // Nothing happens when the weakly held delegate is gone or does not implement the hook.
    if (auto hook = std::dynamic_pointer_cast<VelmoAddToWishListHook>(delegate()))
        hook->addToWishList();
}

} // namespace app
