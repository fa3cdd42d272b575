#pragma once

#include "platform/base/Range.h"
#include "platform/ui/Font.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInputTraits.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class TextView;

// A text view's listener (also its scroll view's); a missing answer means yes. Ranges count
// UTF-16 units; the return key arrives as a "\n" replacement.
class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) { }
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) { }
    virtual bool textViewShouldChangeTextInRangeReplacementText(TextView&, base::Range, std::string const&) { return true; }
    virtual void textViewDidChange(TextView&) { }
};

// Scrolling, editable multi-line text. Focus, keyboard and edits behave as in TextField; an edit
// by a person calls did-change and posts the text-view-changed notification (object: the view).
class TextView : public ScrollView {
    BASE_CLASS(TextView)
public:
    static std::shared_ptr<TextView> create(Rect frame = {}) { return make<TextView>(frame); }

    std::string const& text() const { return m_text; }
    void setText(std::string text);
    Font const& font() const { return m_font; }
    void setFont(Font font) { m_font = std::move(font); }
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color) { m_textColor = color; }
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment) { m_alignment = alignment; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool on);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKey; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKey = type; }
    std::shared_ptr<View> const& inputAccessoryView() const { return m_accessory; }
    void setInputAccessoryView(std::shared_ptr<View> view) { m_accessory = std::move(view); }
    std::shared_ptr<TextViewDelegate> textDelegate() const { return m_textDelegate.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);

    bool isEditing() const { return m_editing; }
    bool canBecomeFirstResponder() const override { return m_editable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Test hooks, as for TextField; pressReturn types a line feed.
    bool type(std::string const& text);
    bool replace(base::Range range, std::string const& text);
    bool pressReturn();

    std::optional<std::string> displayedText() const override { return m_text; }
    void touchesEnded(Touches const& touches, Event const& event) override;

private:
    bool edit(base::Range range, std::string const& replacement);

    std::string m_text;
    Font m_font = Font::systemFont(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    bool m_editable = true;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKey = ReturnKeyType::Default;
    std::shared_ptr<View> m_accessory;
    std::weak_ptr<TextViewDelegate> m_textDelegate;
    bool m_editing = false;
};

} // namespace ui
