/*
 * Runs one category page of the brand pager. initWithParams subscribes to QNBrandModel's change
 * notice. setObject picks the category's model from the app-wide cache, then either restores its
 * saved rows and position or starts loadItems. When a model posts its change, brandListDidChange
 * reloads only if the sender is this page's model, rebuilding the data source and the load state.
 * prepareForReuse saves the table position into the model before letting go of it. Card buttons
 * are wired again at each display to push the brand's deal list, and scroll events go on to the
 * parent's scroll delegate.
 */
#include "app/home/brands/QNBrandVCL.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/home/areas/QNBrandItem.h"
#include "app/home/areas/QNBrandView.h"
#include "app/home/brands/QNBrandCell.h"
#include "app/home/brands/QNBrandDataSource.h"
#include "app/home/brands/QNBrandDealListVCL.h"
#include "app/home/brands/QNBrandMainVCL.h"
#include "app/home/brands/QNBrandModel.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/views/buttons/VelmoTabButton.h"
#include "framework/KDUI/RefreshTableFooterView.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/BindWeak.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace app {

QNBrandVCL::~QNBrandVCL()
{
    // Removing the observer and clearing the delegates stops the notification center, table and
    // header from calling into a destroyed page.
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (auto table = tableView())
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    if (auto header = refreshHeaderView())
        header->setDelegate(std::weak_ptr<kd::RefreshTableHeaderDelegate>());
}

void QNBrandVCL::initWithParams(base::Value const& params)
{
    VelmoDealListVCL::initWithParams(params);
    auto weak = base::weakFrom(this);
    base::NotificationCenter::defaultCenter().addObserver(weak, QNBrandModel::didChangeNotification, nullptr,
        base::bindWeak(weak, [](auto const& self, base::Notification const& notification) {
            self->brandListDidChange(notification.userInfo);
        }));
}

std::shared_ptr<QNBrandModel> QNBrandVCL::brandModel() const
{
    return std::dynamic_pointer_cast<QNBrandModel>(model());
}

void QNBrandVCL::viewDidLoad()
{
    auto root = view();
    if (!tableView()) {
        auto bounds = root->bounds();
        // Made only when no table exists yet, before the base viewDidLoad runs; it leaves
        // bottomBarHeight free at the bottom, so a 480-high view gives a 436-high table.
        auto table = ui::TableView::create({ bounds.x(), bounds.y(), bounds.width(), bounds.height() - bottomBarHeight }, ui::TableViewStyle::Plain);
        table->setSeparatorStyle(ui::TableSeparatorStyle::None);
        root->addSubview(table);
        setTableView(table);
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(base::sharedFrom(this)));
    }
    VelmoDealListVCL::viewDidLoad();
    // The subview list is copied first so that views can be removed while looping.
    auto const subviews = root->subviews();
    for (auto const& subview : subviews) {
        if (subview->tag() == statusViewTag)
            subview->removeFromSuperview();
    }
    setEnableAutoLoadItems(true);
    root->setBackgroundColor(kd::colorWithHex(backgroundHex));
    if (auto table = tableView())
        table->setBackgroundColor(kd::colorWithHex(backgroundHex));
    addHeaderRefreshView();
    // A placeholder; setObject swaps in the category's cached model.
    setModel(QNBrandModel::create());
}

std::string QNBrandVCL::cacheKey() const
{
    // An empty keyword gives just "cat".
    return "cat" + m_keyWord;
}

void QNBrandVCL::setObject(base::Value const& object)
{
    // A non-text object is turned into text with toText.
    m_keyWord = object.isText() ? object.text() : object.toText();
    auto const key = cacheKey();
    auto app = VelmoDataModelSingleton::sharedInstance();
    auto cache = app->lists().categoryDealsCacheDict;
    auto brands = cache[key].objectAs<QNBrandModel>();
    if (!brands) {
        brands = QNBrandModel::create();
        // A missing or non-dictionary cache becomes an empty dictionary before the new model is
        // stored under key.
        if (!cache.isDictionary())
            cache = base::Value::emptyDictionary();
        cache.set(key, base::Value(std::static_pointer_cast<base::Object>(brands)));
        app->lists().categoryDealsCacheDict = std::move(cache);
    }
    setModel(brands);
    auto table = tableView();
    // A cached model with rows restores its saved content size and, if a rect was saved (width
    // above 0), its scroll position, then shows the rows without a request.
    if (!brands->items().empty()) {
        if (table) {
            table->setContentSize(brands->visibleContentSize());
            if (brands->visibleRect().width() > 0)
                table->scrollRectToVisible(brands->visibleRect(), /*animated=*/false);
        }
        reloadsTableData();
        return;
    }
    // An empty model loads its first page, and the table goes back to the top.
    loadItems();
    if (table) {
        auto top = table->bounds();
        table->scrollRectToVisible({ top.x(), 0, top.width(), top.height() }, /*animated=*/false);
    }
}

void QNBrandVCL::prepareForReuse()
{
    auto table = tableView();
    if (auto brands = brandModel(); brands && table) {
        auto const offset = table->contentOffset();
        // The visible rect is the content offset plus the table's frame size, which setObject
        // scrolls back to.
        brands->setVisibleRect({ offset.x, offset.y, table->frame().width(), table->frame().height() });
        brands->setVisibleContentSize(table->contentSize());
    }
    // Dropping the model means a recycled page ignores every change notice until setObject gives
    // it a new one, since no sender equals a null model.
    setModel(nullptr);
    qnShowPageLoading(false);
    if (!table)
        return;
    if (auto header = refreshHeaderView())
        header->resetToDefaultState(*table);
    auto top = table->bounds();
    table->scrollRectToVisible({ top.x(), 0, top.width(), top.height() }, /*animated=*/false);
    // The content size shrinks to the bounds so the old category's scroll range doesn't remain.
    table->setContentSize(table->bounds().size);
}

void QNBrandVCL::loadItems()
{
    auto brands = brandModel();
    if (!brands)
        return;
    qnHidePageTip();
    // The full-page spinner shows only while there are no rows; a later page loads with it hidden.
    qnShowPageLoading(false);
    if (brands->items().empty())
        qnShowPageLoading(true);
    auto params = base::Value::emptyDictionary();
    if (!m_keyWord.empty())
        params.set("tag", m_keyWord);
    brands->setLoading(true);
    // Held weakly so a failure arriving after the page is gone does nothing.
    std::weak_ptr<QNBrandVCL> weak = std::static_pointer_cast<QNBrandVCL>(shared_from_this());
    // The rows show when the model posts its change.
    brands->loadItems(
        params, [](base::Value const&) {},
        base::bindWeak(weak, [](auto const& self, kd::KDErrorDescription const& error) {
            self->dealError(error);
        }));
}

void QNBrandVCL::brandListDidChange(base::Value const& userInfo)
{
    auto sender = userInfo["model"].objectAs<QNBrandModel>();
    // Every page listens to the same notice, so changes from other categories' models stop here.
    if (!sender || sender != model())
        return;
    reloadsTableData();
}

void QNBrandVCL::reloadsTableData()
{
    // Keeps the page alive while the reload's steps run.
    auto protector = base::sharedFrom(this);
    qnHidePageTip();
    qnShowPageLoading(false);
    resetLoadState();
    auto const& brands = model();
    if (!brands)
        return;
    // An empty list shows the empty-page tip (kind 5) but still gets a data source.
    if (brands->items().empty())
        qnShowPageTip(std::nullopt, std::nullopt, 5);
    setDataSource(QNBrandDataSource::create(brands->items()));
}

void QNBrandVCL::resetLoadStateSupper()
{
    auto const& brands = model();
    auto table = tableView();
    auto parent = parentViewController();
    // Inside the brand pager, an open header (inset 60) is closed only during a first-page load;
    // under any other parent the header is simply reset.
    if (parent && base::ClassRegistry::shared().isSubclass(parent->className(), containerClass)) {
        if (brands && brands->loading() && brands->pageNumber() < 2 && table && table->contentInset().top == openHeaderInset)
            doneLoadingHeaderRefresh();
    } else if (auto header = refreshHeaderView(); header && table) {
        header->resetToDefaultState(*table);
    }
    setIsLoading(false);
    if (auto footer = refreshFooterView())
        footer->setIsLoading(false);
    if (brands)
        brands->setLoading(false);
}

void QNBrandVCL::resetLoadState()
{
    auto protector = base::sharedFrom(this);
    resetLoadStateSupper();
    auto const& brands = model();
    // The all-loaded footer shows only when there is no next page, there are rows, and the first
    // row is a QNBrandItem.
    showAllLoadedTip(brands && !brands->hasNext() && !brands->items().empty() && brands->items().front().objectAs<QNBrandItem>(), footerHeight);
}

ui::Rect QNBrandVCL::getLoadingRect()
{
    return tableFrame();
}

void QNBrandVCL::wireCardButton(std::shared_ptr<VelmoTabButton> const& button)
{
    if (!button)
        return;
    std::weak_ptr<QNBrandVCL> weak = std::static_pointer_cast<QNBrandVCL>(base::sharedFrom(this));
    // Removes this page's earlier target first, so a button on a reused cell fires once, not once
    // per display.
    button->removeTarget(this, ui::ControlEvent::TouchUpInside);
    button->addTarget(
        base::sharedFrom(this), [weak](ui::Control& sender) {
            auto page = weak.lock();
            // The sender is cast back to VelmoTabButton to read the brand it carries.
            if (auto* tapped = dynamic_cast<VelmoTabButton*>(&sender); page && tapped)
                page->forwardToQNBrandDealListVCL(*tapped);
        },
        ui::ControlEvent::TouchUpInside);
}

void QNBrandVCL::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path)
{
    VelmoDealListVCL::tableViewWillDisplayCellForRowAtIndexPath(table, cell, path);
    auto* row = dynamic_cast<QNBrandCell*>(&cell);
    if (!row || !row->brandView())
        return;
    wireCardButton(row->brandView()->maskButton());
    wireCardButton(row->brandView()->redButton());
}

void QNBrandVCL::scrollViewWillBeginDragging(ui::ScrollView& scrollView)
{
    VelmoDealListVCL::scrollViewWillBeginDragging(scrollView);
    // Passed on only when the parent is a QNBrandMainVCL with a live scroll delegate.
    auto parent = std::dynamic_pointer_cast<QNBrandMainVCL>(parentViewController());
    if (auto delegate = parent ? parent->scrollDelegate() : nullptr)
        delegate->scrollViewWillBeginDragging(scrollView);
}

void QNBrandVCL::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    auto protector = base::sharedFrom(this);
    VelmoDealListVCL::scrollViewDidScroll(scrollView);
    auto parent = std::dynamic_pointer_cast<QNBrandMainVCL>(parentViewController());
    if (auto delegate = parent ? parent->scrollDelegate() : nullptr)
        delegate->scrollViewDidScroll(scrollView);
}

void QNBrandVCL::forwardToQNBrandDealListVCL(VelmoTabButton& sender)
{
    // A button whose userData isn't an object holding a QNBrandItem opens nothing.
    auto brand = sender.userData().isObject() ? sender.userData().objectAs<QNBrandItem>() : nullptr;
    if (!brand)
        return;
    auto deals = std::dynamic_pointer_cast<QNBrandDealListVCL>(VelmoForwardSegue::LoadViewControllerFromStoryboard("QNBrand", "QNBrandDealListVCL"));
    auto navigation = navigationController();
    // Nothing is pushed if the storyboard controller isn't a QNBrandDealListVCL or the page has no
    // navigation controller.
    if (!deals || !navigation)
        return;
    deals->setBrandID(brand->brandID);
    deals->setBrandItem(brand);
    navigation->pushViewController(deals, /*animated=*/true);
}

} // namespace app
