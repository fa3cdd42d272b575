#pragma once

#include "framework/KDUI/KDCollectionViewCell.h"
#include "platform/base/Value.h"
#include "platform/ui/CollectionView.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace kd {

// A grid cell class as the collection data sources answer it for an item object: its name, its
// reuse identifier and a way to make one in code.
struct KDCollectionCellClass {
    std::string name;
    std::optional<std::string> (*kdIdentifier)() = nullptr;
    std::shared_ptr<ui::CollectionViewCell> (*make)() = nullptr;
};

template<typename T>
KDCollectionCellClass const& collectionCellClass()
{
    static_assert(std::is_base_of_v<KDCollectionViewCell, T>);
    static KDCollectionCellClass const descriptor { T::staticClassName(), &T::kdIdentifier,
        []() -> std::shared_ptr<ui::CollectionViewCell> { return ui::CollectionViewCell::make<T>(ui::Rect {}); } };
    return descriptor;
}

// Feeds a grid from a list of objects: without sections, `items` is the one section's list;
// with sections (any entries in `sections`, only their number counts), `items` holds one row
// array per section. Each object's cell class comes from collectionViewCellClassForObject; the
// class must answer a reuse identifier registered with the grid. A class that answers none
// gets a cell made in code, not taken from the grid. Main thread only.
class KDCollectionViewDataSource : public base::Object
    , public ui::CollectionViewDataSource {
    BASE_CLASS(KDCollectionViewDataSource)
public:
    static std::shared_ptr<KDCollectionViewDataSource> create(base::Array items = {}, base::Array sections = {})
    {
        return makeWith<KDCollectionViewDataSource>(std::move(items), std::move(sections));
    }
    template<typename T>
    static std::shared_ptr<T> makeWith(base::Array items, base::Array sections)
    {
        auto source = std::make_shared<T>();
        source->m_items = std::move(items);
        source->m_sections = std::move(sections);
        return source;
    }

    // The object of the item, or null past the end of its row list.
    base::Value collectionViewObjectForRowAtIndexPath(ui::CollectionView& collection, ui::IndexPath path);
    virtual KDCollectionCellClass const& collectionViewCellClassForObject(ui::CollectionView& collection, base::Value const& object);

    int numberOfSectionsInCollectionView(ui::CollectionView&) override;
    int collectionViewNumberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView& collection, ui::IndexPath path) override;

    base::Array& items() { return m_items; }
    void setItems(base::Array items) { m_items = std::move(items); }
    base::Array& sections() { return m_sections; }
    void setSections(base::Array sections) { m_sections = std::move(sections); }

private:
    base::Array m_items;
    base::Array m_sections;
};

} // namespace kd
