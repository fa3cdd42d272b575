#include "platform/ui/Window.h"

#include "platform/ui/Application.h"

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
