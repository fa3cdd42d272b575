#pragma once

#include "framework/KDUI/KDTableViewDataSourceInterface.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace kd {

// The flat data source: the rows of the only section are `items`, any objects (records, row
// items, views). It never builds cells by hand: for each row it asks which cell class shows the
// row's object (subclasses override tableViewCellClassForObject), reuses a cell of that class's
// identifier or makes one (from the class's nib, or a nib named after the identifier when
// loadNibWithClassName is on, else in code), hands it the object and runs the will-appear hook.
// The table holds it weakly; its screen owns it. Main thread only.
class KDTableViewDataSource : public base::Object
    , public KDTableViewDataSourceInterface {
    BASE_CLASS(KDTableViewDataSource)
public:
    template<typename T = KDTableViewDataSource>
    static std::shared_ptr<T> make(base::Array items = {})
    {
        auto source = std::make_shared<T>();
        source->initWithItems(std::move(items));
        return source;
    }
    static std::shared_ptr<KDTableViewDataSource> create(base::Array items = {}) { return make<>(std::move(items)); }
    virtual void initWithItems(base::Array items);

    base::Array& items() { return m_items; }
    base::Array const& items() const { return m_items; }
    void setItems(base::Array items) { m_items = std::move(items); }
    bool loadNibWithClassName() const { return m_loadNibWithClassName; }
    void setLoadNibWithClassName(bool on) { m_loadNibWithClassName = on; }

    // The item at the row (any section); nil past the end.
    base::Value tableViewObjectForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    // A bordered cell among the rows shows in a bordered flush cell, any other view in a flush
    // cell, everything else in a KDTableViewCell.
    KDCellClass const& tableViewCellClassForObject(ui::TableView& table, base::Value const& object) override;
    std::optional<ui::IndexPath> tableViewIndexPathForObject(ui::TableView& table, base::Value const& object) override;
    void tableViewCellWillAppearAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) override;

    int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableCell> tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    // No index bar.
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& table) override;
    // Index 0 of a table with a header view shows the header and answers -1. Otherwise the first
    // section whose header title starts with the title's first character; failing that the
    // index, or the last section when the index is past the end.
    int tableViewSectionForSectionIndexTitleAtIndex(ui::TableView& table, std::string const& title, int index) override;

protected:
    // The reused or new cell of the row's object, holding that object; no hook run yet.
    std::shared_ptr<ui::TableCell> cellWithObjectForRow(ui::TableView& table, ui::IndexPath path);

private:
    std::shared_ptr<ui::TableCell> makeCell(KDCellClass const& cellClass, std::string const& identifier) const;

    base::Array m_items;
    bool m_loadNibWithClassName = false;
};

} // namespace kd
