/*
 * Makes a label copyable: initWithFrame turns on touches and attaches a long-press recognizer. Its
 * Began state shows the shared menu with one copy item, and that item writes the label's whole
 * text to the general pasteboard.
 */
#include "platform/ui/CopyableLabel.h"

#include "platform/base/BindWeak.h"
#include "platform/ui/LongPressGesture.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Pasteboard.h"

namespace ui {

void CopyableLabel::initWithFrame(Rect frame)
{
    Label::initWithFrame(frame);
    setUserInteractionEnabled(true);
    auto press = LongPressGesture::create();
    press->addTarget(base::sharedFrom(this), &CopyableLabel::pressed);
    addGestureRecognizer(press);
}

void CopyableLabel::pressed(GestureRecognizer& recognizer)
{
    if (recognizer.state() == GestureState::Began)
        showCopyMenu();
}

void CopyableLabel::showCopyMenu()
{
    std::weak_ptr<CopyableLabel> weak = base::sharedFrom(this);
    // bindWeak keeps only a weak reference to the label, so the menu item doesn't keep it alive.
    MenuController::shared().showMenu({ { MenuController::copyTitle(), base::bindWeak(weak, [](auto const& label) {
                                             label->copy();
                                         }) } },
        base::sharedFrom(this), bounds());
}

void CopyableLabel::copy()
{
    Pasteboard::general().setString(text());
}

} // namespace ui
