/*
 * Implements alerts and their on-screen layout. create() puts the cancel button first, show()
 * appends the alert to a process-wide list of strong references, and tapButton() sends clicked,
 * then dismisses, which sends did-dismiss. frameOnScreen() sizes the alert from the measured text
 * plus its button rows. buttonFrame() and buttonIndexAt() build on that frame, so every hit test
 * recomputes the layout from the current screen and texts.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace ui {

namespace {

// Layout constants in points. widest caps the alert's width, and margin is kept from each screen
// edge.
constexpr double widest = 270;
constexpr double margin = 10;
constexpr double textInset = 16;
constexpr double textTop = 20;
constexpr double textBottom = 20;
constexpr double betweenTexts = 4;
constexpr double buttonHeight = 44;

// The height the title (bold, 17 points) and the message (13 points) take, wrapped in `width`.
double textHeight(AlertView const& alert, double width)
{
    auto const& metrics = TextMetrics::shared();
    // The text is wrapped to the alert's width less 16 points on each side: 238 points for a
    // 270-point alert.
    double const inner = width - 2 * textInset;
    double height = textTop + textBottom;
    if (!alert.title().empty())
        height += metrics.measure(alert.title(), Font::boldSystemFont(17), { inner, 0 }, LineBreakMode::WordWrap).height;
    if (!alert.title().empty() && !alert.message().empty())
        height += betweenTexts;
    if (!alert.message().empty())
        height += metrics.measure(alert.message(), Font::systemFont(13), { inner, 0 }, LineBreakMode::WordWrap).height;
    return height;
}

// How many rows the buttons take: two share one.
int buttonRows(AlertView const& alert)
{
    // Examples: 2 buttons take 1 row, 1 takes 1, 3 take 3, and 0 take none.
    return alert.numberOfButtons() == 2 ? 1 : alert.numberOfButtons();
}

std::vector<std::shared_ptr<AlertView>>& alertsOnScreen()
{
    static std::vector<std::shared_ptr<AlertView>> alerts;
    return alerts;
}

} // namespace

// The cancel button, when given, is index 0, and the others follow from 0 or 1. Without a cancel
// title the cancel index stays -1.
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
    // Appended after every existing button, the cancel button included. The cancel index is not
    // changed.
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
    // Example: with a cancel button only, first is 1, which is not below the count of 1, so the
    // answer is -1.
    int first = m_cancelIndex == 0 ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

void AlertView::show()
{
    // The guard keeps an alert that is already up from being listed twice. An alert shown again
    // after dismissal is appended again.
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
    // Cleared before the delegate runs, so a dismiss made from inside did-dismiss returns at once.
    m_visible = false;
    if (auto delegate = m_delegate.lock())
        delegate->alertViewDidDismissWithButtonIndex(*this, index);
}

void AlertView::tapButton(int index)
{
    if (!m_visible || index < 0 || index >= numberOfButtons())
        return;
    // Keeps the alert alive through both callbacks even if they release every other reference.
    auto protector = base::sharedFrom(this);
    if (auto delegate = m_delegate.lock())
        delegate->alertViewClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, /*animated=*/true);
}

Rect AlertView::frameOnScreen() const
{
    auto const screen = Screen::main().bounds();
    // Example: a 320 by 480 screen gives width min(270, 300) = 270 at x = 25. The height is the
    // text height plus rows times 44, capped at 460, and is centred the same way.
    double const width = std::min(widest, screen.width() - 2 * margin);
    double const height = std::min(textHeight(*this, width) + buttonRows(*this) * buttonHeight, screen.height() - 2 * margin);
    return { screen.x() + (screen.width() - width) / 2, screen.y() + (screen.height() - height) / 2, width, height };
}

Rect AlertView::buttonFrame(int index) const
{
    if (index < 0 || index >= numberOfButtons())
        return {};
    auto const frame = frameOnScreen();
    double const buttonsTop = frame.maxY() - buttonRows(*this) * buttonHeight;
    // Side by side, in index order, so with a cancel button it is index 0 and sits on the left.
    if (numberOfButtons() == 2)
        return { frame.x() + index * frame.width() / 2, buttonsTop, frame.width() / 2, buttonHeight };
    // One under another, the cancel button last.
    int row = index;
    if (m_cancelIndex >= 0)
        row = index == m_cancelIndex ? numberOfButtons() - 1 : index - (index > m_cancelIndex ? 1 : 0);
    return { frame.x(), buttonsTop + row * buttonHeight, frame.width(), buttonHeight };
}

int AlertView::buttonIndexAt(Point point) const
{
    // The first button whose frame holds the point wins. Each call recomputes the layout for every
    // button.
    for (int index = 0; index < numberOfButtons(); ++index) {
        if (buttonFrame(index).contains(point))
            return index;
    }
    return -1;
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
