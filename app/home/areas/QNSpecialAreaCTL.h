#pragma once

#include "app/home/deals/VelmoDealListVCL.h"
#include "framework/KDUI/KDSlidePage.h"

namespace app {

class QNSpecialAreaModel;
struct VelmoLoadMoreItem;

// List page of the envelope deal area (deals paid with red envelopes), two tiles per row, paged
// by QNSpecialAreaModel. Pulling down reloads page 1; the load-more row loads the next page as it
// comes into view. After a failed page resetLoadMoreItem steps the page number back: the first
// failure is retried as soon as the row shows, the next ones after a growing delay (the row says
// it loads meanwhile), and after `failuresBeforeTap` in a row the row waits for a tap. A page
// that brings no deals yet says there are more is followed by the same growing delay. So no
// server answer makes the page ask again and again. The area's pager creates this page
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
    // Retrying a page that keeps failing: the delay before the second try, doubled for each
    // further one up to the cap; after this many failures in a row the row waits for a tap.
    static constexpr double firstRetryDelay = 2;
    static constexpr double retryDelayCap = 30;
    static constexpr int failuresBeforeTap = 4;
    // The delay after `failures` loads in a row that failed or brought nothing: none after the
    // first, then growing.
    static double retryDelay(int failures);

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

    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) override;
    void clickItem(ui::Button& sender) override;
    void openDealPage(std::shared_ptr<VelmoDealVo> const& deal, int sortId) override;

    int index() const override { return m_index; }
    void setIndex(int index) override { m_index = index; }
    void setObject(base::Value const&) override { }
    void loadData() override { }
    void prepareForReuse() override { }

    std::shared_ptr<QNSpecialAreaModel> areaModel() const;

    // Loads in a row that failed (or brought no deals while promising more); 0 after one that did.
    int failedLoads() const { return m_failedLoads; }

private:
    // The row says it loads and no display asks for the page until the delay has passed.
    void holdLoadMoreRow(std::shared_ptr<VelmoLoadMoreItem> const& item, double delay);

    int m_index = 0;
    int m_failedLoads = 0;
    std::size_t m_rowsBeforeLoad = 0;
    std::uint64_t m_retryToken = 0;
};

} // namespace app
