#pragma once

#include "app/home/deals/VelmoDealListVCL.h"
#include "framework/KDUI/KDSlidePage.h"

namespace app {

class QNSpecialAreaModel;

// The list page of the envelope deal area: deals paid for with red envelopes, two tiles per row,
// paged by QNSpecialAreaModel. A pull-down reloads page 1; the next page loads when the load-more
// row comes into view. The area's pager makes this page itself and the page loads in viewDidLoad,
// so the KDSlidePage hooks (loadData, setObject, prepareForReuse) are empty. After a failed page,
// resetLoadMoreItem steps the page number back, so showing the row again reloads that page. A
// tapped tile opens its deal page with the tile's place in the list as sort id. Main thread only.
class QNSpecialAreaCTL : public VelmoDealListVCL
    , public kd::KDSlidePage {
    BASE_CLASS(QNSpecialAreaCTL)
public:
    static constexpr double bottomBarHeight = 44;
    static constexpr double footerHeight = 60;
    // Inside this container resetLoadStateSupper closes an open page-1 pull-down itself;
    // elsewhere QNTableVCL's reset does it.
    static constexpr char const* containerClass = "QNAreaMainVCL";

    static std::shared_ptr<QNSpecialAreaCTL> create(base::Value const& params = {}) { return makeWithParams<QNSpecialAreaCTL>(params); }

    void viewDidLoad() override;
    void loadItems() override;
    void reloadTableData() override;
    void resetLoadState() override;
    // Ends a load: closes the pull-down header, stops the footer's spinner and clears the model's
    // loading flag. resetLoadState calls it, then updates the all-loaded tip.
    void resetLoadStateSupper();
    void resetLoadMoreState() override;
    bool resetLoadMoreItem(base::Value const& row) override;
    ui::Rect getLoadingRect() override;

    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) override;
    void clickItem(ui::Button& sender) override;
    void openDealPage(std::shared_ptr<VelmoDealVo> const& deal, int sortId) override;

    int index() const override { return m_index; }
    void setIndex(int index) override { m_index = index; }
    void setObject(base::Value const&) override { }
    void loadData() override { }
    void prepareForReuse() override { }

    std::shared_ptr<QNSpecialAreaModel> areaModel() const;

private:
    int m_index = 0;
};

} // namespace app
