/*
 * Builds bar items through four factories and turns each into what a bar shows. A custom view is
 * returned as it is, a space gives nothing, and any other item lazily gets one system button whose
 * tap calls sendAction. After that button exists, the title, image and enabled setters push their
 * values to it through refreshButton; before then they only store values.
 */
#include "platform/ui/BarItem.h"

#include "platform/base/BindWeak.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemTexts.h"

namespace ui {

namespace {

// Titles of the system items that show text; the others show a glyph.
std::optional<std::string> systemTitle(SystemBarItem kind)
{
    switch (kind) {
    case SystemBarItem::Done:
        return systemText(SystemText::Done);
    case SystemBarItem::Cancel:
        return systemText(SystemText::Cancel);
    default:
        return std::nullopt;
    }
}

// Items drawn as a glyph take a fixed width.
constexpr double glyphWidth = 44;
// Space on either side of a title or picture.
constexpr double padding = 10;

} // namespace

std::shared_ptr<BarItem> BarItem::create(std::string title, BarItemStyle style)
{
    auto item = std::make_shared<BarItem>();
    item->m_title = std::move(title);
    item->m_style = style;
    return item;
}

std::shared_ptr<BarItem> BarItem::create(std::shared_ptr<Image> image, BarItemStyle style)
{
    auto item = std::make_shared<BarItem>();
    item->m_image = std::move(image);
    item->m_style = style;
    return item;
}

// The title comes from systemTitle, so only Done and Cancel show text and the rest stay untitled;
// only Done also switches to the bold Done style.
std::shared_ptr<BarItem> BarItem::create(SystemBarItem kind)
{
    auto item = std::make_shared<BarItem>();
    item->m_system = kind;
    item->m_title = systemTitle(kind);
    if (kind == SystemBarItem::Done)
        item->m_style = BarItemStyle::Done;
    return item;
}

std::shared_ptr<BarItem> BarItem::create(std::shared_ptr<View> customView)
{
    auto item = std::make_shared<BarItem>();
    item->m_customView = std::move(customView);
    return item;
}

void BarItem::setTitle(std::optional<std::string> title)
{
    m_title = std::move(title);
    refreshButton();
}

void BarItem::setImage(std::shared_ptr<Image> image)
{
    m_image = std::move(image);
    refreshButton();
}

void BarItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    refreshButton();
}

void BarItem::sendAction()
{
    if (!m_enabled)
        return;
    // Holding a shared reference keeps the item alive while its actions run, even if an action
    // drops the last outside reference to it.
    auto protector = base::sharedFrom(this);
    m_actions.send(*this);
}

std::shared_ptr<View> BarItem::view()
{
    if (m_customView)
        return m_customView;
    if (isSpace())
        return nullptr;
    if (m_button)
        return m_button;
    m_button = Button::create(ButtonType::System);
    // The button is owned by the item, so its action captures only a weak pointer and forms no
    // strong cycle back to the item.
    std::weak_ptr<BarItem> weak = base::weakFrom(this);
    m_button->addTarget(
        nullptr, base::bindWeak(weak, [](auto const& item, Control&) {
            item->sendAction();
        }),
        ControlEvent::TouchUpInside);
    // Copies the current title, image, enabled state and tag onto the newly made button before it
    // is first returned.
    refreshButton();
    return m_button;
}

void BarItem::refreshButton()
{
    if (!m_button)
        return;
    m_button->setTitle(m_title, ControlState::Normal);
    m_button->setImage(m_image, ControlState::Normal);
    m_button->setEnabled(m_enabled);
    m_button->setTag(m_tag);
    if (m_style == BarItemStyle::Done)
        m_button->titleLabel()->setFont(Font::boldSystemFont(15));
    Size fitted = m_button->sizeThatFits({});
    // A glyph item is a system item with neither title nor image, such as Refresh.
    bool glyph = m_system && !m_title && !m_image;
    // An explicit width wins; a glyph item takes 44; anything else takes its fitted width plus 10
    // on each side. For example, a title that fits in 50 gives 70.
    double width = m_width > 0 ? m_width : glyph ? glyphWidth
                                                 : fitted.width + 2 * padding;
    // The height is at least 30 even when the content fits in less.
    m_button->setBounds({ 0, 0, width, std::max(fitted.height, 30.0) });
}

} // namespace ui
