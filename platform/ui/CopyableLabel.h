#pragma once

#include "platform/ui/Label.h"

namespace ui {

class LongPressGesture;

// A label whose text a person can copy: a long press on it shows the edit menu with the copy
// item, and copying puts the label's whole text on the general pasteboard. Takes touches.
class CopyableLabel : public Label {
    BASE_CLASS(CopyableLabel)
public:
    static std::shared_ptr<CopyableLabel> create(Rect frame = {}) { return make<CopyableLabel>(frame); }
    void initWithFrame(Rect frame) override;

    // What a long press does: the menu with the copy item over the label.
    void showCopyMenu();
    void copy();

private:
    void pressed(GestureRecognizer& recognizer);
};

} // namespace ui
