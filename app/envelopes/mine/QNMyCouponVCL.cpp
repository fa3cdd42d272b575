/*
 * Drives the my-coupons page. It installs a QNMyCouponModel on either path of creation, loads it
 * when the view loads, and after each load builds a QNMyCouponDataSource from the model's rows.
 * Each coupon cell about to be shown gets this page as its delegate. Taps on a card or on its
 * rules button therefore come back here, where they become forward segues carrying the cell's use
 * URL or its rules picture and text.
 */
#include "app/envelopes/mine/QNMyCouponVCL.h"

#include "app/envelopes/mine/QNMyCouponDataSource.h"
#include "app/envelopes/mine/QNMyCouponModel.h"
#include "app/navigation/QNScreenChrome.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/BindWeak.h"
#include "platform/ui/TableView.h"

namespace app {

void QNMyCouponVCL::initWithParams(base::Value const& params)
{
    VelmoDealListVCL::initWithParams(params);
    // The model is set on both init paths, so the page has its model whether it comes from
    // parameters or from a storyboard.
    setModel(QNMyCouponModel::create());
}

void QNMyCouponVCL::initWithCoder(ui::SceneCoder const& coder)
{
    VelmoDealListVCL::initWithCoder(coder);
    setModel(QNMyCouponModel::create());
}

std::shared_ptr<QNMyCouponModel> QNMyCouponVCL::couponModel() const
{
    // Nil when the model has been replaced by one of another type.
    return std::dynamic_pointer_cast<QNMyCouponModel>(model());
}

void QNMyCouponVCL::viewDidLoad()
{
    // The deal-list base makes the table (no separators, this page its delegate).
    VelmoDealListVCL::viewDidLoad();
    qnAddBackButton();
    qnNaviTitleTextLabel(titleText);
    qnchrome::placeBelowNavigator(*this, *tableView());
    loadItems();
    auto table = tableView();
    auto const colour = kd::colorWithHex(backgroundHex);
    // The table has no background view of its own: its colour stands for one.
    table->setBackgroundColor(colour);
    // The 11-point header and 7-point footer share the background colour, so the space above the
    // first card and below the last blends with the page.
    auto header = ui::View::create({ 0, 0, table->frame().width(), 11 });
    header->setBackgroundColor(colour);
    table->setTableHeaderView(header);
    auto footer = ui::View::create({ 0, 0, table->frame().width(), 7 });
    footer->setBackgroundColor(colour);
    table->setTableFooterView(footer);
}

ui::Rect QNMyCouponVCL::getLoadingRect()
{
    return tableFrame();
}

void QNMyCouponVCL::loadItems()
{
    std::weak_ptr<QNMyCouponVCL> weak = std::static_pointer_cast<QNMyCouponVCL>(shared_from_this());
    // The callback holds the page weakly, so a load that finishes after the page is gone does
    // nothing. The empty dictionary goes to the model, which does not read it.
    loadModel(base::Value::emptyDictionary(), base::bindWeak(weak, [](auto const& self) {
        self->reloadTableAfterLoadItems();
    }));
}

void QNMyCouponVCL::reloadTableAfterLoadItems()
{
    auto model = couponModel();
    finishModelLoad();
    // A new data source is built on each load, so the table shows exactly the rows of the latest
    // successful load.
    setDataSource(QNMyCouponDataSource::create(model->items()));
}

void QNMyCouponVCL::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path)
{
    VelmoDealListVCL::tableViewWillDisplayCellForRowAtIndexPath(table, cell, path);
    // Cells are reused, so the delegate is set every time a cell is shown. Cells of other types,
    // such as load-more rows, are left alone.
    if (auto coupon = dynamic_cast<QNMyCouponCell*>(&cell))
        coupon->setDelegate(std::static_pointer_cast<QNMyCouponVCL>(shared_from_this()));
}

void QNMyCouponVCL::cellSelected(QNMyCouponCell& cell)
{
    // A coupon without a use URL ignores the tap.
    if (!cell.urlForUse())
        return;
    base::Dictionary params;
    params.set(VelmoForwardSegue::routeKey, useRoute);
    params.set(VelmoForwardSegue::modalKey, "YES");
    params.set("urlString", *cell.urlForUse());
    VelmoForwardSegue::ForwardTo(params, std::static_pointer_cast<QNMyCouponVCL>(shared_from_this()));
}

void QNMyCouponVCL::clickGuideRuleButton(QNMyCouponCell& cell)
{
    base::Dictionary params;
    params.set(VelmoForwardSegue::routeKey, rulesRoute);
    // Either parameter is left out when the coupon lacks it; the rules page opens in any case.
    if (cell.urlOfCouponImageString())
        params.set("shop_pic_url", *cell.urlOfCouponImageString());
    if (cell.descriptionOfCoupon())
        params.set("coupon_rules_text", *cell.descriptionOfCoupon());
    VelmoForwardSegue::ForwardTo(params, std::static_pointer_cast<QNMyCouponVCL>(shared_from_this()));
}

} // namespace app
