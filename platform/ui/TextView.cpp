#include "platform/ui/TextView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/Text.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextEditing.h"

namespace ui {

void TextView::setText(std::string text)
{
    m_text = std::move(text);
    setNeedsDisplay();
}

void TextView::setEditable(bool on)
{
    m_editable = on;
    if (!on && isFirstResponder())
        resignFirstResponder();
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate)
{
    m_textDelegate = delegate;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder() || !responderWindow())
        return false;
    auto protector = base::sharedFrom(this);
    if (auto delegate = m_textDelegate.lock(); delegate && !delegate->textViewShouldBeginEditing(*this))
        return false;
    {
        Keyboard::Handover handover;
        if (!ScrollView::becomeFirstResponder())
            return false;
    }
    m_editing = true;
    if (auto delegate = m_textDelegate.lock())
        delegate->textViewDidBeginEditing(*this);
    if (isFirstResponder())
        Keyboard::shared().show(m_accessory);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return ScrollView::resignFirstResponder();
    auto protector = base::sharedFrom(this);
    if (auto delegate = m_textDelegate.lock(); delegate && !delegate->textViewShouldEndEditing(*this))
        return false;
    if (!ScrollView::resignFirstResponder())
        return false;
    m_editing = false;
    if (auto delegate = m_textDelegate.lock())
        delegate->textViewDidEndEditing(*this);
    if (!Keyboard::shared().isHandingOver())
        Keyboard::shared().hide();
    return true;
}

void TextView::touchesEnded(Touches const& touches, Event const& event)
{
    if (m_editable && becomeFirstResponder())
        return;
    ScrollView::touchesEnded(touches, event);
}

bool TextView::edit(base::Range range, std::string const& replacement)
{
    if (!m_editable || range.end() > base::utf16Length(m_text))
        return false;
    auto protector = base::sharedFrom(this);
    if (auto delegate = m_textDelegate.lock(); delegate && !delegate->textViewShouldChangeTextInRangeReplacementText(*this, range, replacement))
        return false;
    m_text = base::utf16ReplaceRange(m_text, range, replacement);
    setNeedsDisplay();
    if (auto delegate = m_textDelegate.lock())
        delegate->textViewDidChange(*this);
    base::NotificationCenter::defaultCenter().post(base::notifications::textViewTextDidChange, base::sharedFrom(this));
    return true;
}

bool TextView::type(std::string const& text)
{
    if (!becomeFirstResponder())
        return false;
    bool changed = false;
    for (auto const& character : splitCharacters(text))
        changed = edit({ base::utf16Length(m_text), 0 }, character) || changed;
    return changed;
}

bool TextView::replace(base::Range range, std::string const& text)
{
    return edit(range, text);
}

bool TextView::pressReturn()
{
    return edit({ base::utf16Length(m_text), 0 }, "\n");
}

} // namespace ui
