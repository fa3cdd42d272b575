#pragma once

#include "framework/KDUI/KDTableViewBaseCell.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace kd {

// A table cell class as the data sources answer it for a row object: its name, its class
// operations and a way to make one in code. Each class has one descriptor, made on first use by
// cellClass<T>(); the operations are T's static members, so a class that doesn't hide one
// answers its parent's. Classes that don't derive from KDTableViewBaseCell have no nib or
// identifier and the platform's row height.
struct KDCellClass {
    std::string name;
    bool isBaseCell = false;
    std::optional<std::string> (*kdIdentifier)() = nullptr;
    std::optional<std::string> (*nibName)() = nullptr;
    double (*rowHeightForObject)(ui::TableView&, base::Value const&) = nullptr;
    std::shared_ptr<ui::TableCell> (*make)(ui::TableCellStyle, std::optional<std::string>) = nullptr;

    // kdIdentifier, else the class name.
    std::string reuseIdentifier() const
    {
        auto identifier = kdIdentifier();
        return identifier ? *identifier : name;
    }
    double tableViewRowHeightForObject(ui::TableView& table, base::Value const& object) const
    {
        return rowHeightForObject(table, object);
    }
};

template<typename T>
KDCellClass const& cellClass()
{
    static_assert(std::is_base_of_v<ui::TableCell, T>);
    static KDCellClass const descriptor = [] {
        KDCellClass c;
        c.name = T::staticClassName();
        c.make = [](ui::TableCellStyle style, std::optional<std::string> identifier) -> std::shared_ptr<ui::TableCell> {
            return ui::TableCell::make<T>(style, std::move(identifier));
        };
        if constexpr (std::is_base_of_v<KDTableViewBaseCell, T>) {
            c.isBaseCell = true;
            c.kdIdentifier = &T::kdIdentifier;
            c.nibName = &T::nibName;
            c.rowHeightForObject = &T::tableViewRowHeightForObject;
        } else {
            c.kdIdentifier = [] { return std::optional<std::string>(); };
            c.nibName = [] { return std::optional<std::string>(); };
            c.rowHeightForObject = [](ui::TableView&, base::Value const&) { return 44.0; };
        }
        return c;
    }();
    return descriptor;
}

} // namespace kd
