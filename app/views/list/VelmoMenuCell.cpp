/*
 * Builds and drives a swipe-to-reveal cell. resetContentView wraps the cell's existing subviews in
 * a horizontal scroll view whose content is menuWidth wider than the cell, with the option button
 * behind it. Scroll callbacks then track the offset to show the button, open or close the menu and
 * tell the delegate. Touches reported by the scroll view select and deselect the row, and a tap
 * gesture chooses between selecting, pressing the favourite button and closing the menu. A
 * notification observer, replaced on each rebuild and removed on destruction, closes the menu from
 * outside.
 */
#include "app/views/list/VelmoMenuCell.h"

#include "framework/KDUI/UIColorHex.h"
#include "platform/base/BindWeak.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Touch.h"

#include <cmath>
#include <optional>

namespace app {

// Removes the hide-menu observer that the last resetContentView registered.
VelmoMenuCell::~VelmoMenuCell()
{
    if (m_hideToken)
        base::NotificationCenter::defaultCenter().removeObserver(*m_hideToken);
}

void VelmoMenuCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    // Both init paths, from code and from a nib, build the scroll layout, so a cell made either
    // way gets the swipe menu.
    resetContentView();
}

void VelmoMenuCell::awakeFromNib()
{
    VelmoBaseCell::awakeFromNib();
    resetContentView();
}

void VelmoMenuCell::resetContentView()
{
    auto self = base::sharedFrom(this);
    // Sizes come from the bounds at build time; layoutSubviews sets them again later, so a cell
    // built at zero size still fits once it is laid out.
    double width = bounds().width();
    double height = bounds().height();
    m_isShowingMenu = false;

    auto scroll = ui::View::make<VelmoMenuScrollView>(ui::Rect { 0, 0, width, height });
    // The extra menuWidth is how far the content can slide left; e.g. a 320-wide cell scrolls from
    // 0 to 74.
    scroll->setContentSize({ width + menuWidth, height });
    scroll->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setBackgroundColor(kd::colorWithHex(0xF6F6F6));
    scroll->setScrollsToTop(false);
    scroll->setSlideWidth(menuWidth);
    // Forwards each touch phase the scroll view reports to touchesReported.
    scroll->setTouchesBeganCallback(base::bindWeak(this, [](auto const& cell, ui::Touches const& touches, ui::Event const&, int phase) {
        cell->touchesReported(touches, phase);
    }));
    contentView()->addSubview(scroll);
    m_scrollView = scroll;

    auto buttonView = ui::View::create({ width - menuWidth, 0, menuWidth, height });
    m_scrollViewButtonView = buttonView;
    scroll->addSubview(buttonView);

    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->addTarget(self, &VelmoMenuCell::userPressedFavoriteButton, ui::ControlEvent::TouchUpInside);
    buttonView->addSubview(button);
    button->setFrame({ 0, 0, menuWidth, height });
    m_menuButton1 = button;
    resetMenuButton();
    // The button stays hidden until the content starts to slide; scrollViewDidScroll shows it once
    // the offset is above zero.
    button->setHidden(true);

    // The content view is added after the button view, so it covers the button until it slides
    // away.
    auto content = ui::View::create({ 0, 0, width, height });
    content->setBackgroundColor(ui::Color::clear());
    scroll->addSubview(content);
    m_scrollViewContentView = content;

    // Every subview the content view had before, except the new scroll view, moves into the
    // sliding content so that it moves with the swipe.
    auto previous = contentView()->subviews();
    for (auto const& view : previous) {
        if (view != scroll)
            content->addSubview(view);
    }

    auto tap = ui::TapGesture::create();
    tap->addTarget(self, &VelmoMenuCell::gestureAction);
    scroll->addGestureRecognizer(tap);
    scroll->setUserInteractionEnabled(true);

    // The separator is re-added to the cell's content layer, which puts it above the scroll view
    // and outside the sliding content.
    if (auto line = lineLayer()) {
        line->removeFromSuperlayer();
        contentView()->layer()->addSublayer(line);
    }

    // A rebuild removes the old observer first, so one cell never holds two registrations.
    if (m_hideToken)
        base::NotificationCenter::defaultCenter().removeObserver(*m_hideToken);
    m_hideToken = base::NotificationCenter::defaultCenter().addObserver(self, VelmoMenuCellShouldHideMenuNotification, nullptr, base::bindWeak(this, [](auto const& cell, base::Notification const&) {
        cell->hideMenuOptions();
    }));
}

void VelmoMenuCell::touchesReported(ui::Touches const& touches, int phase)
{
    auto scroll = scrollView();
    auto const finger = touches.empty() ? std::optional<ui::Point>() : touches.front()->locationInView(this);
    if (phase == 1) {
        // Only a touch on the closed content (offset at most 1) starts a selection; on an open
        // menu, the tap gesture decides instead.
        if (!scroll || scroll->contentOffset().x > 1)
            return;
        if (auto button = menuButton1())
            button->setHidden(true);
        // With no touch in the set, the start point falls back to the origin.
        m_touchStart = finger.value_or(ui::Point {});
        setSelected(true);
    } else if (phase == 2) {
        // A drag is never a tap.
        if (finger && std::hypot(finger->x - m_touchStart.x, finger->y - m_touchStart.y) > tapSlop)
            setSelected(false);
    } else if (phase == 3) {
        // Lifting the finger reports a selection only if neither a move past tapSlop nor a scroll
        // has cleared it; e.g. a 12-point drift deselects, and nothing is reported.
        if (isSelected())
            cellDidSelect();
    } else if (phase == 4) {
        setSelected(false);
    }
}

void VelmoMenuCell::cellDidSelect()
{
    if (auto listener = delegate())
        listener->cellDidSelect(*this);
}

void VelmoMenuCell::gestureAction(ui::GestureRecognizer& recognizer)
{
    auto scroll = scrollView();
    // A tap on the closed content selects the row; on open content, it either hits the button or
    // closes the menu.
    if (!scroll || scroll->contentOffset().x <= 1) {
        cellDidSelect();
        return;
    }
    auto button = menuButton1();
    auto buttonView = scrollViewButtonView();
    if (!button || !buttonView)
        return;
    auto location = recognizer.locationInView(scroll.get());
    // The button's frame is in buttonView's coordinates, so it is converted to the scroll view's
    // coordinates before the tap point is tested.
    if (scroll->convertRectFromView(button->frame(), buttonView.get()).contains(location))
        userPressedFavoriteButton();
    else
        hideMenuOptions();
}

void VelmoMenuCell::hideMenuOptions()
{
    setSelected(false);
    if (auto scroll = scrollView())
        scroll->setContentOffset({ 0, 0 }, /*animated=*/true);
}

void VelmoMenuCell::userPressedDeleteButton()
{
    if (auto scroll = scrollView())
        scroll->setContentOffset({ 0, 0 }, /*animated=*/true);
}

std::shared_ptr<ui::Image> VelmoMenuCell::buttonImageWithColor(ui::Color const& color) const
{
    return ui::Image::withColor(color, bounds().size, /*scale=*/1);
}

void VelmoMenuCell::userPressedFavoriteButton()
{
    if (auto listener = delegate())
        listener->cellDidSelectFavorite(*this);
}

void VelmoMenuCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    double width = bounds().width();
    double height = bounds().height();
    if (auto scroll = scrollView()) {
        // The content size and frames are set again at each layout, so the menu follows a change
        // in width.
        scroll->setContentSize({ width + menuWidth, height });
        scroll->setFrame({ 0, 0, width, height });
    }
    if (auto buttonView = scrollViewButtonView())
        buttonView->setFrame({ width - menuWidth, 0, menuWidth, height });
    if (auto content = scrollViewContentView())
        content->setFrame({ 0, 0, width, height });
    resetMenuButton();
}

void VelmoMenuCell::prepareForReuse()
{
    VelmoBaseCell::prepareForReuse();
    if (auto scroll = scrollView())
        scroll->setContentOffset({ 0, 0 });
}

void VelmoMenuCell::setEditing(bool editing, bool animated)
{
    VelmoBaseCell::setEditing(editing, animated);
    // While editing, swiping is turned off and the option button view is hidden.
    if (auto scroll = scrollView())
        scroll->setScrollEnabled(!editing);
    if (auto buttonView = scrollViewButtonView())
        buttonView->setHidden(editing);
}

void VelmoMenuCell::scrollViewDidScroll(ui::ScrollView& scroll)
{
    // Keeps the cell alive until the method returns, even if a delegate call drops every other
    // reference to it.
    auto protector = base::sharedFrom(this);
    double x = scroll.contentOffset().x;
    // Negative offsets (a pull to the right) are clamped to zero, so the content never moves right
    // of its resting place.
    if (x < 0) {
        scroll.setContentOffset({ 0, 0 });
        x = 0;
    }
    // Any scroll clears the selection, which is how a swipe stops counting as a tap.
    setSelected(false);
    auto button = menuButton1();
    if (x > 0 && button)
        button->setHidden(false);
    double width = bounds().width();
    double height = bounds().height();
    if (auto buttonView = scrollViewButtonView())
        buttonView->setFrame({ x + width - menuWidth, 0, menuWidth, height });
    auto menuScroll = scrollView();
    // m_isShowingMenu makes the open and close reports happen once each; e.g. offsets 60, 74 and
    // 80 report open once, at 74, and only a return to exactly 0 reports close.
    if (x >= menuWidth) {
        if (m_isShowingMenu)
            return;
        m_isShowingMenu = true;
        if (menuScroll)
            menuScroll->setMenuAppeared(true);
        if (auto listener = delegate())
            listener->cellDidShowMenu(*this, true);
    } else if (x == 0 && m_isShowingMenu) {
        if (button)
            button->setHidden(true);
        m_isShowingMenu = false;
        if (menuScroll)
            menuScroll->setMenuAppeared(false);
        if (auto listener = delegate())
            listener->cellDidShowMenu(*this, false);
    }
}

void VelmoMenuCell::scrollViewWillEndDraggingWithVelocityTargetContentOffset(ui::ScrollView& scroll, ui::Point, ui::Point& target)
{
    // A release past menuWidth settles open at menuWidth; any other release closes the menu,
    // including one at exactly menuWidth.
    if (scroll.contentOffset().x > menuWidth) {
        target.x = menuWidth;
        return;
    }
    target = { 0, 0 };
    if (auto button = menuButton1())
        button->setHidden(true);
    // An animated scroll to zero is also posted to the main run loop, so it runs after the drag
    // ends; it is bound through the weak scroll view reference.
    base::RunLoop::main().post(base::bindWeak(m_scrollView, [](auto const& scroll) {
        scroll->setContentOffset({ 0, 0 }, /*animated=*/true);
    }));
}

} // namespace app
