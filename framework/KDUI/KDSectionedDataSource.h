#pragma once

#include "framework/KDUI/KDTableViewDataSource.h"

#include <optional>
#include <string>
#include <vector>

namespace kd {

// The data source of a list in titled sections. Without `sections` it is the flat source. With
// them, `items` holds one array of rows per title, in the same order. Bordered cells
// (KDTableViewBorderCell) learn their place in their section: 1 the only row, 2 the first,
// 3 the last, 4 one in the middle.
class KDSectionedDataSource : public KDTableViewDataSource {
    BASE_CLASS(KDSectionedDataSource)
public:
    static std::shared_ptr<KDSectionedDataSource> create(base::Array items, std::vector<std::string> sections);
    // Titles are the texts of the list; every other object joins the section of the title before
    // it. Objects before the first title belong to no section and are dropped.
    static std::shared_ptr<KDSectionedDataSource> dataSourceWithObjects(base::Array const& objects);

    // Keeps neither the array nor any section: the source starts empty.
    void initWithItems(base::Array items) override;
    void initWithItems(base::Array items, std::vector<std::string> sections);

    std::optional<std::vector<std::string>> const& sections() const { return m_sections; }
    void setSections(std::optional<std::vector<std::string>> sections) { m_sections = std::move(sections); }

    std::shared_ptr<ui::TableCell> tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    int numberOfSectionsInTableView(ui::TableView& table) override;
    int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView& table, int section) override;
    base::Value tableViewObjectForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    std::optional<ui::IndexPath> tableViewIndexPathForObject(ui::TableView& table, base::Value const& object) override;

    bool removeItemAtIndexPath(ui::IndexPath path);
    // With titles, removes the row from its section and, when asked and the section is left
    // empty, the section too (answering YES only then). Without titles, removes the item of
    // section 0. A path that names no row changes nothing.
    bool removeItemAtIndexPath(ui::IndexPath path, bool andSectionIfEmpty);

private:
    bool hasTitles() const { return m_sections && !m_sections->empty(); }
    // The row array of a section, when the section is one.
    base::Array* rowsOfSection(int section);

    std::optional<std::vector<std::string>> m_sections;
};

} // namespace kd
