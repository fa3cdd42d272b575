/*
 * Hooks TextView's editing callbacks to a weakly held delegate, where a missing or expired
 * delegate counts as consent, and ties focus and edits to the editable flag.
 */
#include "platform/ui/TextView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/Text.h"

namespace ui {

void TextView::setEditable(bool on)
{
    // Turning editing off while focused also gives up focus, since canBecomeFirstResponder then
    // answers no.
    m_editable = on;
    if (!on && isFirstResponder())
        resignFirstResponder();
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate)
{
    m_textDelegate = delegate;
    // The scroll view gets the same object; if it has already expired, lock yields null and the
    // scroll view's delegate is cleared.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

bool TextView::shouldBeginEditing()
{
    auto delegate = m_textDelegate.lock();
    return !delegate || delegate->textViewShouldBeginEditing(*this);
}

void TextView::didBeginEditing()
{
    if (auto delegate = m_textDelegate.lock())
        delegate->textViewDidBeginEditing(*this);
}

bool TextView::shouldEndEditing()
{
    auto delegate = m_textDelegate.lock();
    return !delegate || delegate->textViewShouldEndEditing(*this);
}

void TextView::didEndEditing()
{
    if (auto delegate = m_textDelegate.lock())
        delegate->textViewDidEndEditing(*this);
}

void TextView::touchesEnded(Touches const& touches, Event const& event)
{
    // An editable view that takes focus consumes the touch; otherwise the touch goes on to
    // ScrollView's handling.
    if (m_editable && becomeFirstResponder())
        return;
    ScrollView::touchesEnded(touches, event);
}

bool TextView::shouldChangeText(base::Range range, std::string const& replacement)
{
    if (!m_editable)
        return false;
    auto delegate = m_textDelegate.lock();
    return !delegate || delegate->textViewShouldChangeTextInRangeReplacementText(*this, range, replacement);
}

void TextView::textDidChange()
{
    setNeedsDisplay();
    if (auto delegate = m_textDelegate.lock())
        delegate->textViewDidChange(*this);
    base::NotificationCenter::defaultCenter().post(base::notifications::textViewTextDidChange, base::sharedFrom(this));
}

bool TextView::pressReturn()
{
    // Inserts at the very end: a zero-length range at the text's UTF-16 length, e.g. {2, 0} for
    // "ab".
    return edit({ base::utf16Length(text()), 0 }, "\n");
}

} // namespace ui
