/*
 * Runs a paged deal list screen on top of the table base class. It switches the model between list
 * rows and grid pairs with a floating button, and asks for the next page as the scroll nears the
 * end. It opens a deal's detail page with a 1-based sort position, and shows a one-time help mask.
 * The table delegate callbacks feed scrollToLoadItems, hideAction and resetSwitchButton. Cell
 * callbacks wire the grid tiles' buttons to clickItem and changeFavoriteState, and menu cells to
 * the overlay that closes an open menu. Sign-in and sign-out notifications reach the page only
 * while it lives.
 */
#include "app/deallists/VelmoDealListVCL.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/deallists/QNDealListBaseCell.h"
#include "app/deallists/VelmoDealListCell.h"
#include "app/deallists/VelmoDealListGridCell.h"
#include "app/deallists/VelmoDealListGridItemView.h"
#include "app/deallists/VelmoDealListItem.h"
#include "app/deallists/VelmoDealListItemView.h"
#include "app/deallists/VelmoDealListModel.h"
#include "app/navigation/ListScreenRows.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "app/views/Picture.h"
#include "app/views/list/VelmoLoadMoreFinishTipView.h"
#include "app/views/list/VelmoLoadMoreItem.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/KDTableViewDataSource.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/Touch.h"

#include <utility>

namespace app {

namespace {

constexpr double switchSize = 60;
constexpr double switchFade = 0.3;
// hideAction hides the bars only after a downward scroll of more than this many points since
// dragging began.
constexpr double hidingBarDistance = 44;
constexpr double tabBarHeight = 49;
// Marks a table that reloadTableFrame has already shortened, so it is shortened only once.
constexpr int shortenedTableTag = 1;
constexpr char const* gridSwitchImage = "bundle://common_grid_btn.png";
constexpr char const* listSwitchImage = "bundle://common_list_btn.png";
constexpr char const* helpMaskImage = "bundle://common_tip_list_favorite.png";
constexpr char const* marketRoute = "VelmoDealDetail@VelmoDealDetailTaoBaoWebVCL";
constexpr char const* localRoute = "VelmoDealDetail@VelmoDealDetailLocalWebVCL";

// Set once the help mask was built in this run of the app.
bool helpMaskBuilt = false;

} // namespace

VelmoDealListVCL::~VelmoDealListVCL()
{
    // The mask is dismissed here too, which records the help as seen even when the page goes away
    // first.
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_maskView.lock())
        tapMaskView();
}

void VelmoDealListVCL::resetHelpMaskForTesting()
{
    helpMaskBuilt = false;
}

void VelmoDealListVCL::initWithCoder(ui::SceneCoder const& coder)
{
    QNTableVCL::initWithCoder(coder);
    m_enableAutoLoadItems = true;
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(this);
    // The observers are bound weakly, so a notification posted after the page is gone does
    // nothing.
    center.addObserver(weak, signInNotification, nullptr, base::bindWeak(weak, [](auto const& self, base::Notification const&) {
        self->loginNotify();
    }));
    center.addObserver(weak, signOutNotification, nullptr, base::bindWeak(weak, [](auto const& self, base::Notification const&) {
        self->logout();
    }));
}

std::shared_ptr<VelmoDealListModel> VelmoDealListVCL::dealListModel() const
{
    return std::dynamic_pointer_cast<VelmoDealListModel>(model());
}

void VelmoDealListVCL::buildTable()
{
    // The table is built only once. buildTable runs before the base viewDidLoad, so the table
    // exists by then.
    if (tableView())
        return;
    auto root = view();
    auto table = ui::TableView::create(root->bounds(), ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    root->addSubview(table);
    setTableView(table);
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(base::sharedFrom(this)));
}

void VelmoDealListVCL::viewDidLoad()
{
    buildTable();
    QNTableVCL::viewDidLoad();
    auto button = ui::Button::create(ui::ButtonType::Custom);
    // The switch button starts hidden and is placed on each layout by viewWillLayoutSubviews.
    button->setHidden(true);
    view()->addSubview(button);
    std::weak_ptr<VelmoDealListVCL> weak = std::static_pointer_cast<VelmoDealListVCL>(base::sharedFrom(this));
    button->addTarget(
        base::sharedFrom(this), base::bindWeak(weak, [](auto const& self, ui::Control&) {
            self->handleSwitch();
        }),
        ui::ControlEvent::TouchUpInside);
    m_switchButton = button;
    if (auto table = tableView()) {
        table->setBackgroundColor(kd::colorWithHex(backgroundHex));
        // reloadTableFrame restores this height after shortening the table.
        m_tableHeight = table->frame().height();
    }
}

void VelmoDealListVCL::viewWillLayoutSubviews()
{
    QNTableVCL::viewWillLayoutSubviews();
    auto bounds = view()->frame();
    if (auto button = switchButton()) {
        // The button sits 13 points from the right edge and 164 points above the bottom. For
        // example, a 320 × 568 view puts it at (247, 404).
        button->setFrame({ bounds.width() - switchSize - 13, bounds.height() - switchSize - 60 - 44, switchSize, switchSize });
        auto const grid = dealListModel() && dealListModel()->displayAsGrid();
        // The image shows the look the button switches to: the list icon while the grid shows.
        button->setImage(picture(grid ? listSwitchImage : gridSwitchImage), ui::ControlState::Normal);
    }
    if (auto table = tableView())
        resetSwitchButton(*table);
}

void VelmoDealListVCL::viewDidAppear(bool animated)
{
    QNTableVCL::viewDidAppear(animated);
    m_favoriteSelector5 = FavoriteAction::None;
    auto& defaults = base::UserDefaults::standard();
    // The mask is built only once per run, and only after a cell was opened (cellClickedHelpKey is
    // set by getUserDataFromMenuCell). It is not built once tapMaskView has stored
    // favoriteHelpKey, or while a mask is already shown.
    if (!defaults.object(favoriteHelpKey).isNil() || defaults.object(cellClickedHelpKey).isNil() || m_maskView.lock() || helpMaskBuilt)
        return;
    helpMaskBuilt = true;
    auto root = view();
    auto mask = ui::View::create(root->bounds());
    mask->setBackgroundColor(ui::Color::white(0.0, 0.6));
    auto tip = ui::ImageView::create(picture(helpMaskImage));
    tip->setFrame({ 0, 200, root->bounds().width(), 167 });
    tip->setBackgroundColor(ui::Color::clear());
    mask->addSubview(tip);
    auto tap = ui::TapGesture::create();
    tap->addTarget(std::static_pointer_cast<VelmoDealListVCL>(base::sharedFrom(this)), &VelmoDealListVCL::tapMaskView);
    mask->addGestureRecognizer(tap);
    root->addSubview(mask);
    m_maskView = mask;
}

void VelmoDealListVCL::tapMaskView()
{
    auto& defaults = base::UserDefaults::standard();
    // Only the key's presence matters to viewDidAppear, which tests for nil.
    defaults.set(favoriteHelpKey, "");
    defaults.synchronize();
    if (auto mask = m_maskView.lock())
        mask->removeFromSuperview();
    m_maskView.reset();
}

void VelmoDealListVCL::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path)
{
    QNTableVCL::tableViewWillDisplayCellForRowAtIndexPath(table, cell, path);
    auto self = std::static_pointer_cast<VelmoDealListVCL>(base::sharedFrom(this));
    if (auto* menu = dynamic_cast<VelmoMenuCell*>(&cell))
        menu->setDelegate(std::static_pointer_cast<VelmoMenuCellDelegate>(self));
    auto* grid = dynamic_cast<VelmoDealListGridCell*>(&cell);
    if (!grid)
        return;
    std::weak_ptr<VelmoDealListVCL> weak = self;
    for (auto const& item : grid->itemViews()) {
        attachTileTap(item->maskButton());
        if (auto favorite = item->favoriteButton()) {
            // Targets are removed before new ones are added, so a reused cell shown again does not
            // call the page twice per tap.
            favorite->removeTarget(this, ui::ControlEvent::TouchUpInside);
            favorite->addTarget(
                self, [weak](ui::Control& sender) {
                    auto page = weak.lock();
                    if (auto* button = dynamic_cast<ui::Button*>(&sender); page && button)
                        page->changeFavoriteState(*button);
                },
                ui::ControlEvent::TouchUpInside);
        }
    }
}

namespace {

// Takes the table's footer away. A table measures all its rows again when its footer changes, so
// a footer that is not there is left alone.
void removeFooter(ui::TableView& table)
{
    if (table.tableFooterView())
        table.setTableFooterView(nullptr);
}

} // namespace

void VelmoDealListVCL::showAllLoadedTip(bool finished, double height)
{
    auto table = tableView();
    if (!table)
        return;
    if (!finished) {
        removeFooter(*table);
        return;
    }
    auto const frame = ui::Rect { 0, 0, view()->frame().width(), height };
    // A finish tip of the same size is kept as it is, because setting a footer makes the table
    // measure all its rows again.
    if (auto const& shown = std::dynamic_pointer_cast<VelmoLoadMoreFinishTipView>(table->tableFooterView()); shown && shown->frame().size == frame.size)
        return;
    table->setTableFooterView(VelmoLoadMoreFinishTipView::create(frame));
}

void VelmoDealListVCL::attachTileTap(std::shared_ptr<ui::Button> const& mask)
{
    if (!mask)
        return;
    auto self = std::static_pointer_cast<VelmoDealListVCL>(base::sharedFrom(this));
    mask->setTitle("", ui::ControlState::Normal);
    mask->removeTarget(this, ui::ControlEvent::TouchUpInside);
    mask->addTarget(
        self, [weak = std::weak_ptr<VelmoDealListVCL>(self)](ui::Control& sender) {
            auto page = weak.lock();
            if (auto* button = dynamic_cast<ui::Button*>(&sender); page && button)
                page->clickItem(*button);
        },
        ui::ControlEvent::TouchUpInside);
}

void VelmoDealListVCL::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    auto const& screenModel = model();
    // Out-of-range rows and a missing model are ignored.
    if (!screenModel || path.row < 0 || path.row >= static_cast<int>(screenModel->items().size()))
        return;
    // Only the load-more row is passed to the base class. Deal rows are opened through their
    // cells' own callbacks instead.
    if (!screenModel->items()[static_cast<std::size_t>(path.row)].objectAs<VelmoLoadMoreItem>())
        return;
    QNTableVCL::tableViewDidSelectRowAtIndexPath(table, path);
}

void VelmoDealListVCL::scrollViewWillBeginDragging(ui::ScrollView& scrollView)
{
    base::NotificationCenter::defaultCenter().post(VelmoMenuCellShouldHideMenuNotification, base::sharedFrom(&scrollView));
    setPreviousContentOffset(scrollView.contentOffset());
}

void VelmoDealListVCL::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // The strong reference keeps the page alive while the base class and the handlers below run.
    auto protector = base::sharedFrom(this);
    QNTableVCL::scrollViewDidScroll(scrollView);
    if (scrollView.contentOffset().y <= 0)
        resetSwitchButton(scrollView);
    scrollToLoadItems(scrollView);
    auto table = tableView();
    // The bars and button are hidden or shown only when the content is at least as tall as the
    // view.
    if (table.get() == &scrollView && scrollView.contentSize().height >= view()->frame().height()) {
        double const y = scrollView.contentOffset().y;
        hideAction(y, y);
    }
}

void VelmoDealListVCL::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    resetSwitchButton(scrollView);
}

void VelmoDealListVCL::scrollToLoadItems(ui::ScrollView& scrollView)
{
    auto screenModel = dealListModel();
    if (!m_enableAutoLoadItems || !screenModel)
        return;
    double const distance = screenModel->displayAsGrid() ? gridPrefetchDistance : listPrefetchDistance;
    double const left = scrollView.contentSize().height - scrollView.contentOffset().y;
    // The page is asked for only near the end. For example, with a content height of 2000, an
    // offset of 1000, a frame of 600 and a distance of 200, left = 1000 > 800, so nothing is asked
    // yet. Nothing is asked while a page is loading or when there is no next page.
    if (left > distance + scrollView.frame().height() || screenModel->loading() || !screenModel->hasNext())
        return;
    // The load-more row ends the rows while there is a next page.
    auto const& rows = screenModel->items();
    auto row = rows.empty() ? nullptr : listrows::loadMoreItemOf(rows.back());
    auto const stateOf = [](VelmoLoadMoreItem const& item) { return std::pair(item.loading, item.waitForLoading); };
    auto const before = row ? stateOf(*row) : std::pair(false, false);
    if (!mayAskNextPage(*screenModel, row)) {
        // The row shows what the gate made of it: held, or waiting for a tap.
        if (auto table = tableView(); table && row && stateOf(*row) != before)
            table->reloadData();
        return;
    }
    // Loading is set and the page number raised before loadItems runs, so a scroll event during
    // the request returns early.
    screenModel->setLoading(true);
    screenModel->setPageNumber(screenModel->pageNumber() + 1);
    askingNextPage(*screenModel);
    loadItems();
}

std::size_t VelmoDealListVCL::shownEntryCount(kd::KDModel const& model) const
{
    auto const* dealList = dynamic_cast<VelmoDealListModel const*>(&model);
    // The listed deals count toward the shown entries on top of what the base class counts.
    return QNTableVCL::shownEntryCount(model) + (dealList ? dealList->deals().size() : 0);
}

void VelmoDealListVCL::hideAction(double current, double with)
{
    double const previous = previousContentOffset().y;
    // A smaller offset than at drag start means the user scrolls back up, so the bars and button
    // come back.
    if (previous > current) {
        displayNavBar(true);
        hideSwitchButton(true);
    } else if (previous + hidingBarDistance < with) {
        displayNavBar(false);
        hideSwitchButton(false);
    }
}

void VelmoDealListVCL::hideSwitchButton(bool show)
{
    auto button = switchButton();
    if (!button)
        return;
    // The button fades in only when there are rows to switch; otherwise it fades out.
    bool const visible = show && model() && !model()->items().empty();
    ui::View::animate(switchFade, [button, visible] { button->setAlpha(visible ? 1.0 : 0.0); });
}

void VelmoDealListVCL::resetLoadState()
{
    auto protector = base::sharedFrom(this);
    QNTableVCL::resetLoadState();
    auto const& screenModel = model();
    auto table = tableView();
    if (!screenModel || !table)
        return;
    auto const& rows = screenModel->items();
    // The footer is removed when another page may come, when there are no rows, or when the
    // load-more row still ends the list.
    if (screenModel->hasNext() || rows.empty() || rows.back().objectAs<VelmoLoadMoreItem>())
        removeFooter(*table);
}

int VelmoDealListVCL::sortIdOf(ui::Button const& sender, int rowPage) const
{
    auto const& screenModel = model();
    // Without a model the tag alone numbers the deal, counted from 1.
    if (!screenModel)
        return sender.tag() + 1;
    // A row's own page wins over the model's current page. For example, tag 3 with a pageSize of
    // 20 on page 2 gives 3 + 20 + 1 = 24.
    int const page = rowPage > 0 ? rowPage : screenModel->pageNumber();
    return sender.tag() + screenModel->pageSize() * (page - 1) + 1;
}

void VelmoDealListVCL::clickItem(ui::Button& sender)
{
    auto item = std::dynamic_pointer_cast<VelmoDealListGridItemView>(sender.superview());
    if (!item || !model())
        return;
    // The row the button shows, through the cell that holds the item.
    int rowPage = 0;
    // A grid row's pageNumber is always 1, so tiles are numbered from the start of the list.
    if (auto row = listrows::cellItemOf(*item).objectAs<VelmoDealListGridItem>())
        rowPage = row->pageNumber;
    openDealPage(std::dynamic_pointer_cast<VelmoDealVo>(item->userData()), sortIdOf(sender, rowPage));
}

std::shared_ptr<VelmoDealVo> VelmoDealListVCL::getUserDataFromMenuCell(VelmoMenuCell& cell)
{
    // Storing this key is what later allows viewDidAppear to show the help mask.
    base::UserDefaults::standard().set(cellClickedHelpKey, "");
    auto* list = dynamic_cast<VelmoDealListCell*>(&cell);
    if (!list)
        return nullptr;
    list->setSelected(false);
    auto item = list->itemView();
    return item ? std::dynamic_pointer_cast<VelmoDealVo>(item->userData()) : nullptr;
}

void VelmoDealListVCL::cellDidSelect(VelmoMenuCell& cell)
{
    auto deal = getUserDataFromMenuCell(cell);
    auto table = tableView();
    auto path = table ? table->indexPathForCell(&cell) : std::nullopt;
    // A cell that is not in the table gets row 0, so it opens as position 1.
    int const row = path ? path->row : 0;
    openDealPage(deal, row + 1);
}

void VelmoDealListVCL::cellDidSelectFavorite(VelmoMenuCell& cell)
{
    auto row = cell.object().objectAs<VelmoDealListItem>();
    if (row)
        saveFavoriteState(row->dealVo);
}

void VelmoDealListVCL::cellDidShowMenu(VelmoMenuCell& cell, bool shown)
{
    m_cellDisplayingMenuOptions = std::static_pointer_cast<ui::TableCell>(base::sharedFrom(&cell));
    // Scrolling is turned off while the menu is open and back on when it closes.
    if (auto table = tableView())
        table->setScrollEnabled(!shown);
    auto root = view();
    if (!shown) {
        if (m_overlayView)
            m_overlayView->removeFromSuperview();
        return;
    }
    // The overlay is made once and reused. It is re-added each time over the whole page, so it
    // catches every touch outside the cell.
    if (!m_overlayView) {
        m_overlayView = VelmoMenuOverlayView::create(root->bounds());
        m_overlayView->setDelegate(std::static_pointer_cast<VelmoMenuOverlayViewDelegate>(std::static_pointer_cast<VelmoDealListVCL>(base::sharedFrom(this))));
    }
    m_overlayView->setFrame(root->bounds());
    root->addSubview(m_overlayView);
}

std::shared_ptr<ui::View> VelmoDealListVCL::overlayViewDidReceiveTouch(VelmoMenuOverlayView& overlay, ui::Point point, ui::Event const* event)
{
    auto root = view();
    auto cell = cellDisplayingMenuOptions();
    auto table = tableView();
    auto const inPage = overlay.convertPointToView(point, root.get());
    if (cell && table) {
        auto const cellFrame = table->convertRectToView(cell->frame(), root.get());
        // A touch inside the open cell goes to the cell, so its menu buttons still work.
        if (cellFrame.contains(inPage))
            return cell->hitTest(root->convertPointToView(inPage, cell.get()), event);
    }
    // A touch outside the open row closes the menu and goes no further; a hit test that carries no
    // touch (a look at what a touch there would meet) changes nothing.
    if (event && event->type == ui::EventType::Touches)
        base::NotificationCenter::defaultCenter().post(VelmoMenuCellShouldHideMenuNotification, table);
    // Returning the overlay keeps the touch from reaching the views below.
    return base::sharedFrom(&overlay);
}

void VelmoDealListVCL::handleSwitch()
{
    auto screenModel = dealListModel();
    if (!screenModel)
        return;
    bool const hadRows = !screenModel->items().empty();
    // The rows are emptied first because reloadItems appends without clearing. The rows are
    // rebuilt only when the list had some, so an empty list stays empty.
    screenModel->items().clear();
    screenModel->setDisplayAsGrid(!screenModel->displayAsGrid());
    if (hadRows)
        screenModel->reloadItems();
    view()->setNeedsLayout();
    // Laying out now runs viewWillLayoutSubviews, which swaps the switch button's image before the
    // table reloads.
    view()->layoutIfNeeded();
    reloadTableData();
}

void VelmoDealListVCL::openDealDetailPage(base::Value const& params)
{
    std::string route = marketRoute;
    // Params holding this key keep marketRoute.
    if (!params.contains("_toTaoBao")) {
        auto const& config = VelmoDataModelSingleton::sharedInstance()->remote().configBVO;
        bool const userDefined = config && config->configTipBVO && config->configTipBVO->isUserDefineUrl;
        if (!userDefined) {
            // Without a user-defined URL in the config, any dealId opens the local detail page.
            if (!params.get("dealId").isNil())
                route = localRoute;
        } else if (auto deal = params["deal"].objectAs<VelmoDealVo>(); deal && deal->detailUrl && deal->detailUrl->size() >= 2) {
            route = localRoute;
        }
    }
    // Params that are not a dictionary are replaced by an empty dictionary, so only the route is
    // forwarded.
    base::Value forward = params.isDictionary() ? params : base::Value(base::Dictionary {});
    forward.set(VelmoForwardSegue::routeKey, route);
    VelmoForwardSegue::ForwardTo(forward, std::static_pointer_cast<ui::ViewController>(base::sharedFrom(this)));
}

void VelmoDealListVCL::reloadTableFrame()
{
    auto table = tableView();
    auto const& screenModel = model();
    if (!table || !screenModel)
        return;
    auto frame = table->frame();
    // A list of two rows or fewer with no next page shortens the table by 48 points, for example
    // from 519 to 471. Any other state restores the height recorded in viewDidLoad.
    if (screenModel->items().size() <= 2 && !screenModel->hasNext()) {
        if (table->tag() == shortenedTableTag)
            return;
        table->setFrame({ frame.x(), frame.y(), frame.width(), frame.height() - (tabBarHeight - 1) });
        table->setTag(shortenedTableTag);
        return;
    }
    table->setFrame({ frame.x(), frame.y(), frame.width(), m_tableHeight });
    table->setTag(0);
}

} // namespace app
