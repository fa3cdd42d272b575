#pragma once

#include "platform/ui/Orientation.h"
#include "platform/ui/View.h"

namespace ui {

class ViewController;

// Window levels; arithmetic between them is allowed (status bar + 1).
namespace WindowLevel {
constexpr double Normal = 0;
constexpr double StatusBar = 1000;
constexpr double Alert = 2000;
}

// The root of a view tree on the screen. A window is hidden until shown, joins the application's
// window list when made and leaves it when released (the list holds it weakly), keeps the first
// responder of its tree, and hands unhandled events to the application.
// A root view controller's view fills the window (before system 7 it leaves the status bar
// out); the controller appears when the window is made visible (or at once when it already is)
// and disappears when replaced; making a window that is already visible key and visible again
// sends its controllers no appearance calls. Turning the device turns the window (from system 8) or its root
// view (before), so that the root view's bounds take the new orientation's size and its
// subviews autoresize.
class Window : public View {
    BASE_CLASS(Window)
public:
    static std::shared_ptr<Window> create(Rect frame = {}) { return make<Window>(frame); }
    void initWithFrame(Rect frame) override;

    double windowLevel() const { return m_level; }
    void setWindowLevel(double level) { m_level = level; }
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    virtual void becomeKeyWindow() { }
    virtual void resignKeyWindow() { }

    // The view filling the window; replaces the previous one.
    std::shared_ptr<View> rootView() const { return m_rootView; }
    void setRootView(std::shared_ptr<View> const& view);

    // Where the root view goes in portrait.
    Rect rootViewFrame() const;
    // Called by the root view controller when the device turns.
    void rotateRootView(InterfaceOrientation orientation);
    // Called when the status bar shows or hides: before system 7 the root view, when it stands
    // upright, moves to stay clear of the bar.
    void fitRootViewToStatusBar();

    std::shared_ptr<ViewController> const& rootViewController() const { return m_rootViewController; }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    std::shared_ptr<Responder> firstResponder() const { return m_firstResponder.lock(); }
    // Used by Responder; everything else becomes or resigns through the responder.
    void setFirstResponder(std::shared_ptr<Responder> const& responder) { m_firstResponder = responder; }

    std::shared_ptr<Responder> nextResponder() const override;

private:
    double m_level = WindowLevel::Normal;
    std::shared_ptr<View> m_rootView;
    std::shared_ptr<ViewController> m_rootViewController;
    std::weak_ptr<Responder> m_firstResponder;
};

} // namespace ui
