#pragma once

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// A modal message with buttons: the cancel button (when given) is index 0 and the other buttons
// follow in order. Shown alerts are kept, in the order they were shown, until the test resets
// them, so several may be up at once and each can be read back; tapButton() is how a person
// answers one. The delegate is weak. Main thread only.
class AlertView : public View {
    BASE_CLASS(AlertView)
public:
    static std::shared_ptr<AlertView> create(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
        std::optional<std::string> cancelTitle, std::vector<std::string> otherTitles = {});

    std::string const& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    std::string const& message() const { return m_message; }
    void setMessage(std::string message) { m_message = std::move(message); }
    std::shared_ptr<AlertViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { m_delegate = std::move(delegate); }

    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(m_buttons.size()); }
    std::vector<std::string> const& buttonTitles() const { return m_buttons; }
    std::optional<std::string> buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return m_cancelIndex; }
    int firstOtherButtonIndex() const;

    void show();
    bool isVisible() const { return m_visible; }
    // Dismisses without a click: only did-dismiss is sent.
    void dismissWithClickedButtonIndex(int index, bool animated);
    // A person taps a button: clicked, then the alert goes and did-dismiss follows.
    void tapButton(int index);

    // Where the alert lies on the screen (screen points): centred, 270 points wide (less on a
    // narrower screen), its title and message over its buttons; two buttons side by side, the
    // cancel button left; more, one under another, the cancel button last. A text too tall for the
    // screen scrolls inside the alert, which then stands 10 points from the screen's top and bottom.
    Rect frameOnScreen() const;
    // The button `index` (empty when there is none such), and the button a touch at `point` of the
    // screen lands on (-1: none; the rest of the alert and the dimmed screen around it take the
    // touch and do nothing with it).
    Rect buttonFrame(int index) const;
    int buttonIndexAt(Point point) const;

    // Every alert shown since the last reset, in order; and those still up.
    static std::vector<std::shared_ptr<AlertView>> const& shownAlerts();
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    static void resetForTesting();

    std::optional<std::string> displayedText() const override { return m_title; }

private:
    std::string m_title;
    std::string m_message;
    std::weak_ptr<AlertViewDelegate> m_delegate;
    std::vector<std::string> m_buttons;
    int m_cancelIndex = -1;
    bool m_visible = false;
};

} // namespace ui
