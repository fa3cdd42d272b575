#pragma once

#include "framework/KDUI/KDScrollPageTopBarCell.h"
#include "platform/ui/TableView.h"

#include <memory>

namespace kd {

// Exact quarter turns (no rounding noise in the frames of turned views).
inline ui::Transform quarterTurnAnticlockwise() { return { 0, -1, 1, 0, 0, 0 }; }
inline ui::Transform quarterTurnClockwise() { return { 0, 1, -1, 0, 0, 0 }; }

// Turns a table a quarter turn anticlockwise so that it covers `frame` with its rows running
// from left to right: its own bounds become frame's height across and frame's width along.
void turnIntoHorizontalBar(ui::TableView& table, ui::Rect frame);

// Told which title the user tapped (row = item index, section 0).
class KDScrollPageTopBarDelegate {
public:
    virtual ~KDScrollPageTopBarDelegate() = default;
    virtual void didSelectItemAtIndex(ui::IndexPath path) = 0;
};

// The bar's data source answers, besides the rows and cells, which item a row shows and which
// title cell class shows it; the bar asks that class for the column's width.
class KDScrollPageTopBarDataSource : public ui::TableViewDataSource {
public:
    virtual base::Value tableViewObjectForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) = 0;
    virtual KDScrollPageTopBarCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) = 0;
};

// The title bar of the scroll-page controller: a plain table turned a quarter turn anticlockwise
// so that its rows run from left to right and a row's height is a title's width. It is its own
// table delegate and hands taps to its barDelegate. Owned by the controller's view; main thread.
class KDScrollPageTopBar : public ui::TableView
    , public ui::TableViewDelegate {
    BASE_CLASS(KDScrollPageTopBar)
public:
    static std::shared_ptr<KDScrollPageTopBar> create(ui::Rect frame);
    void initWithFrame(ui::Rect frame) override;
    using ui::TableView::initWithFrame;

    void selectItem(int index);

    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

    std::shared_ptr<KDScrollPageTopBarDelegate> barDelegate() const { return m_barDelegate.lock(); }
    void setBarDelegate(std::weak_ptr<KDScrollPageTopBarDelegate> delegate) { m_barDelegate = std::move(delegate); }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }

private:
    std::weak_ptr<KDScrollPageTopBarDelegate> m_barDelegate;
    int m_selectedIndex = 0;
};

} // namespace kd
