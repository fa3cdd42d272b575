/*
 * Gives the base cell its nib set-up in the default style and an object that is always nil, and
 * drops the row object before the platform's own reuse step.
 */
#include "framework/KDUI/KDTableViewBaseCell.h"

#include "platform/base/Value.h"

namespace kd {

void KDTableViewBaseCell::initWithCoder(std::optional<std::string> reuseIdentifier)
{
    ui::TableCell::initWithStyle(ui::TableCellStyle::Default, std::move(reuseIdentifier));
}

base::Value KDTableViewBaseCell::object() const
{
    return {};
}

void KDTableViewBaseCell::prepareForReuse()
{
    setObject({});
    ui::TableCell::prepareForReuse();
}

} // namespace kd
