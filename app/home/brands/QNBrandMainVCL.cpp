/*
 * Sets up and drives the brand sale page. viewDidLoad removes the inherited arrow buttons and
 * takes the category titles from a fresh QNBrandMainModel. createTopBarItems then lays out the
 * bar, the pager and the hairline and opens page 0. The bar is made lazily in horizontalScrollBar,
 * with this controller as its delegate. Taps on the bar (didSelectItemAtIndex) and pages coming to
 * rest (didShowPage) keep the bar's selection and the pager in step.
 */
#include "app/home/brands/QNBrandMainVCL.h"

#include "app/core/VelmoFunctions.h"
#include "app/home/brands/QNBrandHorizontalScrollBar.h"
#include "app/home/brands/QNBrandMainModel.h"
#include "app/home/brands/QNBrandVCL.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Transaction.h"

namespace app {

namespace {

// Runs change in a transaction with implicit actions disabled, so layer inserts and frame changes
// appear at once instead of animating.
void withoutAnimation(std::function<void()> const& change)
{
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    change();
    ui::Transaction::commit();
}

} // namespace

void QNBrandMainVCL::viewDidLoad()
{
    QNHorizontalSlideVCL::viewDidLoad();
    for (auto const& arrow : { leftArrowButton(), rightArrowButton() }) {
        if (arrow)
            arrow->removeFromSuperview();
    }
    auto categories = QNBrandMainModel::create();
    setModel(categories);
    // m_topBarItems must be set before createTopBarItems, because horizontalScrollBar and
    // reloadHorizontalBarItems read it.
    m_topBarItems = categories->items();
    createTopBarItems();
    qnAddBackButton();
    qnNaviTitleTextLabel(title);
    // Done last, after createTopBarItems has added the bar, so the pager sits above it.
    if (auto const& pages = pagingScrollView())
        view()->bringSubviewToFront(pages);
}

std::shared_ptr<QNBrandHorizontalScrollBar> QNBrandMainVCL::horizontalScrollBar()
{
    if (!m_horizontalScrollBar) {
        auto const width = view()->frame().width();
        m_horizontalScrollBar = QNBrandHorizontalScrollBar::create({ 0, 0, width, barHeight });
        m_horizontalScrollBar->setBackgroundColor(ui::Color::whiteColor());
        // base::sharedFrom needs this controller to be owned by a shared_ptr already; the casts
        // turn that pointer into its delegate base.
        m_horizontalScrollBar->setBarDelegate(std::static_pointer_cast<VelmoHorizontalScrollBarDelegate>(
            std::static_pointer_cast<QNBrandMainVCL>(base::sharedFrom(this))));
        m_horizontalScrollBar->setItemWidth(width);
        view()->addSubview(m_horizontalScrollBar);
        m_horizontalScrollBar->setScrollsToTop(false);
        // When the titles are already set, the bar is filled as soon as it exists;
        // createTopBarItems reloads it again afterwards.
        if (!m_topBarItems.empty())
            reloadHorizontalBarItems();
    }
    m_horizontalScrollBar->setScrollsToTop(false);
    return m_horizontalScrollBar;
}

std::shared_ptr<ui::Layer> QNBrandMainVCL::lineLayer()
{
    if (!m_lineLayer) {
        m_lineLayer = ui::Layer::create();
        m_lineLayer->setBackgroundColor(ui::Color::rgba(192 / 255.0, 192 / 255.0, 0.7530, 1));
        withoutAnimation([&] { view()->layer()->addSublayer(m_lineLayer); });
    }
    return m_lineLayer;
}

void QNBrandMainVCL::createTopBarItems()
{
    auto const bounds = view()->frame();
    auto bar = horizontalScrollBar();
    // The bar sits under the navigation bar: 64 points down on iOS 7 or later (status bar
    // included), 44 before.
    bar->setFrame({ 0, kd::isIOS7OrLater() ? 64.0 : 44.0, bounds.width(), barHeight });
    if (auto const& pages = pagingScrollView()) {
        pages->setFrame({ 0, 0, bounds.width(), bounds.height() });
        pages->setScrollsToTop(false);
        pages->setBackgroundColor(ui::Color::whiteColor());
    }
    setInstanceClass(QNBrandVCL::staticClassName());
    // One page with an empty keyword, matching the single title; each page is made from
    // QNBrandVCL's registered class name.
    setItems(base::Array { std::string() });
    bar->setSelectedIndex(0);
    reloadHorizontalBarItems();
    toPage(0);
    auto line = lineLayer();
    // The hairline lies on the bar's last point row: a bar at 64 with height 44 puts it at y 107.
    withoutAnimation([&] { line->setFrame({ 0, bar->frame().maxY() - 1, bounds.width(), hairlineWidth() }); });
}

void QNBrandMainVCL::reloadHorizontalBarItems()
{
    auto bar = horizontalScrollBar();
    bar->setItems(m_topBarItems);
    if (!m_topBarItems.empty()) {
        // The view's width is shared by the titles and truncated: 320 over 1 title gives 320, and
        // 320 over 5 titles gives 64, which is raised to 80.
        int const width = static_cast<int>(view()->frame().width() / static_cast<double>(m_topBarItems.size()));
        bar->setItemWidth(width > minimumItemWidth ? width : minimumItemWidth);
        bar->reloadData();
    }
    // Restores the last tapped title, which starts at 0.
    bar->selectItem(m_selectedIndex);
}

void QNBrandMainVCL::didSelectItemAtIndex(int index)
{
    if (m_topBarItems.empty())
        return;
    m_selectedIndex = index;
    horizontalScrollBar()->selectRowAtIndexPath(ui::IndexPath { 0, index }, /*animated=*/true, ui::TableScrollPosition::Middle);
    toPageAnimate(static_cast<unsigned>(index), /*animate=*/true);
}

void QNBrandMainVCL::didShowPage(Page const& page)
{
    auto* shown = kd::slidePage(page);
    // A page that isn't a slide page gives null and is ignored; only the bar's row follows the
    // pager, m_selectedIndex is left as it was.
    if (!shown)
        return;
    horizontalScrollBar()->selectRowAtIndexPath(ui::IndexPath { 0, shown->index() }, /*animated=*/true, ui::TableScrollPosition::Middle);
}

void QNBrandMainVCL::scrollsToTop(bool on)
{
    for (auto const& page : visibleViews()) {
        if (auto brands = std::dynamic_pointer_cast<QNBrandVCL>(page); brands && brands->tableView())
            brands->tableView()->setScrollsToTop(on);
    }
}

ui::Rect QNBrandMainVCL::getLoadingRect()
{
    auto const bounds = view()->frame();
    // On iOS 7 or later the top 20 points are left out: a 480-high view gives a rect from y 20
    // with height 460.
    double const top = kd::isIOS7OrLater() ? 20 : 0;
    return { 0, top, bounds.width(), bounds.height() - top };
}

} // namespace app
