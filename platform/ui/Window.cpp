#include "platform/ui/Window.h"

#include "platform/base/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <numbers>

namespace ui {

void Window::initWithFrame(Rect frame)
{
    View::initWithFrame(frame);
    setHidden(true);
    Application::shared().addWindow(base::sharedFrom(this));
}

void Window::makeKeyAndVisible()
{
    // Only a window that comes into sight shows its root: one already visible (making it key
    // again, as after a window in front of it has gone) keeps its screens as they stand.
    bool const comesIntoSight = isHidden();
    setHidden(false);
    makeKeyWindow();
    if (auto controller = m_rootViewController; controller && comesIntoSight)
        controller->appearAsWindowRoot();
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (m_rootViewController == controller)
        return;
    auto old = std::move(m_rootViewController);
    m_rootViewController = controller;
    bool shown = !isHidden();
    if (old && shown)
        old->notifyWillDisappear(/*animated=*/false);
    // A controller that presented another while its view was loading (before it was in any
    // window) shows that one over it as it appears.
    setRootView(controller ? controller->view() : nullptr);
    if (old && shown)
        old->notifyDidDisappear(/*animated=*/false);
    if (controller && shown)
        controller->appearAsWindowRoot();
}

void Window::makeKeyWindow()
{
    Application::shared().setKeyWindow(base::sharedFrom(this));
}

bool Window::isKeyWindow() const
{
    return Application::shared().keyWindow().get() == this;
}

void Window::setRootView(std::shared_ptr<View> const& view)
{
    if (m_rootView == view)
        return;
    if (m_rootView)
        m_rootView->removeFromSuperview();
    m_rootView = view;
    if (!view)
        return;
    view->setFrame(rootViewFrame());
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    addSubview(view);
}

Rect Window::rootViewFrame() const
{
    // Before system 7 the root view stays clear of the status bar.
    if (base::DeviceProfile::current()->systemVersionNumber() >= 7 || Application::shared().isStatusBarHidden())
        return bounds();
    double statusBar = Screen::main().statusBarHeight();
    return { 0, statusBar, bounds().width(), std::max(0.0, bounds().height() - statusBar) };
}

void Window::fitRootViewToStatusBar()
{
    if (!m_rootView || !m_rootView->transform().isIdentity())
        return;
    m_rootView->setFrame(rootViewFrame());
}

void Window::rotateRootView(InterfaceOrientation orientation)
{
    auto root = m_rootView;
    if (!root)
        return;
    Size screen = Screen::main().bounds().size;
    bool landscape = isLandscape(orientation);
    // From system 8 the window itself turns; its root view follows by autoresizing.
    if (base::DeviceProfile::current()->systemVersionNumber() >= 8) {
        setFrame({ frame().origin, landscape ? Size { screen.height, screen.width } : screen });
        return;
    }
    // Before, the window keeps its portrait frame and the root view turns inside it.
    Rect portrait = rootViewFrame();
    double statusBar = portrait.minY();
    if (!landscape) {
        root->setTransform(orientation == InterfaceOrientation::PortraitUpsideDown ? Transform::rotation(std::numbers::pi) : Transform::identity());
        root->setBounds({ {}, portrait.size });
        root->setCenter({ portrait.midX(), portrait.midY() });
        return;
    }
    double turn = orientation == InterfaceOrientation::LandscapeRight ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    root->setTransform(Transform::rotation(turn));
    root->setBounds({ {}, { screen.height, screen.width - statusBar } });
    root->setCenter({ statusBar + (screen.width - statusBar) / 2, screen.height / 2 });
}

std::shared_ptr<Responder> Window::nextResponder() const
{
    return base::sharedFrom(&Application::shared());
}

} // namespace ui
