#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

namespace ui {

void Window::initWithFrame(Rect frame)
{
    View::initWithFrame(frame);
    setHidden(true);
    Application::shared().addWindow(base::sharedFrom(this));
}

void Window::makeKeyAndVisible()
{
    setHidden(false);
    makeKeyWindow();
    if (auto controller = m_rootViewController) {
        controller->notifyWillAppear(/*animated=*/false);
        controller->notifyDidAppear(/*animated=*/false);
    }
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
    setRootView(controller ? controller->view() : nullptr);
    if (old && shown)
        old->notifyDidDisappear(/*animated=*/false);
    if (controller && shown) {
        controller->notifyWillAppear(/*animated=*/false);
        controller->notifyDidAppear(/*animated=*/false);
    }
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
    view->setFrame(bounds());
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    addSubview(view);
}

std::shared_ptr<Responder> Window::nextResponder() const
{
    return base::sharedFrom(&Application::shared());
}

} // namespace ui
