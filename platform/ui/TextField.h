#pragma once

#include "platform/base/Range.h"
#include "platform/ui/Control.h"
#include "platform/ui/EditableText.h"

#include <memory>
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

// One line of editable text, focused and edited as EditableText says. Edits by a person (the
// type, replace and clear hooks) go through should-change, then post the text-changed
// notification (object: the field) and send editing-changed. Main thread only.
class TextField : public EditableText<Control> {
    BASE_CLASS(TextField)
public:
    static std::shared_ptr<TextField> create(Rect frame = {}) { return make<TextField>(frame); }

    std::string const& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool on) { m_secure = on; }
    bool enablesReturnKeyAutomatically() const { return m_autoReturn; }
    void setEnablesReturnKeyAutomatically(bool on) { m_autoReturn = on; }
    TextFieldViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(TextFieldViewMode mode) { m_clearMode = mode; }
    std::shared_ptr<View> const& leftView() const { return m_leftView; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return m_leftMode; }
    void setLeftViewMode(TextFieldViewMode mode);
    TextBorderStyle borderStyle() const { return m_border; }
    void setBorderStyle(TextBorderStyle style) { m_border = style; }
    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { m_delegate = std::move(delegate); }

    // Whether the clear button shows now.
    bool isClearButtonShown() const;

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    // What a person reads: a secure-entry field shows a dot for each character, never the text.
    std::optional<std::string> displayedText() const override;
    // `text` as a secure-entry field shows it: a dot per character.
    static std::string dotsFor(std::string const& text);

    // More test hooks, beside type and replace: pressReturn answers the delegate's answer, clear
    // whether the text changed.
    bool pressReturn();
    bool clear();

    void layoutSubviews() override;

protected:
    void endTracking(bool inside) override;
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    bool shouldEndEditing() override;
    void didEndEditing() override;
    bool shouldChangeText(base::Range range, std::string const& replacement) override;
    void textDidChange() override;

private:
    std::string m_placeholder;
    bool m_secure = false;
    bool m_autoReturn = false;
    TextFieldViewMode m_clearMode = TextFieldViewMode::Never;
    std::shared_ptr<View> m_leftView;
    TextFieldViewMode m_leftMode = TextFieldViewMode::Never;
    TextBorderStyle m_border = TextBorderStyle::None;
    std::weak_ptr<TextFieldDelegate> m_delegate;
};

} // namespace ui
