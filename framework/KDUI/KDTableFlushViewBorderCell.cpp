/*
 * Backs a flush view cell with a KDUICellBackgroundView and forwards the row's position to it.
 */
#include "framework/KDUI/KDTableFlushViewBorderCell.h"

#include "framework/KDUI/KDUICellBackgroundView.h"

namespace kd {

void KDTableFlushViewBorderCell::initWithStyle(ui::TableCellStyle, std::optional<std::string> reuseIdentifier)
{
    KDTableFlushViewCell::initWithStyle(ui::TableCellStyle::Subtitle, std::move(reuseIdentifier));
    setBackgroundView(KDUICellBackgroundView::create());
}

void KDTableFlushViewBorderCell::setPosition(int position)
{
    // A background replaced by any other view ignores the position.
    if (auto background = std::dynamic_pointer_cast<KDUICellBackgroundView>(backgroundView()))
        background->setPosition(position);
}

} // namespace kd
