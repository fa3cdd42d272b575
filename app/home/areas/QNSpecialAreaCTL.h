#pragma once

#include "app/home/deals/VelmoDealListVCL.h"
#include "framework/KDUI/KDSlidePage.h"

namespace app {

class QNSpecialAreaModel;

// The envelope deal area's list: the deals bought with red envelopes, two to a row. Pulling down
// starts again from page 1; the next page is asked for only when the load-more row shows. The
// area's pager creates this page in code and it loads when its view loads, so the pager's calls
// (loadData, setObject, prepareForReuse) have nothing to do. When a page after the first fails,
// the page number steps back and the row stays loading, so the same page is asked for again as
// soon as the row shows. A tapped deal opens its own-shop page, numbered by its place in the list.
// Main thread only.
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
    // Ends a load: the pull-down header, the footer's spinner and the model's loading flag.
    // resetLoadState itself does nothing here.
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
