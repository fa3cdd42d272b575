#include "platform/ui/Keyboard.h"

#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/Value.h"
#include "platform/ui/Motion.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// The keyboard's window: it covers the screen, holds the input accessory view above the keys and
// whatever the app places on it, and passes a touch where it has nothing of its own on to the
// windows behind it. It is out of sight while it holds nothing, so an empty one is no part of
// what a person sees or touches.
class KeyboardWindow : public Window {
    BASE_CLASS(KeyboardWindow)
public:
    std::shared_ptr<View> hitTest(Point point, Event const* event) override
    {
        auto hit = Window::hitTest(point, event);
        return hit.get() == this ? nullptr : hit;
    }
    void didAddSubview(View*) override { setHidden(false); }
    void willRemoveSubview(View*) override
    {
        // Called while the leaving view is still one of the subviews.
        if (subviews().size() <= 1)
            setHidden(true);
    }
};

} // namespace

Keyboard& Keyboard::shared()
{
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::resetForTesting()
{
    if (m_didHideToken)
        base::RunLoop::main().cancel(m_didHideToken);
    m_didHideToken = 0;
    m_visible = false;
    m_frame = {};
    m_keysHeight = 0;
    m_accessory.reset();
    m_window.reset();
    m_handovers = 0;
}

base::Dictionary Keyboard::userInfo() const
{
    base::Dictionary frame;
    frame.set("x", m_frame.x());
    frame.set("y", m_frame.y());
    frame.set("width", m_frame.width());
    frame.set("height", m_frame.height());
    base::Dictionary info;
    info.set(base::notifications::keyboardAnimationDurationKey, animationDuration);
    info.set(base::notifications::keyboardEndFrameKey, std::move(frame));
    return info;
}

void Keyboard::show(std::shared_ptr<View> const& accessory)
{
    if (m_visible && accessory == m_accessory)
        return;
    if (m_didHideToken)
        base::RunLoop::main().cancel(m_didHideToken);
    m_didHideToken = 0;
    if (m_accessory)
        m_accessory->removeFromSuperview();
    m_accessory = accessory;
    Rect screen = Screen::main().bounds();
    double accessoryHeight = accessory ? accessory->frame().height() : 0;
    m_keysHeight = base::DeviceProfile::current()->keyboardHeight;
    double height = m_keysHeight + accessoryHeight;
    m_frame = { 0, screen.height() - height, screen.width(), height };
    m_visible = true;
    // Made the first time the keyboard comes up, the window then stays for good, as on the phone.
    if (!m_window) {
        m_window = View::make<KeyboardWindow>(screen);
        m_window->setWindowLevel(level);
    }
    m_window->setFrame(screen);
    if (accessory) {
        accessory->setFrame({ 0, m_frame.y(), m_frame.width(), accessoryHeight });
        // Below what the app has put on the window (an alert stays in front of the bar).
        m_window->insertSubviewAt(accessory, 0);
    }
    base::NotificationCenter::defaultCenter().post(base::notifications::keyboardWillShow, nullptr, userInfo());
}

Rect Keyboard::keysFrame() const
{
    if (!m_visible)
        return {};
    return { m_frame.x(), m_frame.maxY() - m_keysHeight, m_frame.width(), m_keysHeight };
}

void Keyboard::hide()
{
    if (!m_visible)
        return;
    m_visible = false;
    Rect screen = Screen::main().bounds();
    m_frame = { 0, screen.height(), screen.width(), m_frame.height() };
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(base::notifications::keyboardWillHide, nullptr, userInfo());
    m_didHideToken = postMotionEnd(
        animationDuration, [] {
            auto& keyboard = shared();
            keyboard.m_didHideToken = 0;
            if (keyboard.m_accessory)
                keyboard.m_accessory->removeFromSuperview();
            keyboard.m_accessory.reset();
            base::NotificationCenter::defaultCenter().post(base::notifications::keyboardDidHide, nullptr, keyboard.userInfo());
        });
}

Rect Keyboard::endFrame(base::Value const& userInfo)
{
    auto frame = userInfo.get(base::notifications::keyboardEndFrameKey);
    return { frame.get("x").toDouble(), frame.get("y").toDouble(), frame.get("width").toDouble(), frame.get("height").toDouble() };
}

double Keyboard::duration(base::Value const& userInfo)
{
    return userInfo.get(base::notifications::keyboardAnimationDurationKey).toDouble();
}

} // namespace ui
