#pragma once

#include "platform/base/Value.h"
#include "platform/ui/CollectionViewCell.h"

#include <optional>
#include <string>

namespace kd {

// The base of the toolkit's grid cells: a cell that keeps its item's object as `item`, given by
// the collection data sources with setObject(). The item stays through reuse until the next
// setObject(). A class used with a grid answers its reuse identifier with a kdIdentifier of its
// own (this one answers none) and is registered with the grid under it. Main thread only.
class KDCollectionViewCell : public ui::CollectionViewCell {
    BASE_CLASS(KDCollectionViewCell)
public:
    static std::optional<std::string> kdIdentifier() { return std::nullopt; }

    base::Value const& item() const { return m_item; }
    void setItem(base::Value item) { m_item = std::move(item); }
    // Stores the object only when it is not the current item.
    virtual void setObject(base::Value const& object);

private:
    base::Value m_item;
};

} // namespace kd
