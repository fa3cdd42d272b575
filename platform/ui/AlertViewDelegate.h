#pragma once

namespace ui {

class AlertView;

// An alert's listener: clicked, then did-dismiss, with the button's index.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, int) { }
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, int) { }
};

} // namespace ui
