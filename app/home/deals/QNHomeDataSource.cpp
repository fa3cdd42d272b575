/*
 * Gives the home deal rows a cell class that stands for no class at all.
 */
#include "app/home/deals/QNHomeDataSource.h"

#include "framework/KDUI/KDCellClass.h"
#include "platform/ui/TableCell.h"

namespace app {

kd::KDCellClass const& QNHomeDataSource::tableViewCellClassForObject(ui::TableView&, base::Value const&)
{
    // No class: no name, identifier or nib, the platform's row height.
    static kd::KDCellClass const none = [] {
        kd::KDCellClass c;
        c.kdIdentifier = [] { return std::optional<std::string>(); };
        c.nibName = [] { return std::optional<std::string>(); };
        c.rowHeightForObject = [](ui::TableView&, base::Value const&) { return 44.0; };
        c.make = [](ui::TableCellStyle style, std::optional<std::string> identifier) {
            return ui::TableCell::make<ui::TableCell>(style, std::move(identifier));
        };
        return c;
    }();
    return none;
}

} // namespace app
