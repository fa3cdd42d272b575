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

// Holds the input accessory view above the keyboard; the app skips it by its class.
class KeyboardWindow : public Window {
    BASE_CLASS(KeyboardWindow)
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
    if (accessory) {
        if (!m_window)
            m_window = View::make<KeyboardWindow>(m_frame);
        m_window->setFrame(m_frame);
        m_window->setWindowLevel(level);
        m_window->setHidden(false);
        accessory->setFrame({ 0, 0, m_frame.width(), accessoryHeight });
        m_window->addSubview(accessory);
    } else {
        m_window.reset();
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
            keyboard.m_window.reset();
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
