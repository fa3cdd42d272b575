/*
 * Supplies the shake screen's variant of the alert. The factories build a QNEFAlertView and run
 * the base initialisers, which call back into the look and card hooks here. The hooks add a
 * rounded backing view as the card's first child and size it to the whole card once initContent
 * has the final height.
 */
#include "app/views/alerts/QNEFAlertView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"

namespace app {

std::shared_ptr<QNEFAlertView> QNEFAlertView::create(std::optional<std::string> title, std::optional<std::string> detail,
    std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::initializer_list<char const*> buttonTitles)
{
    // Made as the subclass before initialisation, so the overridden hooks are in effect while the
    // card is built.
    auto alert = make<QNEFAlertView>();
    alert->initWithTitle(std::move(title), std::move(detail), std::move(delegate), style, buttonTitles);
    return alert;
}

std::shared_ptr<QNEFAlertView> QNEFAlertView::create2(std::optional<std::string> title, std::optional<std::string> detail,
    std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::vector<std::string> buttonTitles)
{
    auto alert = make<QNEFAlertView>();
    alert->initWithTitle2(std::move(title), std::move(detail), std::move(delegate), style, std::move(buttonTitles));
    return alert;
}

EFAlertView::Look QNEFAlertView::look() const
{
    return { .cardWidth = 300, .titleColor = 0xFC4444, .centresDetail = true, .staysUprightFromSystem8 = false };
}

std::shared_ptr<ui::Window> QNEFAlertView::hostWindow() const
{
    auto windows = ui::Application::shared().windows();
    // The last window in the application's list; with no windows, show does nothing.
    return windows.empty() ? nullptr : windows.back();
}

void QNEFAlertView::contentViewCreated(ui::View& card)
{
    m_bottomView = ui::View::create();
    m_bottomView->layer()->setCornerRadius(3);
    m_bottomView->setClipsToBounds(true);
    card.addSubview(m_bottomView);
}

void QNEFAlertView::contentViewSized(ui::Rect frame)
{
    m_bottomView->setFrame({ 0, 0, frame.width(), frame.height() });
}

} // namespace app
