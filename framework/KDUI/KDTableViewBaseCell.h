#pragma once

#include "platform/base/Forward.h"
#include "platform/ui/TableCell.h"

#include <optional>
#include <string>

namespace ui {
class TableView;
}

namespace kd {

// The base of the toolkit's table cells: a cell that shows one row object, given by the data
// sources with setObject() and dropped when the table takes the cell back for reuse. This base
// keeps no object: object() answers nil and setObject() does nothing (KDTableViewCell keeps it).
// The class operations are static members that subclasses hide with their own: the row height
// for an object, the nib the cell comes from and the reuse identifier (none: the class name).
// Cells are made in code with make<T>(style, identifier), or by a nib builder that constructs
// one and calls initWithCoder. Owned by the table; main thread only.
class KDTableViewBaseCell : public ui::TableCell {
    BASE_CLASS(KDTableViewBaseCell)
public:
    static double tableViewRowHeightForObject(ui::TableView&, base::Value const&) { return 44; }
    static std::optional<std::string> nibName() { return std::nullopt; }
    static std::optional<std::string> kdIdentifier() { return std::nullopt; }

    // The nib path: the platform's plain set-up in the default style, without initWithStyle.
    virtual void initWithCoder(std::optional<std::string> reuseIdentifier);

    virtual base::Value object() const;
    virtual void setObject(base::Value const&) { }
    // Drops the row object, then the platform's reuse.
    void prepareForReuse() override;
};

} // namespace kd
