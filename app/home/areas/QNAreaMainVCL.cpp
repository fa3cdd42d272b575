/*
 * Builds and runs the area tab. It creates a title strip with the money icon and the two-title
 * bar, a pager below it, and a tip overlay that is moved into the pager so it scrolls with page 0.
 * Before every call through which the pager may place a page (makePage,
 * dequeueRecycledPageForIndex, toPageWithAnimate), it sets the instance class for that index.
 * Title taps arrive through didSelectItemAtIndex, and pages coming to rest arrive through
 * didShowPage; both keep the bar's selection in step. Closing the tip stores a flag in user
 * defaults that viewDidLoad checks.
 */
#include "app/home/areas/QNAreaMainVCL.h"

#include "app/home/areas/QNAreaContainerHorizontalBar.h"
#include "app/home/areas/QNMainModel.h"
#include "app/home/areas/QNSpecialAreaCTL.h"
#include "app/views/Picture.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDSlidePage.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/BindWeak.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ScrollView.h"

namespace app {

namespace {

constexpr char const* brandMainClass = "QNBrandMainVCL";
constexpr char const* moneyImage = "bundle://money_icon.png";
constexpr char const* tipLeftImage = "bundle://fendra_master_icon.png";
constexpr char const* tipMessageImage = "bundle://fendraarea_tip_message.png";
constexpr char const* tipRemoveImage = "bundle://fendra_tip_remove_button.png";
constexpr double moneyIconSize = 20;
constexpr double tipHeight = 60;

} // namespace

void QNAreaMainVCL::buildSceneViews()
{
    auto root = view();
    auto const width = root->bounds().width();
    auto title = ui::View::create({ 0, 0, width, titleHeight });
    root->addSubview(title);
    m_titleView = title;
    // Centred in the strip: (64 − 20) / 2 = 22 points from its top.
    auto money = ui::ImageView::create({ 0, (titleHeight - moneyIconSize) / 2, moneyIconSize, moneyIconSize });
    title->addSubview(money);
    m_moneyImageView = money;

    m_tipView = ui::View::create({ 0, titleHeight, width, tipHeight });
    auto left = ui::ImageView::create({ 10, 10, 40, 40 });
    // The message spans from 60 to 50 points short of the right edge, leaving room for the close
    // button. With a width of 320, the message covers 60–270 and the button covers 280–310.
    auto message = ui::ImageView::create({ 60, 15, width - 110, 30 });
    auto remove = ui::Button::create(ui::ButtonType::Custom, { width - 40, 15, 30, 30 });
    // The close action captures a weak pointer, so the button's target does not own the
    // controller.
    std::weak_ptr<QNAreaMainVCL> weak = std::static_pointer_cast<QNAreaMainVCL>(base::sharedFrom(this));
    remove->addTarget(
        base::sharedFrom(this), base::bindWeak(weak, [](auto const& self, ui::Control&) {
            self->removeTipView();
        }),
        ui::ControlEvent::TouchUpInside);
    m_tipView->addSubview(left);
    m_tipView->addSubview(message);
    m_tipView->addSubview(remove);
    root->addSubview(m_tipView);
    m_tipLeftImageView = left;
    m_tipMessageImageView = message;
    m_tipRemoveButton = remove;
}

void QNAreaMainVCL::viewDidLoad()
{
    // The title strip must exist first, because horizontalScrollBar adds the bar to titleView()
    // only while that view is alive.
    buildSceneViews();
    QNHorizontalSlideVCL::viewDidLoad();
    m_topBarItems = QNMainModel::topBarItemsArray();
    auto root = view();
    auto const bounds = root->bounds();
    auto title = titleView();
    auto bar = horizontalScrollBar();
    bar->setItems(m_topBarItems);
    bar->reloadData();
    bar->setScrollEnabled(false);
    // The bar is centred in the strip: with a width of 320 it sits at x 80, 160 wide, and (64 −
    // 36) / 2 = 14 from the top. That holds its two columns of itemWidth 80 each.
    bar->setFrame({ bounds.width() / 4, (title->frame().height() - barHeight) / 2, bounds.width() / 2, barHeight });
    if (auto const& pages = pagingScrollView()) {
        auto const top = title->frame().y() + title->frame().height();
        // The pager starts at the title strip's bottom and reaches 5 points past the view's bottom
        // edge.
        pages->setFrame({ bounds.x(), top, bounds.width(), bounds.height() - top + 5 });
        pages->setBackgroundColor(ui::Color::whiteColor());
    }
    // Sets page 0's class before the items are set and the pager moves to page 0, so the first
    // page is built as QNSpecialAreaCTL.
    setInstanceClass(QNSpecialAreaCTL::staticClassName());
    setItems(m_topBarItems);
    bar->setSelectedIndex(0);
    reloadHorizontalBarItems();
    toPage(0);

    if (auto money = moneyImageView()) {
        money->setImage(picture(moneyImage));
        auto const frame = money->frame();
        // Moves the icon just left of the bar: x = 80 − 20 = 60 for a width of 320.
        money->setFrame({ bar->frame().x() - frame.width(), frame.y(), frame.width(), frame.height() });
    }
    title->setBackgroundColor(kd::colorWithHex(titleHex));

    m_tipView->setBackgroundColor(ui::Color::rgba(243 / 255.0, 212 / 255.0, 84 / 255.0, 0.8));
    root->bringSubviewToFront(m_tipView);
    if (auto left = tipLeftImageView())
        left->setImage(picture(tipLeftImage));
    if (auto message = tipMessageImageView())
        message->setImage(picture(tipMessageImage));
    if (auto remove = tipRemoveButton())
        remove->setImage(picture(tipRemoveImage), ui::ControlState::Normal);
    // The tip covers the top of the first page and scrolls with the pages.
    m_tipView->removeFromSuperview();
    auto const tipSize = m_tipView->frame().size;
    // Sets the origin to zero with the same size, so the tip sits at the top-left of the pager's
    // content, over page 0.
    m_tipView->setFrame({ 0, 0, tipSize.width, tipSize.height });
    if (auto const& pages = pagingScrollView())
        pages->addSubview(m_tipView);
    // Only nil counts as not closed; any stored value removes the tip and releases it, so later
    // code sees a null m_tipView.
    if (!base::UserDefaults::standard().object(tipHiddenKey).isNil()) {
        m_tipView->removeFromSuperview();
        m_tipView.reset();
    }
}

std::shared_ptr<QNAreaContainerHorizontalBar> QNAreaMainVCL::horizontalScrollBar()
{
    // The bar is made once and reused, so every later call returns the same instance.
    if (m_horizontalScrollBar)
        return m_horizontalScrollBar;
    // Made at its final size: the bar is a turned table, which a new frame only moves.
    m_horizontalScrollBar = QNAreaContainerHorizontalBar::create({ 0, 0, view()->bounds().width() / 2, barHeight });
    m_horizontalScrollBar->setBackgroundColor(ui::Color::whiteColor());
    m_horizontalScrollBar->setBackgroundColor(kd::colorWithHex(titleHex));
    m_horizontalScrollBar->layer()->setBorderColor(kd::colorWithHex(titleHex));
    m_horizontalScrollBar->setBarDelegate(
        std::static_pointer_cast<VelmoHorizontalScrollBarDelegate>(std::static_pointer_cast<QNAreaMainVCL>(base::sharedFrom(this))));
    // A quarter of the view's width, so the two titles exactly fill a bar half the view wide.
    m_horizontalScrollBar->setItemWidth(view()->bounds().width() / 4);
    if (auto title = titleView())
        title->addSubview(m_horizontalScrollBar);
    m_horizontalScrollBar->setScrollsToTop(false);
    // When this is first reached from the base viewDidLoad before the titles are read, the reload
    // is skipped; viewDidLoad sets the items itself.
    if (!m_topBarItems.empty())
        reloadHorizontalBarItems();
    return m_horizontalScrollBar;
}

void QNAreaMainVCL::reloadHorizontalBarItems()
{
    auto bar = horizontalScrollBar();
    bar->setItems(m_topBarItems);
    if (!m_topBarItems.empty())
        bar->reloadData();
    // Selects m_selectedIndex again, because a reload may drop the table's selection.
    bar->selectItem(m_selectedIndex);
}

void QNAreaMainVCL::settingInstanceClass(int index)
{
    if (index == 0)
        setInstanceClass(QNSpecialAreaCTL::staticClassName());
    else if (index == 1)
        setInstanceClass(brandMainClass);
}

QNAreaMainVCL::Page QNAreaMainVCL::dequeueRecycledPageForIndex(int index)
{
    settingInstanceClass(index);
    auto const& wanted = instanceClass();
    // Only a recycled page whose class name equals the index's class is taken, so a page of the
    // other class is never reused for the wrong index.
    return takeRecycledPage([&wanted](Page const& page) { return page->className() == wanted; });
}

QNAreaMainVCL::Page QNAreaMainVCL::makePage(int index)
{
    settingInstanceClass(index);
    return QNHorizontalSlideVCL::makePage(index);
}

void QNAreaMainVCL::toPageWithAnimate(unsigned page, bool animate)
{
    // The class must be set before the base moves, because the move may make the target page.
    settingInstanceClass(static_cast<int>(page));
    QNHorizontalSlideVCL::toPageWithAnimate(page, animate);
    // Only pages 0 and 1 touch the icon; any other index leaves it as it is.
    if (page > 1)
        return;
    if (auto money = moneyImageView())
        money->setHidden(page == 1);
}

void QNAreaMainVCL::tilePages()
{
    // The class of each page placed is chosen as it is placed (dequeueRecycledPageForIndex, makePage): a
    // drag back from the brand sales shows both pages, and the one placed is the left one.
    auto const& pages = pagingScrollView();
    QNHorizontalSlideVCL::tilePages();
    // Pages placed during tiling can cover the tip, so it is brought back to the front, but only
    // while it still lives in the pager.
    if (pages && m_tipView && m_tipView->superview() == pages)
        pages->bringSubviewToFront(m_tipView);
}

void QNAreaMainVCL::didSelectItemAtIndex(int index)
{
    // With no titles the tap is ignored and m_selectedIndex keeps its value.
    if (m_topBarItems.empty())
        return;
    m_selectedIndex = index;
    horizontalScrollBar()->selectRowAtIndexPath(ui::IndexPath { 0, index }, /*animated=*/true, ui::TableScrollPosition::Middle);
    toPageAnimate(static_cast<unsigned>(index), /*animate=*/true);
}

void QNAreaMainVCL::didShowPage(Page const& page)
{
    // A page that is not a slide page has no index, so nothing is selected for it.
    auto* shown = kd::slidePage(page);
    if (!shown)
        return;
    auto bar = horizontalScrollBar();
    bar->setSelectedIndex(shown->index());
    bar->selectRowAtIndexPath(ui::IndexPath { 0, shown->index() }, /*animated=*/true, ui::TableScrollPosition::Middle);
}

void QNAreaMainVCL::removeTipView()
{
    if (m_tipView)
        m_tipView->removeFromSuperview();
    m_tipView.reset();
    // Stores the key string itself; any non-nil value is enough for viewDidLoad to drop the tip at
    // the next load.
    base::UserDefaults::standard().set(tipHiddenKey, std::string(tipHiddenKey));
}

} // namespace app
