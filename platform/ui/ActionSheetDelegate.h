#pragma once

namespace ui {

class ActionSheet;

// An action sheet's listener: clicked, then did-dismiss, with the button's index (-1 when the
// sheet was dismissed without a button).
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, int) { }
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, int) { }
};

} // namespace ui
