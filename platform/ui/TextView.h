#pragma once

#include "platform/base/Range.h"
#include "platform/ui/EditableText.h"
#include "platform/ui/ScrollView.h"

#include <memory>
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

// Scrolling, editable multi-line text, focused and edited as EditableText says; an edit by a
// person calls did-change and posts the text-view-changed notification (object: the view).
class TextView : public EditableText<ScrollView> {
    BASE_CLASS(TextView)
public:
    static std::shared_ptr<TextView> create(Rect frame = {}) { return make<TextView>(frame); }

    bool isEditable() const { return m_editable; }
    void setEditable(bool on);
    std::shared_ptr<TextViewDelegate> textDelegate() const { return m_textDelegate.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);

    bool canBecomeFirstResponder() const override { return m_editable; }

    // Another test hook, beside type and replace: types a line feed.
    bool pressReturn();

    void touchesEnded(Touches const& touches, Event const& event) override;

protected:
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    bool shouldEndEditing() override;
    void didEndEditing() override;
    bool shouldChangeText(base::Range range, std::string const& replacement) override;
    void textDidChange() override;

private:
    bool m_editable = true;
    std::weak_ptr<TextViewDelegate> m_textDelegate;
};

} // namespace ui
