/*
 * Builds and places the bar's subviews from its item stack. setItems and itemDidChange call
 * rebuild, which drops the views it built before and collects the top item's left views (or a back
 * button made from the item below), its right views and its title. It then asks for layout.
 * layoutSubviews packs side views in from each edge and centres the title. Background images are
 * kept per bar metrics.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/base/DeviceProfile.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SystemTexts.h"

namespace ui {

namespace {

// Inset of the outermost views from the bar's edges, and spacing between neighbouring views.
constexpr double margin = 5;
constexpr double gap = 8;

} // namespace

bool NavigationBar::supportsBackgroundImage()
{
    return base::DeviceProfile::current()->systemVersionNumber() >= 5;
}

std::shared_ptr<Image> NavigationBar::backgroundImage(BarMetrics metrics) const
{
    auto it = m_backgrounds.find(metrics);
    // Null for metrics that were never given an image.
    return it == m_backgrounds.end() ? nullptr : it->second;
}

void NavigationBar::setBackgroundImage(std::shared_ptr<Image> image, BarMetrics metrics)
{
    m_backgrounds[metrics] = std::move(image);
    setNeedsDisplay();
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items)
{
    m_items = std::move(items);
    // Each item gets a weak link to this bar.
    for (auto const& item : m_items)
        item->setShownIn(base::weakFrom(this));
    rebuild();
}

void NavigationBar::itemDidChange(NavigationItem const& item)
{
    auto const count = m_items.size();
    // Only the last two items matter; with three items, a change to the first is ignored.
    if ((count >= 1 && m_items[count - 1].get() == &item) || (count >= 2 && m_items[count - 2].get() == &item))
        rebuild();
}

void NavigationBar::rebuild()
{
    // Every view the previous build added comes out first, so the new build starts from an empty
    // bar and no view is added twice.
    for (auto const& view : m_leftViews)
        view->removeFromSuperview();
    for (auto const& view : m_rightViews)
        view->removeFromSuperview();
    m_leftViews.clear();
    m_rightViews.clear();
    if (m_backButton)
        m_backButton->removeFromSuperview();
    m_backButton.reset();
    if (m_titleView)
        m_titleView->removeFromSuperview();
    m_titleView.reset();
    if (m_titleLabel)
        m_titleLabel->removeFromSuperview();
    m_titleLabel.reset();

    auto top = topItem();
    if (!top)
        return;
    for (auto const& item : top->leftBarButtonItems()) {
        if (auto view = item->view())
            m_leftViews.push_back(view);
    }
    // A back button is made only when the top item yields no left views, an item lies below it,
    // and the top item doesn't hide it.
    if (m_leftViews.empty() && m_items.size() > 1 && !top->hidesBackButton()) {
        auto const& below = m_items[m_items.size() - 2];
        // Title precedence: the below item's back item title, then its own title, then the
        // system's back text.
        std::string title = below->title().empty() ? systemText(SystemText::Back) : below->title();
        if (auto back = below->backBarButtonItem(); back && back->title())
            title = *back->title();
        // Width is estimated as 12 plus 7 per byte of the title: "Back" gives 40 wide, 30 tall.
        m_backButton = Button::create(ButtonType::Custom, { 0, 0, 12 + title.size() * 7.0, 30 });
        m_backButton->setTitle(title, ControlState::Normal);
        m_backButton->addTarget(
            nullptr, [weak = base::weakFrom(this)](Control&) {
                if (auto self = weak.lock(); self && self->m_backAction)
                    self->m_backAction();
            },
            ControlEvent::TouchUpInside);
        m_leftViews.push_back(m_backButton);
    }
    for (auto const& item : top->rightBarButtonItems()) {
        if (auto view = item->view())
            m_rightViews.push_back(view);
    }
    for (auto const& view : m_leftViews)
        addSubview(view);
    for (auto const& view : m_rightViews)
        addSubview(view);
    // A title view wins over the title; with neither, no title shows.
    if (top->titleView()) {
        m_titleView = top->titleView();
    } else if (!top->title().empty()) {
        m_titleLabel = Label::create();
        m_titleLabel->setFont(Font::boldSystemFont(20));
        m_titleLabel->setTextAlignment(TextAlignment::Center);
        m_titleLabel->setText(top->title());
        m_titleLabel->sizeToFit();
        m_titleView = m_titleLabel;
    }
    if (m_titleView)
        addSubview(m_titleView);
    setNeedsLayout();
}

void NavigationBar::layoutSubviews()
{
    // Views keep their sizes and are centred vertically. On a 320 by 44 bar, a 40 by 30 left view
    // goes to (5, 7) and the next starts at 53. A 50-wide right view goes to x 265, and a 100-wide
    // title to x 110.
    double h = bounds().height();
    double x = margin;
    for (auto const& view : m_leftViews) {
        Size size = view->frame().size;
        view->setFrame({ x, (h - size.height) / 2, size.width, size.height });
        x += size.width + gap;
    }
    double right = bounds().width() - margin;
    for (auto const& view : m_rightViews) {
        Size size = view->frame().size;
        right -= size.width;
        view->setFrame({ right, (h - size.height) / 2, size.width, size.height });
        right -= gap;
    }
    if (m_titleView) {
        Size size = m_titleView->frame().size;
        m_titleView->setFrame({ (bounds().width() - size.width) / 2, (h - size.height) / 2, size.width, size.height });
    }
}

} // namespace ui
