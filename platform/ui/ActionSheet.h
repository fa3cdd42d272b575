#pragma once

#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class BarItem;

// A list of choices. Buttons are numbered destructive first (when given), then the others in
// order, then cancel last. Shown from a bar item (tablet popover) or in a view (phone); shown
// sheets are kept in order until the test resets them. The delegate is weak. Main thread only.
class ActionSheet : public View {
    BASE_CLASS(ActionSheet)
public:
    static std::shared_ptr<ActionSheet> create(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate,
        std::optional<std::string> cancelTitle, std::optional<std::string> destructiveTitle, std::vector<std::string> otherTitles = {});

    std::optional<std::string> const& title() const { return m_title; }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { m_delegate = std::move(delegate); }
    int numberOfButtons() const { return static_cast<int>(m_buttons.size()); }
    std::vector<std::string> const& buttonTitles() const { return m_buttons; }
    std::optional<std::string> buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return m_cancelIndex; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }

    void showInView(std::shared_ptr<View> const& view);
    void showFromBarButtonItem(std::shared_ptr<BarItem> const& item, bool animated);
    bool isVisible() const { return m_visible; }
    // Where it was shown: "view" or "barItem".
    std::string const& shownFrom() const { return m_shownFrom; }
    void dismissWithClickedButtonIndex(int index, bool animated);
    void tapButton(int index);

    static std::vector<std::shared_ptr<ActionSheet>> const& shownSheets();
    static void resetForTesting();

private:
    void show(std::string from);

    std::optional<std::string> m_title;
    std::weak_ptr<ActionSheetDelegate> m_delegate;
    std::vector<std::string> m_buttons;
    int m_cancelIndex = -1;
    int m_destructiveIndex = -1;
    bool m_visible = false;
    std::string m_shownFrom;
};

} // namespace ui
