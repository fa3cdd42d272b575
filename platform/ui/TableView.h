#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TableViewStyle.h"
#include "platform/ui/VisibleCells.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableCell;

// A scrolling list of rows in sections, with virtual rows: only rows whose frame meets the bounds
// have a cell. reloadData() asks the counts and heights at once; the cells it drops go to their
// pools and the next layout pass asks a cell for each visible row in index order, then
// will-display for each (layoutIfNeeded() runs that pass at once). On every offset or size change, cells of rows that
// left go to the pool of their reuse identifier and rows that entered get a cell and
// will-display, in scroll order. Rows lay out along the table's own axis, so a table turned a
// quarter turn works as a horizontal bar. The first layout pass loads the data when nobody has.
// Content height = table header + sections (header, rows, footer) + table footer.
class TableView : public ScrollView {
    BASE_CLASS(TableView)
public:
    static constexpr double defaultRowHeight = 44;

    template<typename T>
    static std::shared_ptr<T> make(Rect frame, TableViewStyle style)
    {
        auto table = base::allocate<T>();
        table->initWithFrame(frame, style);
        return table;
    }
    static std::shared_ptr<TableView> create(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain) { return make<TableView>(frame, style); }
    void initWithFrame(Rect frame) override { initWithFrame(frame, TableViewStyle::Plain); }
    virtual void initWithFrame(Rect frame, TableViewStyle style);

    TableViewStyle style() const { return m_style; }
    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource) { m_dataSource = std::move(dataSource); }
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return m_tableDelegate.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; }
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height) { m_sectionHeaderHeight = height; }
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height) { m_sectionFooterHeight = height; }
    TableSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableSeparatorStyle style) { m_separatorStyle = style; }
    std::optional<Color> separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(std::optional<Color> color) { m_separatorColor = color; }
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool on) { m_allowsSelection = on; }
    std::shared_ptr<View> const& tableHeaderView() const { return m_headerView; }
    void setTableHeaderView(std::shared_ptr<View> view);
    std::shared_ptr<View> const& tableFooterView() const { return m_footerView; }
    void setTableFooterView(std::shared_ptr<View> view);

    void reloadData();
    bool hasLoadedData() const { return m_loaded; }
    int numberOfSections() const { return static_cast<int>(m_sections.size()); }
    int numberOfRowsInSection(int section) const;
    Rect rectForRowAtIndexPath(IndexPath path) const;
    Rect rectForSection(int section) const;
    std::vector<std::string> sectionIndexTitles();
    int sectionForSectionIndexTitle(std::string const& title, int index);

    // A pooled cell after its prepare-for-reuse, else null (the caller then makes one).
    std::shared_ptr<TableCell> dequeueReusableCellWithIdentifier(std::string const& identifier);
    std::size_t pooledCellCount(std::string const& identifier) const;
    // Visible rows only.
    std::shared_ptr<TableCell> cellForRowAtIndexPath(IndexPath path) const;
    std::vector<std::shared_ptr<TableCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(TableCell const* cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;

    // Selection by code calls no delegate operation.
    void selectRowAtIndexPath(std::optional<IndexPath> path, bool animated, TableScrollPosition position);
    void deselectRowAtIndexPath(IndexPath path, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void scrollToRowAtIndexPath(IndexPath path, TableScrollPosition position, bool animated);

    // Test hooks: bring a row on screen; tap a row (will-select, then did-select).
    void displayRow(IndexPath path);
    void tapRow(IndexPath path);

    void layoutSubviews() override;

protected:
    void offsetDidChange() override;
    void sizeDidChange() override;

private:
    struct Section {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        std::shared_ptr<View> headerView;
        std::shared_ptr<View> footerView;
        double bottom() const;
    };
    bool isValid(IndexPath path) const;
    void computeGeometry();
    void placeSupplementaryViews();
    std::vector<IndexPath> rowsIn(Rect rect) const;
    // Brings the cells in line with the bounds; `reload` asks all cells before any will-display.
    void tile(bool reload);
    // Makes the cells a reload left due.
    void finishReload();
    std::shared_ptr<TableCell> makeCell(IndexPath path);
    void enqueue(std::shared_ptr<TableCell> const& cell, IndexPath path, bool tellDelegate);

    TableViewStyle m_style = TableViewStyle::Plain;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_tableDelegate;
    double m_rowHeight = defaultRowHeight;
    double m_sectionHeaderHeight = 22;
    double m_sectionFooterHeight = 22;
    TableSeparatorStyle m_separatorStyle = TableSeparatorStyle::SingleLine;
    std::optional<Color> m_separatorColor;
    bool m_allowsSelection = true;
    std::shared_ptr<View> m_headerView;
    std::shared_ptr<View> m_footerView;
    bool m_loaded = false;
    bool m_tiling = false;
    // Cells are due at the next layout pass.
    bool m_reloadPending = false;
    std::vector<Section> m_sections;
    VisibleCells<TableCell> m_visible;
    std::map<std::string, std::vector<std::shared_ptr<TableCell>>> m_pool;
    std::optional<IndexPath> m_selected;
};

} // namespace ui
