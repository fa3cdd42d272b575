/*
 * Runs the brand deal page. viewDidLoad installs QNBrandDeaListModel, the navigation chrome and
 * the pull-down header, then starts loadItems. Loads go through the model with weakly bound
 * callbacks: a reply leads to reloadTableData, which resets the load state and builds a
 * QNBrandDataSource from the model's rows, and a failure leads to dealError. As rows show, each
 * tile's mask button gets the tap action. clickItem maps a tap back to its deal, row page and
 * place, and openDealPage forwards them.
 */
#include "app/home/brands/QNBrandDealListVCL.h"

#include "app/home/areas/QNBrandDealListItemView.h"
#include "app/home/areas/QNBrandItem.h"
#include "app/home/areas/QNBrandListCell.h"
#include "app/home/brands/QNBrandDataSource.h"
#include "app/home/brands/QNBrandDeaListModel.h"
#include "app/home/brands/QNBrandTableHeaderView.h"
#include "app/navigation/ListScreenRows.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNScreenChrome.h"
#include "app/records/catalogue/QNBrandVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/BindWeak.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Format.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace app {

namespace {

constexpr double discountWidth = 84;
constexpr double discountHeight = 20;
// The discount label is 84 x 20, with its left edge 97 points from the bar's right, so it ends 13
// points in: on a 320-wide bar it spans x 223 to 307.
constexpr double discountRightInset = 97;

} // namespace

std::shared_ptr<QNBrandDeaListModel> QNBrandDealListVCL::brandDealsModel() const
{
    // Null when the model is not a QNBrandDeaListModel.
    return std::dynamic_pointer_cast<QNBrandDeaListModel>(model());
}

void QNBrandDealListVCL::initWithCoder(ui::SceneCoder const& coder)
{
    VelmoDealListVCL::initWithCoder(coder);
    // It is only created here; nothing in this file adds it to a view.
    m_tableHeaderView = QNBrandTableHeaderView::create();
}

void QNBrandDealListVCL::viewDidLoad()
{
    VelmoDealListVCL::viewDidLoad();
    setDealDetailFrom(pageFrom);
    // The model must be set before loadItems below, which does nothing without one.
    setModel(QNBrandDeaListModel::create());
    addHeaderRefreshView();
    view()->setBackgroundColor(kd::colorWithHex(backgroundHex));
    if (auto button = switchButton())
        button->removeFromSuperview();
    qnAddBackButton();
    // The grid starts below the bar: its first row's hearts and tiles under the bar's title, back
    // button and discount would be out of a finger's reach.
    qnchrome::placeBelowNavigator(*this, *tableView());
    loadItems();
}

void QNBrandDealListVCL::qnAddBackButton()
{
    VelmoDealListVCL::qnAddBackButton();
    auto const& brand = m_brandItem ? m_brandItem->brandVo : nullptr;
    // No brand item, or a brand without a title, gives an empty title.
    qnNaviTitleTextLabel(brand && brand->title ? *brand->title : "");
    auto navigator = kdNavigatorView();
    if (!navigator)
        return;
    auto const bar = navigator->frame();
    auto label = ui::Label::create({ bar.width() - discountRightInset, (bar.height() - discountHeight) / 2, discountWidth, discountHeight });
    // Without a brand the format gets an empty value.
    label->setText(base::format("%@折起", brand ? kd::optionalValue(brand->discountLeft) : base::Value {}));
    label->setFont(ui::Font::boldSystemFont(12));
    label->setTextColor(kd::colorWithHex(discountHex));
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setBackgroundColor(ui::Color::clear());
    navigator->addSubview(label);
}

void QNBrandDealListVCL::bringNavToFront()
{
    if (auto navigator = kdNavigatorView(); navigator && navigator->superview())
        navigator->superview()->bringSubviewToFront(navigator);
}

void QNBrandDealListVCL::loadItems()
{
    auto const& deals = model();
    if (!deals)
        return;
    qnHidePageTip();
    qnShowPageLoading(false);
    // The full-page loading view shows only while there are no rows, so pull-down and next-page
    // loads keep the list on screen; the navigator is raised above the loading view.
    if (deals->items().empty()) {
        qnShowPageLoading(true);
        bringNavToFront();
    }
    auto params = base::Value::emptyDictionary();
    // brand_id goes in only when set, and the model forwards it only if present.
    if (m_brandID)
        params.set("brand_id", *m_brandID);
    // Weak binding: if the page is gone when the reply comes, neither callback runs.
    std::weak_ptr<QNBrandDealListVCL> weak = std::static_pointer_cast<QNBrandDealListVCL>(shared_from_this());
    deals->loadItems(
        params,
        base::bindWeak(weak, [](auto const& self, base::Value const&) {
            self->reloadTableData();
        }),
        base::bindWeak(weak, [](auto const& self, kd::KDErrorDescription const& error) {
            // dealError runs first, then the navigator is raised again in front.
            self->dealError(error);
            self->bringNavToFront();
        }));
}

void QNBrandDealListVCL::reloadTableData()
{
    // Keeps the page alive for the whole call, while the model and the views are touched.
    auto protector = base::sharedFrom(this);
    qnHidePageTip();
    qnShowPageLoading(false);
    resetLoadState();
    auto const& deals = model();
    if (!deals)
        return;
    // An empty result puts up the page tip with the navigator raised above it; the data source is
    // still replaced below.
    if (deals->items().empty()) {
        qnShowPageTip(std::nullopt, std::nullopt, 5);
        bringNavToFront();
    }
    setDataSource(QNBrandDataSource::create(deals->items()));
}

void QNBrandDealListVCL::resetLoadState()
{
    auto protector = base::sharedFrom(this);
    VelmoDealListVCL::resetLoadState();
    auto const& deals = model();
    // The all-loaded tip shows only when there is no next page and the first row is a brand deal
    // pair; an empty list or any other first row hides it.
    showAllLoadedTip(deals && !deals->hasNext() && !deals->items().empty() && deals->items().front().objectAs<QNBrandDealListItem>(), footerHeight);
}

void QNBrandDealListVCL::doneLoadingHeaderRefresh()
{
    VelmoDealListVCL::doneLoadingHeaderRefresh();
    // On system 6 and later, the base handling is all that runs.
    if (base::DeviceProfile::current()->systemVersionNumber() >= 6)
        return;
    // Systems before 6 don't draw the rows again when the header closes.
    auto header = refreshHeaderView();
    // Whether the refresh failed is read from the header's finish text. A failure waits the
    // failure close delay and a success waits the success delay before the rows are drawn again.
    bool const failed = header && header->finishMessage() == listrows::refreshFailedText;
    base::RunLoop::main().postDelayed(failed ? listrows::failureCloseDelay : listrows::successCloseDelay,
        base::bindWeak(std::weak_ptr<QNBrandDealListVCL>(std::static_pointer_cast<QNBrandDealListVCL>(shared_from_this())), [](auto const& self) {
            self->reloadBrandDatas();
        }));
}

void QNBrandDealListVCL::reloadBrandDatas()
{
    if (auto table = tableView())
        table->reloadData();
}

ui::Rect QNBrandDealListVCL::getLoadingRect()
{
    // The loading view takes the table's frame.
    return tableFrame();
}

void QNBrandDealListVCL::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path)
{
    VelmoDealListVCL::tableViewWillDisplayCellForRowAtIndexPath(table, cell, path);
    // Only QNBrandListCell rows get tile taps; other cells get the base handling alone.
    auto* row = dynamic_cast<QNBrandListCell*>(&cell);
    if (!row)
        return;
    for (auto const& tile : row->itemViews())
        attachTileTap(tile->maskButton());
}

void QNBrandDealListVCL::clickItem(ui::Button& sender)
{
    // The tapped button's superview is its tile; a button outside a tile, or a page without a
    // model, ignores the tap.
    auto tile = std::dynamic_pointer_cast<QNDealListItemBaseView>(sender.superview());
    if (!tile || !model())
        return;
    // Numbered from the page of the tile's row (found through the enclosing cell), not the page
    // loaded last.
    int rowPage = 0;
    // rowPage stays 0 when the enclosing cell's item is not a deal pair.
    if (auto row = listrows::cellItemOf(*tile).objectAs<QNBrandDealListItem>())
        rowPage = row->pageNumber;
    openDealPage(std::dynamic_pointer_cast<VelmoDealVo>(tile->userData()), sortIdOf(sender, rowPage));
}

void QNBrandDealListVCL::openDealPage(std::shared_ptr<VelmoDealVo> const& deal, int sortId)
{
    // A tile without a deal record opens nothing.
    if (!deal)
        return;
    // sortId is passed as a decimal string, and pageFrom as the number 6.
    base::Dictionary params {
        { "_standard_identifier", "VelmoDealDetail@VelmoDealDetailWebVCL" },
        { "deal", base::Value(std::static_pointer_cast<base::Object>(deal)) },
        { "pageFrom", pageFrom },
        { "sortId", base::format("%d", sortId) },
    };
    QNForwardSingleton::sharedInstance()->openDealDetailPage(base::Value(std::move(params)));
}

} // namespace app
