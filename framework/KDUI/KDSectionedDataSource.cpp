/*
 * Serves table rows from items that are either a flat list or, when section titles are set, one
 * array of rows per section. dataSourceWithObjects turns a mixed list into the sectioned shape,
 * and each text value opens a new section. The row-count, object, index-path and removal methods
 * check m_sections to choose between the per-section arrays and the flat list handled by
 * KDTableViewDataSource. Bordered cells are given their position within their group.
 */
#include "framework/KDUI/KDSectionedDataSource.h"

#include "framework/KDUI/KDTableViewBorderCell.h"
#include "framework/KDUI/KDUICellBackgroundView.h"
#include "platform/base/Value.h"

#include <algorithm>

namespace kd {

namespace {

// For 3 rows, row 0 is first, row 1 middle and row 2 last. With 0 or 1 rows every row is single.
int position(int row, int rowCount)
{
    if (rowCount < 2)
        return KDUICellBackgroundView::single;
    if (row == 0)
        return KDUICellBackgroundView::first;
    if (row == rowCount - 1)
        return KDUICellBackgroundView::last;
    return KDUICellBackgroundView::middle;
}

} // namespace

std::shared_ptr<KDSectionedDataSource> KDSectionedDataSource::create(base::Array items, std::vector<std::string> sections)
{
    auto source = std::make_shared<KDSectionedDataSource>();
    source->initWithItems(std::move(items), std::move(sections));
    return source;
}

std::shared_ptr<KDSectionedDataSource> KDSectionedDataSource::dataSourceWithObjects(base::Array const& objects)
{
    base::Array items;
    std::vector<std::string> sections;
    // For example, "A", x, y, "B", z gives sections A and B with rows [x, y] and [z]. Objects
    // before the first text value belong to no section and are dropped.
    for (auto const& object : objects) {
        if (object.isText()) {
            sections.push_back(object.text());
            items.push_back(base::Value::emptyArray());
            continue;
        }
        if (!items.empty())
            items.back().mutableArray().push_back(object);
    }
    return create(std::move(items), std::move(sections));
}

void KDSectionedDataSource::initWithItems(base::Array)
{
}

void KDSectionedDataSource::initWithItems(base::Array items, std::vector<std::string> sections)
{
    KDTableViewDataSource::initWithItems(std::move(items));
    m_sections = std::move(sections);
}

// Returns a pointer into the items so callers can edit a section's rows in place. A section out of
// range, or one that is not an array, gives null.
base::Array* KDSectionedDataSource::rowsOfSection(int section)
{
    if (section < 0 || static_cast<std::size_t>(section) >= items().size() || !items()[section].isArray())
        return nullptr;
    return &items()[section].mutableArray();
}

std::shared_ptr<ui::TableCell> KDSectionedDataSource::tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    auto cell = cellWithObjectForRow(table, path);
    if (auto bordered = std::dynamic_pointer_cast<KDTableViewBorderCell>(cell)) {
        // With sections, the position counts that section's rows. Without them it counts every
        // item.
        int rowCount = m_sections ? tableViewNumberOfRowsInSection(table, path.section) : static_cast<int>(items().size());
        bordered->setPosition(position(path.row, rowCount));
    }
    // The hook runs for every cell, bordered or not, before the cell is returned.
    tableViewCellWillAppearAtIndexPath(table, *cell, path);
    return cell;
}

int KDSectionedDataSource::numberOfSectionsInTableView(ui::TableView&)
{
    return m_sections ? static_cast<int>(m_sections->size()) : 1;
}

int KDSectionedDataSource::tableViewNumberOfRowsInSection(ui::TableView& table, int section)
{
    if (!m_sections)
        return KDTableViewDataSource::tableViewNumberOfRowsInSection(table, section);
    auto rows = rowsOfSection(section);
    return rows ? static_cast<int>(rows->size()) : 0;
}

std::optional<std::string> KDSectionedDataSource::tableViewTitleForHeaderInSection(ui::TableView&, int section)
{
    // A section with no title entry gets no title.
    if (!hasTitles() || section < 0 || static_cast<std::size_t>(section) >= m_sections->size())
        return std::nullopt;
    return (*m_sections)[section];
}

base::Value KDSectionedDataSource::tableViewObjectForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    if (!m_sections)
        return KDTableViewDataSource::tableViewObjectForRowAtIndexPath(table, path);
    auto rows = rowsOfSection(path.section);
    // Bad indexes give an empty value instead of reading out of range.
    if (!rows || path.row < 0 || static_cast<std::size_t>(path.row) >= rows->size())
        return {};
    return (*rows)[path.row];
}

std::optional<ui::IndexPath> KDSectionedDataSource::tableViewIndexPathForObject(ui::TableView&, base::Value const& object)
{
    auto& all = items();
    if (!m_sections) {
        // Flat items report section 0 and the first matching row.
        auto found = std::find(all.begin(), all.end(), object);
        if (found == all.end())
            return std::nullopt;
        return ui::IndexPath { 0, static_cast<int>(found - all.begin()) };
    }
    // Sections are searched in order and entries that are not arrays are skipped, so a value
    // present twice gives its earliest index path.
    for (std::size_t section = 0; section < all.size(); ++section) {
        if (!all[section].isArray())
            continue;
        auto const& rows = all[section].array();
        auto found = std::find(rows.begin(), rows.end(), object);
        if (found != rows.end())
            return ui::IndexPath { static_cast<int>(section), static_cast<int>(found - rows.begin()) };
    }
    return std::nullopt;
}

bool KDSectionedDataSource::removeItemAtIndexPath(ui::IndexPath path)
{
    // This form keeps an emptied section and its title.
    return removeItemAtIndexPath(path, /*andSectionIfEmpty=*/false);
}

bool KDSectionedDataSource::removeItemAtIndexPath(ui::IndexPath path, bool andSectionIfEmpty)
{
    // With titles, the row is erased from its section. The section and its title go only when
    // andSectionIfEmpty is set and the section is now empty, and true is returned only then.
    if (hasTitles()) {
        auto rows = rowsOfSection(path.section);
        if (!rows || path.row < 0 || static_cast<std::size_t>(path.row) >= rows->size())
            return false;
        rows->erase(rows->begin() + path.row);
        if (!andSectionIfEmpty || !rows->empty())
            return false;
        // rowsOfSection has already bounded the section against the items, so only the title list
        // needs a check here.
        if (static_cast<std::size_t>(path.section) < m_sections->size())
            m_sections->erase(m_sections->begin() + path.section);
        items().erase(items().begin() + path.section);
        return true;
    }
    auto& all = items();
    // Without titles, only section 0 is accepted and the flat item at path.row is removed. The
    // result is false in both cases.
    if (path.section == 0 && path.row >= 0 && static_cast<std::size_t>(path.row) < all.size())
        all.erase(all.begin() + path.row);
    return false;
}

} // namespace kd
