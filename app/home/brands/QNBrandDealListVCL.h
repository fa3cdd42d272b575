#pragma once

#include "app/deallists/VelmoDealListVCL.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

class QNBrandDeaListModel;
class QNBrandTableHeaderView;
struct QNBrandItem;

// The deals of one brand sale, two to a row, with pull-to-refresh and the deal list's prefetch
// of the next page (it is made from storyboard "QNBrand", so it prefetches and follows sign-in
// and sign-out). The brand list sets brandID and brandItem and pushes it; the navigation bar
// shows the brand's name and its lowest discount ("%@折起"). A tapped deal opens its deal page
// with pageFrom 6 and its place in the list. Main thread only.
class QNBrandDealListVCL : public VelmoDealListVCL {
    BASE_CLASS(QNBrandDealListVCL)
public:
    static constexpr int pageFrom = 6;
    static constexpr double footerHeight = 60;
    static constexpr long discountHex = 0xE63955;

    void initWithCoder(ui::SceneCoder const& coder) override;
    void viewDidLoad() override;
    // The back button, the brand's name as the title and its discount at the bar's right end.
    void qnAddBackButton();
    void loadItems() override;
    void reloadTableData() override;
    void resetLoadState() override;
    void doneLoadingHeaderRefresh() override;
    ui::Rect getLoadingRect() override;
    // The navigator view in front of the loading view and the page tip.
    void bringNavToFront();
    void reloadBrandDatas();

    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) override;
    void clickItem(ui::Button& sender) override;
    void openDealPage(std::shared_ptr<VelmoDealVo> const& deal, int sortId) override;

    std::shared_ptr<QNBrandDeaListModel> brandDealsModel() const;
    std::optional<std::string> const& brandID() const { return m_brandID; }
    void setBrandID(std::optional<std::string> brandID) { m_brandID = std::move(brandID); }
    std::shared_ptr<QNBrandItem> const& brandItem() const { return m_brandItem; }
    void setBrandItem(std::shared_ptr<QNBrandItem> item) { m_brandItem = std::move(item); }
    std::shared_ptr<ui::View> headerView() const { return m_headerView.lock(); }
    void setHeaderView(std::weak_ptr<ui::View> view) { m_headerView = std::move(view); }
    std::shared_ptr<QNBrandTableHeaderView> const& tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<QNBrandTableHeaderView> view) { m_tableHeaderView = std::move(view); }

private:
    std::optional<std::string> m_brandID;
    std::shared_ptr<QNBrandItem> m_brandItem;
    std::weak_ptr<ui::View> m_headerView;
    std::shared_ptr<QNBrandTableHeaderView> m_tableHeaderView;
};

} // namespace app
