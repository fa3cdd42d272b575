/*
 * Answers a grid's questions from an item array, either flat or split into one row array per
 * section. A cell request looks up the item's object, asks for its cell class, dequeues by that
 * class's identifier or makes a cell in code, then hands the object to the cell.
 */
#include "framework/KDUI/KDCollectionViewDataSource.h"

namespace kd {

base::Value KDCollectionViewDataSource::collectionViewObjectForRowAtIndexPath(ui::CollectionView&, ui::IndexPath path)
{
    base::Array const* rows = &m_items;
    // With sections, a section index outside the items array falls back to the flat list instead
    // of failing.
    if (!m_sections.empty() && path.section >= 0 && path.section < static_cast<int>(m_items.size()))
        rows = &m_items[path.section].array();
    if (path.item() < 0 || path.item() >= static_cast<int>(rows->size()))
        return {};
    return (*rows)[path.item()];
}

KDCollectionCellClass const& KDCollectionViewDataSource::collectionViewCellClassForObject(ui::CollectionView&, base::Value const&)
{
    return collectionCellClass<KDCollectionViewCell>();
}

int KDCollectionViewDataSource::numberOfSectionsInCollectionView(ui::CollectionView&)
{
    // Never fewer than one, so an empty sections array shows all items as a single section.
    return std::max(1, static_cast<int>(m_sections.size()));
}

int KDCollectionViewDataSource::collectionViewNumberOfItemsInSection(ui::CollectionView&, int section)
{
    if (m_sections.empty())
        return static_cast<int>(m_items.size());
    if (section < 0 || section >= static_cast<int>(m_items.size()))
        return 0;
    return static_cast<int>(m_items[section].array().size());
}

std::shared_ptr<ui::CollectionViewCell> KDCollectionViewDataSource::collectionViewCellForItemAtIndexPath(ui::CollectionView& collection, ui::IndexPath path)
{
    auto object = collectionViewObjectForRowAtIndexPath(collection, path);
    auto const& cellClass = collectionViewCellClassForObject(collection, object);
    std::shared_ptr<ui::CollectionViewCell> cell;
    if (auto identifier = cellClass.kdIdentifier())
        cell = collection.dequeueReusableCellWithReuseIdentifier(*identifier, path);
    // Reached both on a dequeue miss and for a class that answers no identifier.
    if (!cell)
        cell = cellClass.make();
    if (auto kdCell = std::dynamic_pointer_cast<KDCollectionViewCell>(cell))
        kdCell->setObject(object);
    return cell;
}

} // namespace kd
