/*
 * Carries out the focus and edit flow shared by both input kinds, built here for Control and
 * ScrollView. Focus changes ask should-begin or should-end before the base responder switch and
 * report did-begin or did-end after it. Edits check the UTF-16 range, ask should-change, splice
 * the text and report textDidChange.
 */
#include "platform/ui/EditableText.h"

#include "platform/base/Text.h"
#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextEditing.h"

namespace ui {

template<typename Base>
void EditableText<Base>::setText(std::string text)
{
    m_text = std::move(text);
    this->setNeedsDisplay();
}

template<typename Base>
bool EditableText<Base>::becomeFirstResponder()
{
    if (this->isFirstResponder())
        return true;
    if (!this->canBecomeFirstResponder() || !this->responderWindow())
        return false;
    auto protector = base::sharedFrom(this);
    if (!shouldBeginEditing())
        return false;
    {
        // The handover scope covers the base switch, so the input losing focus sees isHandingOver
        // and leaves the keyboard up.
        Keyboard::Handover handover;
        if (!Base::becomeFirstResponder())
            return false;
    }
    m_editing = true;
    didBeginEditing();
    // didBeginEditing may have given focus away, so the keyboard is shown only if this input still
    // holds it.
    if (this->isFirstResponder())
        Keyboard::shared().show(m_accessory);
    return true;
}

template<typename Base>
bool EditableText<Base>::resignFirstResponder()
{
    if (!this->isFirstResponder())
        return Base::resignFirstResponder();
    auto protector = base::sharedFrom(this);
    if (!shouldEndEditing())
        return false;
    if (!Base::resignFirstResponder())
        return false;
    m_editing = false;
    didEndEditing();
    if (!Keyboard::shared().isHandingOver())
        Keyboard::shared().hide();
    return true;
}

template<typename Base>
bool EditableText<Base>::edit(base::Range range, std::string const& replacement)
{
    // Ranges count UTF-16 units; e.g. for "ab" (length 2), {2,0} appends but {2,1} ends at 3 and
    // fails.
    if (range.end() > base::utf16Length(m_text))
        return false;
    auto protector = base::sharedFrom(this);
    if (!shouldChangeText(range, replacement))
        return false;
    m_text = base::utf16ReplaceRange(m_text, range, replacement);
    textDidChange();
    return true;
}

template<typename Base>
bool EditableText<Base>::type(std::string const& text)
{
    if (!becomeFirstResponder())
        return false;
    bool changed = false;
    for (auto const& character : splitCharacters(text))
        changed = edit({ base::utf16Length(m_text), 0 }, character) || changed;
    return changed;
}

template<typename Base>
bool EditableText<Base>::replace(base::Range range, std::string const& text)
{
    return edit(range, text);
}

template class EditableText<Control>;
template class EditableText<ScrollView>;

} // namespace ui
