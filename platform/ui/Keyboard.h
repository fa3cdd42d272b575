#pragma once

#include "platform/base/Forward.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Geometry.h"

#include <memory>

namespace ui {

class View;
class Window;

// The on-screen keyboard. A text field or view that becomes first responder shows it (with its
// input accessory view on top); the last one to resign hides it. Showing posts will-show, hiding
// posts will-hide and then did-hide once the animation is over on the clock; the user info holds
// the animation duration and the end frame in screen coordinates (216 points high on a portrait
// phone, plus the accessory view). The keyboard's window is made the first time the keyboard comes
// up and then stays among the application's windows, as on the phone: it covers the screen, holds
// the accessory view at the top of the keyboard's frame while shown, keeps a view the app places on
// it when the keyboard goes down, and passes touches where it has nothing of its own through to the
// windows behind. The keys are drawn by the system in front of the app's windows (those up to
// `level`) and take every touch on them. Main thread only.
class Keyboard {
public:
    static constexpr double animationDuration = 0.25;
    // The keyboard's place among the windows (WindowLevel): just in front of the app's normal ones.
    static constexpr double level = 1;

    static Keyboard& shared();
    void resetForTesting();

    bool isVisible() const { return m_visible; }
    // The frame while shown (or last shown), in screen coordinates.
    Rect frame() const { return m_frame; }
    // The keys' part of the frame (below the accessory view) while shown; empty while hidden.
    Rect keysFrame() const;
    std::shared_ptr<View> const& accessoryView() const { return m_accessory; }
    std::shared_ptr<Window> const& window() const { return m_window; }

    void show(std::shared_ptr<View> const& accessory);
    void hide();

    // Held while one text input takes over from another, so the keyboard stays up.
    class Handover {
    public:
        Handover() { ++shared().m_handovers; }
        ~Handover() { --shared().m_handovers; }
        Handover(Handover const&) = delete;
        Handover& operator=(Handover const&) = delete;
    };
    bool isHandingOver() const { return m_handovers > 0; }

    // Readers of the notifications' user info.
    static Rect endFrame(base::Value const& userInfo);
    static double duration(base::Value const& userInfo);

private:
    Keyboard() = default;
    base::Dictionary userInfo() const;

    bool m_visible = false;
    Rect m_frame;
    double m_keysHeight = 0;
    std::shared_ptr<View> m_accessory;
    std::shared_ptr<Window> m_window;
    int m_handovers = 0;
    base::RunLoop::Token m_didHideToken = 0;
};

} // namespace ui
