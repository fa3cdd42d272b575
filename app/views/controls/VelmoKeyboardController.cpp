/*
 * Listens for the keyboard's will-show and will-hide notifications and slides the held view up and
 * back down. The flag m_keyboardDisplayed pairs each hide with one show, and m_viewOriginY keeps
 * the y to return to. For example, a view at y 64 with offset 100 moves to -100 on show, to -120
 * after addOffset(20), and back to 64 on hide.
 */
#include "app/views/controls/VelmoKeyboardController.h"

#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"

namespace app {

namespace {

// Only y changes; x, width and height are read again inside the animation and kept.
void moveView(std::shared_ptr<ui::View> const& view, double y, double duration)
{
    ui::View::animate(duration, [view, y] {
        auto frame = view->frame();
        view->setFrame({ frame.x(), y, frame.width(), frame.height() });
    });
}

} // namespace

std::shared_ptr<VelmoKeyboardController> VelmoKeyboardController::create(std::shared_ptr<ui::View> const& view, float offset)
{
    auto controller = std::make_shared<VelmoKeyboardController>();
    controller->initWithView(view, offset);
    return controller;
}

VelmoKeyboardController::~VelmoKeyboardController()
{
    // Unregisters, because the observer blocks capture the raw this.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void VelmoKeyboardController::initWithView(std::shared_ptr<ui::View> const& view, float offset)
{
    m_view = view;
    m_offset = offset;
    m_viewOriginY = 0;
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(this);
    center.addObserver(weak, base::notifications::keyboardWillShow, nullptr,
        [this](base::Notification const& notification) { keyboardWillShow(notification); });
    center.addObserver(weak, base::notifications::keyboardWillHide, nullptr,
        [this](base::Notification const& notification) { keyboardWillHide(notification); });
}

void VelmoKeyboardController::keyboardWillShow(base::Notification const& notification)
{
    // A second show must not overwrite the saved y with the already raised one.
    if (m_keyboardDisplayed)
        return;
    auto view = m_view.lock();
    if (!view)
        return;
    m_viewOriginY = view->frame().y();
    m_keyboardDisplayed = true;
    // The target y is absolute, not the current y less offset.
    moveView(view, -m_offset, ui::Keyboard::duration(notification.userInfo));
}

void VelmoKeyboardController::keyboardWillHide(base::Notification const& notification)
{
    if (!m_keyboardDisplayed)
        return;
    // The flag is cleared even when the view is gone, so the next show is handled.
    m_keyboardDisplayed = false;
    if (auto view = m_view.lock())
        moveView(view, m_viewOriginY, ui::Keyboard::duration(notification.userInfo));
}

void VelmoKeyboardController::addOffset(float offset, float duration)
{
    if (!m_keyboardDisplayed)
        return;
    if (auto view = m_view.lock())
        moveView(view, view->frame().y() - offset, duration);
}

void VelmoKeyboardController::hideKeyboard()
{
    if (auto view = m_view.lock())
        view->endEditing(/*force=*/true);
}

std::shared_ptr<ui::Toolbar> VelmoKeyboardController::getAccessoryView()
{
    if (m_toolbar)
        return m_toolbar;
    // The toolbar is as wide as the main screen and 44 points tall. The flexible space pushes the
    // single button to the right end.
    auto toolbar = ui::Toolbar::create({ 0, 0, ui::Screen::main().bounds().width(), 44 });
    toolbar->setBarStyle(ui::BarStyle::Black);
    toolbar->setTranslucent(true);
    auto hide = ui::BarItem::create("隐藏", ui::BarItemStyle::Bordered);
    hide->addTarget(base::sharedFrom(this), &VelmoKeyboardController::hideKeyboard);
    toolbar->setItems({ ui::BarItem::create(ui::SystemBarItem::FlexibleSpace), hide });
    m_toolbar = toolbar;
    return m_toolbar;
}

} // namespace app
