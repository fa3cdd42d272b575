#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <optional>
#include <string>

namespace kd {

// Describes a supplementary view of a grid section (its header or its footer) by its kind.
struct KDCollectionSupplementaryViewItem : base::Object {
    BASE_CLASS(KDCollectionSupplementaryViewItem)
public:
    std::optional<std::string> viewKind;
};
BASE_PROPERTIES(KDCollectionSupplementaryViewItem, base::Object, viewKind);

// The item of a grid cell; grid items derive from it.
struct KDCollectionViewCellItem : base::Object {
    BASE_CLASS(KDCollectionViewCellItem)
};

} // namespace kd
