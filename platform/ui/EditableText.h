#pragma once

#include "platform/base/Range.h"
#include "platform/ui/Font.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/TextInputTraits.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class View;

// What a one-line text field and a multi-line text view share on top of `Base` (Control or
// ScrollView): the text and its looks, the keyboard it asks for, focus and edits by a person.
// Becoming first responder (a tap, or code) asks should-begin, starts editing and shows the
// keyboard with the input accessory view; resigning asks should-end and hides the keyboard unless
// another input takes over. An edit asks should-change, replaces the range and reports the
// change; setting text in code does neither. Each kind of input answers the questions and tells
// its own delegate through the hooks below. Main thread only.
template<typename Base>
class EditableText : public Base {
public:
    std::string const& text() const { return m_text; }
    void setText(std::string text);
    Font const& font() const { return m_font; }
    void setFont(Font font) { m_font = std::move(font); }
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color) { m_textColor = color; }
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment) { m_alignment = alignment; }
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKey; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKey = type; }
    std::shared_ptr<View> const& inputAccessoryView() const { return m_accessory; }
    void setInputAccessoryView(std::shared_ptr<View> view) { m_accessory = std::move(view); }

    bool isEditing() const { return m_editing; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Test hooks for what a person does; each answers whether the text changed. Typing focuses
    // the input first and goes character by character.
    bool type(std::string const& text);
    bool replace(base::Range range, std::string const& text);

    std::optional<std::string> displayedText() const override { return m_text; }

protected:
    // The delegate's questions and what it hears, asked in each input's own terms.
    virtual bool shouldBeginEditing() = 0;
    virtual void didBeginEditing() = 0;
    virtual bool shouldEndEditing() = 0;
    virtual void didEndEditing() = 0;
    virtual bool shouldChangeText(base::Range range, std::string const& replacement) = 0;
    // After an edit by a person changed the text.
    virtual void textDidChange() = 0;

    // Replaces `range` (UTF-16 units) once should-change agrees; false when the range passes the
    // end of the text or the answer is no.
    bool edit(base::Range range, std::string const& replacement);
    void clearText() { m_text.clear(); }

private:
    std::string m_text;
    Font m_font = Font::systemFont(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKey = ReturnKeyType::Default;
    std::shared_ptr<View> m_accessory;
    bool m_editing = false;
};

} // namespace ui
