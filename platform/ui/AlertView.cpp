#include "platform/ui/AlertView.h"

namespace ui {

namespace {

std::vector<std::shared_ptr<AlertView>>& alertsOnScreen()
{
    static std::vector<std::shared_ptr<AlertView>> alerts;
    return alerts;
}

} // namespace

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
    std::optional<std::string> cancelTitle, std::vector<std::string> otherTitles)
{
    auto alert = make<AlertView>();
    alert->m_title = std::move(title);
    alert->m_message = std::move(message);
    alert->m_delegate = std::move(delegate);
    if (cancelTitle) {
        alert->m_cancelIndex = 0;
        alert->m_buttons.push_back(std::move(*cancelTitle));
    }
    for (auto& other : otherTitles)
        alert->m_buttons.push_back(std::move(other));
    return alert;
}

int AlertView::addButtonWithTitle(std::string title)
{
    m_buttons.push_back(std::move(title));
    return numberOfButtons() - 1;
}

std::optional<std::string> AlertView::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= numberOfButtons())
        return std::nullopt;
    return m_buttons[index];
}

int AlertView::firstOtherButtonIndex() const
{
    int first = m_cancelIndex == 0 ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

void AlertView::show()
{
    if (m_visible)
        return;
    m_visible = true;
    alertsOnScreen().push_back(base::sharedFrom(this));
}

void AlertView::dismissWithClickedButtonIndex(int index, bool)
{
    if (!m_visible)
        return;
    auto protector = base::sharedFrom(this);
    m_visible = false;
    if (auto delegate = m_delegate.lock())
        delegate->alertViewDidDismissWithButtonIndex(*this, index);
}

void AlertView::tapButton(int index)
{
    if (!m_visible || index < 0 || index >= numberOfButtons())
        return;
    auto protector = base::sharedFrom(this);
    if (auto delegate = m_delegate.lock())
        delegate->alertViewClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, /*animated=*/true);
}

std::vector<std::shared_ptr<AlertView>> const& AlertView::shownAlerts()
{
    return alertsOnScreen();
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts()
{
    std::vector<std::shared_ptr<AlertView>> visible;
    for (auto const& alert : alertsOnScreen()) {
        if (alert->isVisible())
            visible.push_back(alert);
    }
    return visible;
}

void AlertView::resetForTesting()
{
    alertsOnScreen().clear();
}

} // namespace ui
