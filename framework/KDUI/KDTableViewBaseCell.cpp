#include "framework/KDUI/KDTableViewBaseCell.h"

namespace kd {

void KDTableViewBaseCell::initWithCoder(std::optional<std::string> reuseIdentifier)
{
    ui::TableCell::initWithStyle(ui::TableCellStyle::Default, std::move(reuseIdentifier));
}

void KDTableViewBaseCell::prepareForReuse()
{
    setObject({});
    ui::TableCell::prepareForReuse();
}

} // namespace kd
