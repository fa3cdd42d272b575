/*
 * Builds the search bar's text field, icon and cancel button, lays them out, and slides the cancel
 * button in and out as editing starts and stops. Text-field callbacks arrive here and go on
 * through notice to the screen's delegate, then to the search display delegate. cancelX is the one
 * source of the button's x. layoutSubviews sets full frames from it, while layoutSearchBar moves
 * only the button's x and the field's width. A slide is posted on the main run loop and then
 * animated, and m_isAnimating blocks new slides until one completes. The destructor cancels posted
 * work and removes the text-change observer.
 */
#include "framework/KDUI/KDSearchBar.h"

#include "framework/Core/KDURLCache.h"
#include "platform/base/BindWeak.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Button.h"

namespace kd {

namespace {
constexpr double searchIconWidth = 30;
}

KDSearchBar::~KDSearchBar()
{
    base::NotificationCenter::defaultCenter().removeObserver(this);
    base::RunLoop::main().cancelAll(this);
}

void KDSearchBar::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    initData();
}

void KDSearchBar::decode(base::KeyedUnarchiver& unarchiver)
{
    View::decode(unarchiver);
    initData();
}

// Shared by both init paths. Each call resets the flags and paddings and adds a new field and
// button, so it runs once per bar.
void KDSearchBar::initData()
{
    m_pNeedLayoutSubviews = true;
    m_isAnimating = false;
    m_showCancelButton = false;
    m_horizontalPadding = 8;
    m_verticalPadding = 8;
    m_cancelButtonWidth = 70;

    auto field = ui::TextField::create();
    addSubview(field);
    m_searchTextField = field;
    auto cancel = ui::Button::create(ui::ButtonType::Custom);
    addSubview(cancel);
    m_cancelButton = cancel;
    cancel->setTitle("取消", ui::ControlState::Normal);

    // The field's delegate and both button targets are given a shared pointer to the bar.
    auto self = std::static_pointer_cast<KDSearchBar>(shared_from_this());
    field->setBackgroundColor(ui::Color::whiteColor());
    field->setDelegate(self);
    field->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setReturnKeyType(ui::ReturnKeyType::Search);

    // The icon is 30 points wide and as tall as the bar is at set-up. Later layout passes do not
    // resize it.
    auto icon = ui::Button::create(ui::ButtonType::Custom, { 0, 0, searchIconWidth, bounds().height() });
    icon->setImage(KDURLCache::sharedCache()->imageForURL("bundle://v6_common_search.png"), ui::ControlState::Normal);
    icon->addTarget(self, &KDSearchBar::handleBookmarkAction, ui::ControlEvent::TouchUpInside);
    field->setLeftView(icon);
    field->setLeftViewMode(ui::TextFieldViewMode::Always);

    cancel->addTarget(self, &KDSearchBar::handleCancelAction, ui::ControlEvent::TouchUpInside);

    // The observer and its callback hold the bar weakly and hear only this field's text changes.
    // These reach the delegates through textFieldTextDidChange.
    base::NotificationCenter::defaultCenter().addObserver(base::weakFrom(this), base::notifications::textFieldTextDidChange, field,
        base::bindWeak(this, [](auto const& bar, base::Notification const&) {
            bar->textFieldTextDidChange();
        }));
}

// For example, bounds 320 wide with the button shown (or needShowCancelButton set) give 320 − 70 −
// 8 = 242. With the button hidden it sits at 320, just past the right edge.
double KDSearchBar::cancelX() const
{
    double const width = bounds().width();
    if (m_showCancelButton || m_needShowCancelButton)
        return width - m_cancelButtonWidth - m_horizontalPadding;
    return width;
}

void KDSearchBar::layoutSubviews()
{
    View::layoutSubviews();
    double const height = bounds().height();
    double const x = cancelX();
    if (auto cancel = cancelButton())
        cancel->setFrame({ x, m_verticalPadding, m_cancelButtonWidth, height - 2 * m_verticalPadding });
    // The field runs from the left padding to the button, less a padding on each side. With x =
    // 242 it starts at 8 and is 242 − 16 = 226 wide, and 8 is taken off its top and bottom.
    if (auto field = searchTextField())
        field->setFrame({ m_horizontalPadding, m_verticalPadding, x - 2 * m_horizontalPadding, height - 2 * m_verticalPadding });
}

// Heights and y positions from layoutSubviews are kept, so only the values that differ between the
// shown and hidden states change inside the animation.
void KDSearchBar::layoutSearchBar()
{
    double const x = cancelX();
    if (auto cancel = cancelButton()) {
        auto frame = cancel->frame();
        frame.origin.x = x;
        cancel->setFrame(frame);
    }
    if (auto field = searchTextField()) {
        auto frame = field->frame();
        frame.size.width = x - 2 * m_horizontalPadding;
        field->setFrame(frame);
    }
}

void KDSearchBar::layoutCancelButton(bool animated)
{
    if (animated)
        layoutCancelButton();
    else
        layoutSearchBar();
}

void KDSearchBar::layoutCancelButton()
{
    // Returns at once while a slide is pending or running, or while m_pNeedLayoutSubviews is
    // false. The flag set below is cleared only when a finished animation completes.
    if (m_isAnimating || !m_pNeedLayoutSubviews)
        return;
    m_isAnimating = true;
    auto slide = base::bindWeak(this, [](auto const& bar) {
        bar->animateTextField();
    });
    // The post is tagged with this, so the destructor's cancelAll drops it. The weak binding skips
    // the slide if the bar is gone.
    base::RunLoop::main().postDelayed(cancelDelay, slide, this);
}

void KDSearchBar::animateTextField()
{
    // Set again because animateTextField is public and can be called without layoutCancelButton.
    m_isAnimating = true;
    // The screen's delegate is told the target state before any frame moves.
    if (auto first = delegate())
        first->kdResetSubViewSizeByFlag(m_showCancelButton);
    auto weak = base::weakFrom(this);
    auto changes = base::bindWeak(weak, [](auto const& bar) {
        bar->layoutSearchBar();
    });
    // An interrupted slide keeps the bar marked as animating.
    auto done = [weak](bool finished) {
        if (auto bar = weak.lock(); bar && finished)
            bar->m_isAnimating = false;
    };
    ui::View::animate(slideDuration, changes, done);
}

template<typename F>
void KDSearchBar::notice(F const& tell)
{
    // A strong reference keeps the bar alive if a delegate releases it during a call.
    auto protector = base::sharedFrom(this);
    if (auto first = delegate())
        tell(*first);
    if (auto display = searchDisplayDelegate())
        tell(*display);
}

bool KDSearchBar::textFieldShouldBeginEditing(ui::TextField&)
{
    if (auto asked = std::dynamic_pointer_cast<KDSearchBarShouldBeginEditing>(delegate()))
        return asked->kdSearchBarShouldBeginEditing(*this);
    if (auto asked = std::dynamic_pointer_cast<KDSearchBarShouldBeginEditing>(searchDisplayDelegate()))
        return asked->kdSearchBarShouldBeginEditing(*this);
    return true;
}

void KDSearchBar::textFieldDidBeginEditing(ui::TextField&)
{
    // Marking the button as shown first means cancelX already gives the narrowed field width when
    // the delayed slide runs.
    m_showCancelButton = true;
    layoutCancelButton();
    notice([this](KDSearchBarDelegate& d) { d.kdSearchBarTextDidBeginEditing(*this); });
}

bool KDSearchBar::textFieldShouldEndEditing(ui::TextField&)
{
    if (auto asked = std::dynamic_pointer_cast<KDSearchBarShouldEndEditing>(delegate()))
        return asked->kdSearchBarShouldEndEditing(*this);
    if (auto asked = std::dynamic_pointer_cast<KDSearchBarShouldEndEditing>(searchDisplayDelegate()))
        return asked->kdSearchBarShouldEndEditing(*this);
    return true;
}

void KDSearchBar::textFieldDidEndEditing(ui::TextField&)
{
    // The button stays where it is until the next layout pass.
    m_showCancelButton = false;
    notice([this](KDSearchBarDelegate& d) { d.kdSearchBarTextDidEndEditing(*this); });
}

bool KDSearchBar::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField&, base::Range range, std::string const& text)
{
    // NOTE: the answers are heard but never refuse a change.
    notice([&](KDSearchBarDelegate& d) { d.kdSearchBarShouldChangeTextInRangeReplacementText(*this, range, text); });
    return true;
}

bool KDSearchBar::textFieldShouldReturn(ui::TextField&)
{
    // Sets the flag that layoutCancelButton checks, so later slides are allowed.
    m_pNeedLayoutSubviews = true;
    notice([this](KDSearchBarDelegate& d) { d.kdSearchBarSearchButtonClicked(*this); });
    return true;
}

void KDSearchBar::textFieldTextDidChange()
{
    auto field = searchTextField();
    if (!field)
        return;
    // The text is copied once so both delegates see the same string.
    std::string const text = field->text();
    notice([&](KDSearchBarDelegate& d) { d.kdSearchBarTextDidChange(*this, text); });
}

void KDSearchBar::handleCancelAction()
{
    // Delegates hear of the cancel before the bar resets. cancelAction then slides the button out
    // and ends editing.
    notice([this](KDSearchBarDelegate& d) { d.kdSearchBarCancelButtonClicked(*this); });
    cancelAction();
}

void KDSearchBar::cancelAction()
{
    m_pNeedLayoutSubviews = true;
    // With the button marked hidden, the slide's cancelX is the full width, so the field widens
    // again.
    m_showCancelButton = false;
    layoutCancelButton();
    if (auto field = searchTextField())
        field->resignFirstResponder();
}

void KDSearchBar::handleBookmarkAction()
{
    // The search icon focuses the field before the delegates are told of the tap.
    m_pNeedLayoutSubviews = true;
    if (auto field = searchTextField())
        field->becomeFirstResponder();
    notice([this](KDSearchBarDelegate& d) { d.kdSearchBarLeftViewButtonClicked(*this); });
}

} // namespace kd
