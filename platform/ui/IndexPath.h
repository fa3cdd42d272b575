#pragma once

#include <compare>
#include <string>

namespace ui {

// A row (or item) of a section in a table or collection view.
struct IndexPath {
    int section = 0;
    int row = 0;

    int item() const { return row; }
    static IndexPath forItem(int item, int section) { return { section, item }; }
    std::string description() const { return std::to_string(section) + "." + std::to_string(row); }

    friend bool operator==(IndexPath, IndexPath) = default;
    friend auto operator<=>(IndexPath, IndexPath) = default;
};

} // namespace ui
