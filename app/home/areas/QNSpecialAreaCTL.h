#pragma once

#include "app/home/deals/VelmoDealListVCL.h"
#include "framework/KDUI/KDSlidePage.h"

namespace app {

class QNSpecialAreaModel;

// The envelope deal area's list: the deals bought with red envelopes, two to a row, pulled down
// to start again, the next page asked for by the load-more row only (no prefetch and no sign-in
// observers; the area's pager makes the page in code). A load that fails after page 1 steps the page
// back and leaves the row loading, so the page is asked for again when the row shows; a tapped
// deal opens its own-shop page numbered by its place in the list. The pager's page calls
// (loadData, setObject, prepareForReuse) do nothing: the page loads when its view loads. Main
// thread only.
class QNSpecialAreaCTL : public VelmoDealListVCL
    , public kd::KDSlidePage {
    BASE_CLASS(QNSpecialAreaCTL)
public:
    static constexpr double bottomBarHeight = 44;
    static constexpr double footerHeight = 60;
    // The class of the container whose page ends an open pull-to-refresh itself.
    static constexpr char const* containerClass = "QNAreaMainVCL";

    static std::shared_ptr<QNSpecialAreaCTL> create(base::Value const& params = {}) { return makeWithParams<QNSpecialAreaCTL>(params); }

    void viewDidLoad() override;
    void loadItems() override;
    void reloadTableData() override;
    void resetLoadState() override;
    // The load state's reset without the end-of-list footer (resetLoadState adds it).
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
