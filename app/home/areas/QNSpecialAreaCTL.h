#pragma once

#include "app/deallists/VelmoDealListVCL.h"
#include "framework/KDUI/KDSlidePage.h"

namespace app {

class QNSpecialAreaModel;

// List page of the envelope deal area (deals paid with red envelopes), two tiles per row, paged
// by QNSpecialAreaModel. Pulling down reloads page 1; the load-more row loads the next page as it
// comes into view. After a failed page resetLoadMoreItem steps the page number back and frees
// the row, so the page is asked for again when the row shows: the list screens' next-page gate
// lets the first retry go at once, the next ones after growing pauses (the row says it loads
// meanwhile), and then has the row wait for a tap; a page that brings no deals yet says there are
// more is met the same way. So no server answer makes the page ask again and again. The area's
// pager creates this page
// directly and it loads in viewDidLoad, which leaves the KDSlidePage hooks nothing to do. A
// tapped tile opens its deal page with the tile's position in the list as sort id. Main thread
// only.
class QNSpecialAreaCTL : public VelmoDealListVCL
    , public kd::KDSlidePage {
    BASE_CLASS(QNSpecialAreaCTL)
public:
    static constexpr double bottomBarHeight = 44;
    static constexpr double footerHeight = 60;
    // In this container resetLoadStateSupper closes an open page-1 pull-down; anywhere else the
    // table screen's own reset closes it.
    static constexpr char const* containerClass = "QNAreaMainVCL";

    static std::shared_ptr<QNSpecialAreaCTL> create(base::Value const& params = {}) { return makeWithParams<QNSpecialAreaCTL>(params); }

    void viewDidLoad() override;
    void loadItems() override;
    void reloadTableData() override;
    void resetLoadState() override;
    // Ends a load: closes the pull-down header, stops the footer's spinner and clears the model's
    // loading flag; resetLoadState runs it and then updates the all-loaded tip.
    void resetLoadStateSupper();
    void resetLoadMoreState() override;
    bool resetLoadMoreItem(base::Value const& row) override;
    ui::Rect getLoadingRect() override;
    // "envelope area" in the log; the row freed after a failure waits for a tap in the end.
    listrows::NextPageGate::List nextPageList() override;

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
