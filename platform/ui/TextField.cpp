#include "platform/ui/TextField.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/Text.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextEditing.h"

namespace ui {

void TextField::setText(std::string text)
{
    m_text = std::move(text);
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view)
{
    if (m_leftView)
        m_leftView->removeFromSuperview();
    m_leftView = std::move(view);
    if (m_leftView)
        addSubview(m_leftView);
    setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode)
{
    m_leftMode = mode;
    setNeedsLayout();
}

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

bool TextField::isClearButtonShown() const
{
    return !m_text.empty() && modeShows(m_clearMode, m_editing);
}

void TextField::layoutSubviews()
{
    if (!m_leftView)
        return;
    m_leftView->setHidden(!modeShows(m_leftMode, m_editing));
    Size size = m_leftView->frame().size;
    m_leftView->setFrame({ 0, (bounds().height() - size.height) / 2, size.width, size.height });
}

// Editing ------------------------------------------------------------------------------------

bool TextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder() || !responderWindow())
        return false;
    auto protector = base::sharedFrom(this);
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldBeginEditing(*this))
        return false;
    {
        Keyboard::Handover handover;
        if (!Control::becomeFirstResponder())
            return false;
    }
    m_editing = true;
    setNeedsLayout();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
    if (isFirstResponder())
        Keyboard::shared().show(m_accessory);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return Control::resignFirstResponder();
    auto protector = base::sharedFrom(this);
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldEndEditing(*this))
        return false;
    if (!Control::resignFirstResponder())
        return false;
    m_editing = false;
    setNeedsLayout();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
    if (!Keyboard::shared().isHandingOver())
        Keyboard::shared().hide();
    return true;
}

void TextField::endTracking(bool inside)
{
    if (inside)
        becomeFirstResponder();
    Control::endTracking(inside);
}

bool TextField::edit(base::Range range, std::string const& replacement)
{
    if (range.end() > base::utf16Length(m_text))
        return false;
    auto protector = base::sharedFrom(this);
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldChangeCharactersInRangeReplacementString(*this, range, replacement))
        return false;
    m_text = base::utf16ReplaceRange(m_text, range, replacement);
    textChanged();
    return true;
}

void TextField::textChanged()
{
    setNeedsDisplay();
    setNeedsLayout();
    base::NotificationCenter::defaultCenter().post(base::notifications::textFieldTextDidChange, base::sharedFrom(this));
    sendActions(ControlEvent::EditingChanged);
}

bool TextField::type(std::string const& text)
{
    if (!becomeFirstResponder())
        return false;
    bool changed = false;
    for (auto const& character : splitCharacters(text))
        changed = edit({ base::utf16Length(m_text), 0 }, character) || changed;
    return changed;
}

bool TextField::replace(base::Range range, std::string const& text)
{
    return edit(range, text);
}

bool TextField::pressReturn()
{
    auto protector = base::sharedFrom(this);
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldReturn(*this))
        return false;
    sendActions(ControlEvent::EditingDidEndOnExit);
    return true;
}

bool TextField::clear()
{
    auto protector = base::sharedFrom(this);
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldClear(*this))
        return false;
    if (m_text.empty())
        return false;
    m_text.clear();
    textChanged();
    return true;
}

} // namespace ui
