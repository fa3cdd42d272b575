/*
 * Holds one array of row objects and answers the platform's table questions from it. For each row,
 * cellWithObjectForRow looks up the object, asks tableViewCellClassForObject for its cell class
 * and takes that class's reuse identifier. It then dequeues a cell with that identifier, or builds
 * one in makeCell from a nib or in code. Only toolkit cells receive the object.
 * tableViewCellForRowAtIndexPath then runs the will-appear hook, which does nothing here and is
 * left for subclasses.
 */
#include "framework/KDUI/KDTableViewDataSource.h"

#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDTableFlushViewBorderCell.h"
#include "framework/KDUI/KDTableViewBorderCell.h"
#include "framework/KDUI/KDTableViewCell.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/base/Value.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TableView.h"

namespace kd {

void KDTableViewDataSource::initWithItems(base::Array items)
{
    m_items = std::move(items);
}

base::Value KDTableViewDataSource::tableViewObjectForRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    // The section is ignored, and a negative or too large row gives nil. For example, row 3 of 3
    // items gives nil.
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= m_items.size())
        return {};
    return m_items[path.row];
}

KDCellClass const& KDTableViewDataSource::tableViewCellClassForObject(ui::TableView&, base::Value const& object)
{
    auto view = object.objectAs<ui::View>();
    // The bordered-cell test must come before the plain view test, because a bordered cell is also
    // a view and would otherwise get the flush cell class.
    if (std::dynamic_pointer_cast<KDTableViewBorderCell>(view))
        return cellClass<KDTableFlushViewBorderCell>();
    if (view)
        return cellClass<KDTableFlushViewCell>();
    return cellClass<KDTableViewCell>();
}

std::optional<ui::IndexPath> KDTableViewDataSource::tableViewIndexPathForObject(ui::TableView&, base::Value const&)
{
    return std::nullopt;
}

void KDTableViewDataSource::tableViewCellWillAppearAtIndexPath(ui::TableView&, ui::TableCell&, ui::IndexPath)
{
}

int KDTableViewDataSource::tableViewNumberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(m_items.size());
}

std::shared_ptr<ui::TableCell> KDTableViewDataSource::tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    auto cell = cellWithObjectForRow(table, path);
    tableViewCellWillAppearAtIndexPath(table, *cell, path);
    return cell;
}

std::shared_ptr<ui::TableCell> KDTableViewDataSource::cellWithObjectForRow(ui::TableView& table, ui::IndexPath path)
{
    auto object = tableViewObjectForRowAtIndexPath(table, path);
    auto const& cellClass = tableViewCellClassForObject(table, object);
    auto identifier = cellClass.reuseIdentifier();
    // A cell is reused by identifier first; a new one is made only when the table has none to give
    // back.
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = makeCell(cellClass, identifier);
    // Platform cells that are not toolkit cells come back without an object.
    if (auto baseCell = std::dynamic_pointer_cast<KDTableViewBaseCell>(cell))
        baseCell->setObject(object);
    return cell;
}

std::shared_ptr<ui::TableCell> KDTableViewDataSource::makeCell(KDCellClass const& cellClass, std::string const& identifier) const
{
    std::optional<std::string> nibName;
    // Only toolkit cell classes are asked for a nib name.
    if (cellClass.isBaseCell)
        nibName = cellClass.nibName();
    // With the class-name option on and no class nib, the reuse identifier is used as the nib
    // name; for example, identifier "RowCell" loads nib "RowCell".
    if (!nibName && m_loadNibWithClassName)
        nibName = identifier;
    auto& nibs = ui::NibRegistry::shared();
    // A named nib that is not registered skips straight to a cell made in code, without logging.
    if (nibName && nibs.exists(*nibName)) {
        auto objects = nibs.load(*nibName);
        if (!objects.empty()) {
            if (auto cell = std::dynamic_pointer_cast<ui::TableCell>(objects.front()))
                return cell;
        }
        // The table needs a cell for every row: a nib without one gives way to a cell made in code.
        base::logLine("KDTableViewDataSource: nib " + *nibName + " holds no cell first");
    }
    return cellClass.make(ui::TableCellStyle::Default, identifier);
}

std::vector<std::string> KDTableViewDataSource::sectionIndexTitlesForTableView(ui::TableView&)
{
    return {};
}

int KDTableViewDataSource::tableViewSectionForSectionIndexTitleAtIndex(ui::TableView& table, std::string const& title, int index)
{
    // Index 0 with a table header view scrolls the header into view and answers -1, which the
    // table treats as no section to jump to.
    if (auto header = table.tableHeaderView(); header && index == 0) {
        table.scrollRectToVisible(header->bounds(), /*animated=*/false);
        return -1;
    }
    int sections = table.numberOfSections();
    if (auto source = table.dataSource(); source && !title.empty()) {
        // The title's first UTF-16 unit is compared against the header titles of the table's own
        // data source.
        auto first = base::utf16Substring(title, 0, 1);
        for (int section = 0; section < sections; ++section) {
            auto header = source->tableViewTitleForHeaderInSection(table, section);
            if (header && base::hasPrefix(*header, first))
                return section;
        }
    }
    // Failing a match, the index is clamped to the last section. For example, index 5 with 3
    // sections gives 2, and with 0 sections any index gives -1.
    return index < sections ? index : sections - 1;
}

} // namespace kd
