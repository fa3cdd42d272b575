/*
 * Implements a one-line text field's left view, its masked display and its editing hooks. Each
 * should-hook asks the weakly held delegate and takes a missing delegate as yes. Each did-hook
 * tells the delegate, then sends the matching control event. Each text change asks for redraw and
 * layout, posts the text-changed notification and then sends editing-changed. The left view and
 * the clear button follow their view modes, checked against the editing state when they are read
 * or laid out.
 */
#include "platform/ui/TextField.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/ui/Keyboard.h"

namespace ui {

void TextField::setLeftView(std::shared_ptr<View> view)
{
    // The old left view leaves the view tree before the new one replaces it, so it does not stay
    // behind as a subview.
    if (m_leftView)
        m_leftView->removeFromSuperview();
    m_leftView = std::move(view);
    if (m_leftView)
        addSubview(m_leftView);
    // Layout places the new view and applies its mode.
    setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode)
{
    m_leftMode = mode;
    setNeedsLayout();
}

// Turns a view mode and the editing state into visibility. The final false covers values outside
// the enum.
static bool modeShows(TextFieldViewMode mode, bool editing)
{
    switch (mode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return editing;
    case TextFieldViewMode::UnlessEditing:
        return !editing;
    case TextFieldViewMode::Always:
        return true;
    }
    return false;
}

std::optional<std::string> TextField::displayedText() const
{
    return m_secure ? dotsFor(text()) : text();
}

std::string TextField::dotsFor(std::string const& text)
{
    std::string dots;
    // For example, "é" is the bytes 0xC3 0xA9, and only 0xC3 adds a dot.
    for (unsigned char byte : text) {
        // One dot per character: UTF-8 continuation bytes add none.
        if ((byte & 0xC0) != 0x80)
            dots += "\u2022";
    }
    return dots;
}

bool TextField::isClearButtonShown() const
{
    // The clear button never shows on empty text, whatever its mode.
    return !text().empty() && modeShows(m_clearMode, isEditing());
}

void TextField::layoutSubviews()
{
    if (!m_leftView)
        return;
    // Visibility is worked out again on each layout, so the editing hooks ask for layout.
    m_leftView->setHidden(!modeShows(m_leftMode, isEditing()));
    Size size = m_leftView->frame().size;
    // The left view sits at the leading edge with its own size, centred vertically. For example,
    // height 30 in bounds of height 44 gives y 7.
    m_leftView->setFrame({ 0, (bounds().height() - size.height) / 2, size.width, size.height });
}

// Editing ------------------------------------------------------------------------------------

bool TextField::shouldBeginEditing()
{
    // The delegate is locked for each call, because it may have gone away since it was set.
    auto delegate = m_delegate.lock();
    return !delegate || delegate->textFieldShouldBeginEditing(*this);
}

void TextField::didBeginEditing()
{
    // Layout runs again so the left view's visibility follows the new editing state.
    setNeedsLayout();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
}

bool TextField::shouldEndEditing()
{
    auto delegate = m_delegate.lock();
    return !delegate || delegate->textFieldShouldEndEditing(*this);
}

void TextField::didEndEditing()
{
    setNeedsLayout();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
}

void TextField::endTracking(bool inside)
{
    // A touch released inside the field starts editing before the base control ends tracking.
    if (inside)
        becomeFirstResponder();
    Control::endTracking(inside);
}

bool TextField::shouldChangeText(base::Range range, std::string const& replacement)
{
    auto delegate = m_delegate.lock();
    return !delegate || delegate->textFieldShouldChangeCharactersInRangeReplacementString(*this, range, replacement);
}

void TextField::textDidChange()
{
    setNeedsDisplay();
    setNeedsLayout();
    // The field itself is the notification's object.
    base::NotificationCenter::defaultCenter().post(base::notifications::textFieldTextDidChange, base::sharedFrom(this));
    sendActions(ControlEvent::EditingChanged);
}

bool TextField::pressReturn()
{
    // Keeps the field alive while the delegate and the action targets run, since they may release
    // it.
    auto protector = base::sharedFrom(this);
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldReturn(*this))
        return false;
    sendActions(ControlEvent::EditingDidEndOnExit);
    return true;
}

bool TextField::clear()
{
    auto protector = base::sharedFrom(this);
    // The field is kept alive while the delegate runs; a refusal leaves the text unchanged.
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldClear(*this))
        return false;
    // The delegate is asked even when the text is already empty, and the call then reports no
    // change.
    if (text().empty())
        return false;
    clearText();
    textDidChange();
    return true;
}

} // namespace ui
