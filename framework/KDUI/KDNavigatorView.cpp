/*
 * Draws a KDNavigatorItem into three containers made by initContent. The title container spans the
 * bar, the left container grows rightwards from its origin, and the right container is moved so it
 * ends at the bar's right edge. setNavigatorItem empties all three, builds the buttons and title
 * from the item, and subscribes to each property named in the item's property table. Every later
 * change reaches observeValueForKeyPath, which empties and rebuilds only that property's
 * container. Buttons send their bar item's actions on touch up inside.
 */
#include "framework/KDUI/KDNavigatorView.h"

#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDNavigatorItem.h"
#include "framework/KDUI/UIViewKDCategory.h"
#include "platform/base/BindWeak.h"
#include "platform/base/PropertyTable.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace kd {

namespace {

// Height taken off the top of the bar when buttons are centred on system 7 or later.
constexpr double navigatorStatusBarHeight = 20;

void empty(ui::View* view)
{
    if (view)
        removeAllSubviews(*view);
}

} // namespace

KDNavigatorView::~KDNavigatorView()
{
    // The subscriptions' handlers capture this, so they are removed before the bar goes away.
    if (m_item)
        m_item->observers().remove(this);
}

void KDNavigatorView::initWithFrame(ui::Rect frame)
{
    ui::View::initWithFrame(frame);
    initContent();
}

void KDNavigatorView::initContent()
{
    // No title label exists yet, so this only sets the flag; labels made later read it.
    setDisplayShadow(true);
    m_propertyNames.clear();
    // The names of KDNavigatorItem's own properties; addNavigatorItemPropertyObserver subscribes
    // to each one.
    for (auto const& property : base::ownProperties(KDNavigatorItem::staticClassName()))
        m_propertyNames.push_back(property.name);
    m_titleView = ui::View::create();
    m_leftView = ui::View::create();
    m_rightView = ui::View::create();
    addSubview(m_titleView);
    addSubview(m_leftView);
    addSubview(m_rightView);
}

std::shared_ptr<ui::Label> KDNavigatorView::titleLabel() const
{
    if (!m_titleView)
        return nullptr;
    // Returns null when no view has the tag or the tagged view is not a label.
    return std::dynamic_pointer_cast<ui::Label>(m_titleView->viewWithTag(titleLabelTag));
}

// Buttons ------------------------------------------------------------------------------------------

double KDNavigatorView::itemWidth(ui::BarItem const& item) const
{
    // A zero width means the default of 44 points.
    return item.width() == 0 ? defaultItemWidth : item.width();
}

std::shared_ptr<ui::Button> KDNavigatorView::createButton(ui::BarItem& item, double x)
{
    double const barHeight = bounds().height();
    double const w = itemWidth(item);
    auto const& image = item.image();
    // With a bar 64 high and a 30-point picture, h is 30. y is 20 + (64 - 30 - 20) / 2 = 27 on
    // system 7 or later, and (64 - 30) / 2 = 17 before.
    double h = barHeight;
    // A picture shorter than the bar keeps its height; otherwise the button takes the bar's
    // height.
    if (image && image->size().height < barHeight)
        h = image->size().height;
    // From system 7 the bar runs under the status bar: centre in the part below it.
    double y = isIOS7OrLater() ? navigatorStatusBarHeight + (barHeight - h - navigatorStatusBarHeight) / 2 : (barHeight - h) / 2;

    auto button = ui::Button::create(ui::ButtonType::Custom);
    // There are three cases: a title alone; a picture as the background behind the title, in the
    // button font; or a picture alone as the button's image.
    if (!image) {
        button->setTitle(item.title(), ui::ControlState::Normal);
    } else if (item.title()) {
        button->setBackgroundImage(image, ui::ControlState::Normal);
        button->setTitle(item.title(), ui::ControlState::Normal);
        button->titleLabel()->setFont(m_buttonFont.value_or(ui::Font::systemFont(14)));
    } else {
        button->setImage(image, ui::ControlState::Normal);
    }
    button->setFrame({ x, y, w, h });
    // There is no target object, and the action holds the bar item only weakly, so the button does
    // not keep the item alive.
    button->addTarget(
        nullptr, base::bindWeak(std::weak_ptr<ui::BarItem>(base::sharedFrom(&item)), [](auto const& barItem, ui::Control&) {
            barItem->actions().send(*barItem);
        }),
        ui::ControlEvent::TouchUpInside);
    return button;
}

void KDNavigatorView::createLeftButton(std::shared_ptr<ui::BarItem> const& item, int index)
{
    if (!item || !m_leftView)
        return;
    double const w = itemWidth(*item);
    double const p = m_leftPadding;
    // With padding 8 and 44-point items, buttons start at 8, 60 and 112, and after the third
    // button the container is 156 wide.
    double const x = p + index * (w + p);
    m_leftView->addSubview(createButton(*item, x));
    auto frame = m_leftView->frame();
    // The container keeps its origin and is widened to end at the latest button, at the full bar
    // height.
    m_leftView->setFrame({ frame.x(), frame.y(), x + w, bounds().height() });
}

void KDNavigatorView::createRightButton(std::shared_ptr<ui::BarItem> const& item, int index)
{
    if (!item || !m_rightView)
        return;
    double const w = itemWidth(*item);
    double const p = m_rightPadding;
    // Right buttons have no leading padding. With a 320-point bar, 44-point items and padding 8,
    // index 0 sits at 0 with a span of 52, and index 1 sits at 52 with a span of 104.
    double const x = index * (w + p);
    m_rightView->addSubview(createButton(*item, x));
    double const span = (index + 1) * (w + p);
    // The container moves left as it widens, so its right edge stays on the bar's. A span of 104
    // puts it at x 216, leaving 8 points after the last button.
    m_rightView->setFrame({ bounds().width() - span, m_rightView->frame().y(), span, bounds().height() });
}

void KDNavigatorView::createLeftButtons()
{
    if (!m_item)
        return;
    auto items = m_item->leftBarButtonItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        createLeftButton(items[i], static_cast<int>(i));
}

void KDNavigatorView::createRightButtons()
{
    if (!m_item)
        return;
    auto items = m_item->rightBarButtonItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        createRightButton(items[i], static_cast<int>(i));
}

// Title ------------------------------------------------------------------------------------------

ui::Rect KDNavigatorView::titleRect() const
{
    // The title area is the full bar; the side containers, added later, lie in front of it.
    return { 0, 0, bounds().width(), bounds().height() };
}

void KDNavigatorView::addTitleView()
{
    if (!m_titleView)
        return;
    m_titleView->setFrame(titleRect());
    if (!m_item || !m_item->titleView())
        return;
    auto const& view = m_item->titleView();
    view->setFrame({ 0, 0, bounds().width(), bounds().height() });
    m_titleView->addSubview(view);
}

void KDNavigatorView::createTitle()
{
    if (!m_titleView)
        return;
    m_titleView->setFrame(titleRect());
    auto label = ui::Label::create({ 0, 0, bounds().width(), bounds().height() });
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(m_titleColor.value_or(ui::Color::whiteColor()));
    label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    // With no item or no title the label's text is empty.
    label->setText(m_item && m_item->title() ? *m_item->title() : std::string());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(m_titleFont.value_or(ui::Font::boldSystemFont(18)));
    // The tag lets titleLabel find this label for later font and shadow changes.
    label->setTag(titleLabelTag);
    m_titleView->addSubview(label);
    if (m_displayShadow)
        applyShadow(*label);
}

void KDNavigatorView::applyShadow(ui::Label& label) const
{
    auto const& layer = label.layer();
    if (m_displayShadow) {
        layer->setShadowColor(ui::Color::black());
        layer->setShadowOffset({ 0, 1 });
        layer->setShadowOpacity(1.0);
        layer->setShadowRadius(1.0);
        return;
    }
    // Turning the shadow off zeroes the offset, opacity and radius and leaves the colour.
    layer->setShadowOffset({ 0, 0 });
    layer->setShadowOpacity(0);
    layer->setShadowRadius(0);
}

// Fonts and shadow ---------------------------------------------------------------------------------

void KDNavigatorView::setDisplayShadow(bool display)
{
    m_displayShadow = display;
    if (auto label = titleLabel())
        applyShadow(*label);
}

void KDNavigatorView::setTitleFont(std::optional<ui::Font> font)
{
    m_titleFont = std::move(font);
    if (auto label = titleLabel())
        label->setFont(m_titleFont.value_or(ui::Font::boldSystemFont(18)));
}

void KDNavigatorView::setButtonFont(std::optional<ui::Font> font)
{
    m_buttonFont = std::move(font);
    setBtnFont(m_leftView.get());
    setBtnFont(m_rightView.get());
}

void KDNavigatorView::setBtnFont(ui::View* view)
{
    if (!view)
        return;
    for (auto const& subview : view->subviews()) {
        // Every button in the container gets the button font, including buttons made with a title
        // alone.
        if (auto button = std::dynamic_pointer_cast<ui::Button>(subview))
            button->titleLabel()->setFont(m_buttonFont.value_or(ui::Font::systemFont(14)));
    }
}

// The item ---------------------------------------------------------------------------------------

void KDNavigatorView::addNavigatorItemPropertyObserver()
{
    if (!m_item)
        return;
    auto self = base::sharedFrom(this);
    for (auto const& name : m_propertyNames) {
        // The old and new values are ignored; the property name alone picks the part to rebuild.
        m_item->observers().add(self, name, [this](std::string_view keyPath, base::Value const&, base::Value const&) {
            observeValueForKeyPath(keyPath);
        });
    }
}

void KDNavigatorView::removeNavigatorItemObserver()
{
    if (m_item)
        m_item->observers().remove(this);
}

void KDNavigatorView::setNavigatorItem(std::shared_ptr<KDNavigatorItem> item)
{
    // The old item loses its subscriptions first. A null item returns here and leaves the
    // containers' current content in place.
    removeNavigatorItemObserver();
    m_item = std::move(item);
    if (!m_item)
        return;
    addNavigatorItemPropertyObserver();
    empty(m_leftView.get());
    empty(m_rightView.get());
    empty(m_titleView.get());
    if (m_item->leftBarButtonItem())
        createLeftButton(m_item->leftBarButtonItem(), 0);
    else if (!m_item->leftBarButtonItems().empty())
        createLeftButtons();
    if (m_item->rightBarButtonItem())
        createRightButton(m_item->rightBarButtonItem(), 0);
    else if (!m_item->rightBarButtonItems().empty())
        createRightButtons();
    // With both a title view and a title, the label is added after the view and lies in front of
    // it.
    if (m_item->titleView())
        addTitleView();
    if (m_item->title())
        createTitle();
}

void KDNavigatorView::observeValueForKeyPath(std::string_view keyPath)
{
    if (!m_item)
        return;
    if (keyPath == "leftBarButtonItems") {
        empty(m_leftView.get());
        createLeftButtons();
    } else if (keyPath == "rightBarButtonItems") {
        empty(m_rightView.get());
        createRightButtons();
    } else if (keyPath == "titleView") {
        // Emptying the title container here also removes the title label, and the title case below
        // removes the item's title view.
        empty(m_titleView.get());
        addTitleView();
    } else if (keyPath == "title") {
        empty(m_titleView.get());
        createTitle();
    } else if (keyPath == "leftBarButtonItem") {
        // A single-item change replaces whatever the side showed, an array included; a null item
        // leaves the side empty.
        empty(m_leftView.get());
        createLeftButton(m_item->leftBarButtonItem(), 0);
    } else if (keyPath == "rightBarButtonItem") {
        empty(m_rightView.get());
        createRightButton(m_item->rightBarButtonItem(), 0);
    }
}

void KDNavigatorView::layoutSubviews()
{
    // Only the title container follows size changes; the side containers keep the frames set when
    // their buttons were made.
    if (m_titleView)
        m_titleView->setFrame(titleRect());
}

} // namespace kd
