#pragma once

#include "platform/base/Range.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/TextInputTraits.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class TextField;

// A text field's listener; every operation is optional and a missing answer means yes. Ranges
// count UTF-16 units. Order: should-begin, did-begin; should-change per edit; should-return;
// should-clear; should-end, did-end.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) { }
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) { }
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TextField&, base::Range, std::string const&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
};

enum class TextFieldViewMode { Never,
    WhileEditing,
    UnlessEditing,
    Always };

enum class TextBorderStyle { None,
    Line,
    Bezel,
    RoundedRect };

// One line of editable text. Becoming first responder (a tap, or code) asks should-begin, starts
// editing and shows the keyboard with the input accessory view; resigning asks should-end and
// hides the keyboard unless another input takes over. Edits by a person (the type, replace and
// clear hooks) go through should-change, then post the text-changed notification (object: the
// field) and send editing-changed; setting text in code does neither. Main thread only.
class TextField : public Control {
    BASE_CLASS(TextField)
public:
    static std::shared_ptr<TextField> create(Rect frame = {}) { return make<TextField>(frame); }

    std::string const& text() const { return m_text; }
    void setText(std::string text);
    std::string const& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    Font const& font() const { return m_font; }
    void setFont(Font font) { m_font = std::move(font); }
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color) { m_textColor = color; }
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment) { m_alignment = alignment; }
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool on) { m_secure = on; }
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKey; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKey = type; }
    bool enablesReturnKeyAutomatically() const { return m_autoReturn; }
    void setEnablesReturnKeyAutomatically(bool on) { m_autoReturn = on; }
    TextFieldViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(TextFieldViewMode mode) { m_clearMode = mode; }
    std::shared_ptr<View> const& leftView() const { return m_leftView; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return m_leftMode; }
    void setLeftViewMode(TextFieldViewMode mode);
    std::shared_ptr<View> const& inputAccessoryView() const { return m_accessory; }
    void setInputAccessoryView(std::shared_ptr<View> view) { m_accessory = std::move(view); }
    TextBorderStyle borderStyle() const { return m_border; }
    void setBorderStyle(TextBorderStyle style) { m_border = style; }
    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { m_delegate = std::move(delegate); }

    bool isEditing() const { return m_editing; }
    // Whether the clear button shows now.
    bool isClearButtonShown() const;

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Test hooks for what a person does; each answers whether the text changed (pressReturn:
    // the delegate's answer). Typing focuses the field first and goes character by character.
    bool type(std::string const& text);
    bool replace(base::Range range, std::string const& text);
    bool pressReturn();
    bool clear();

    void layoutSubviews() override;
    std::optional<std::string> displayedText() const override { return m_text; }

protected:
    void endTracking(bool inside) override;

private:
    bool edit(base::Range range, std::string const& replacement);
    void textChanged();

    std::string m_text;
    std::string m_placeholder;
    Font m_font = Font::systemFont(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    bool m_secure = false;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKey = ReturnKeyType::Default;
    bool m_autoReturn = false;
    TextFieldViewMode m_clearMode = TextFieldViewMode::Never;
    std::shared_ptr<View> m_leftView;
    TextFieldViewMode m_leftMode = TextFieldViewMode::Never;
    std::shared_ptr<View> m_accessory;
    TextBorderStyle m_border = TextBorderStyle::None;
    std::weak_ptr<TextFieldDelegate> m_delegate;
    bool m_editing = false;
};

} // namespace ui
