/*
 * Makes every bordered cell, whether built in code or from a nib, carry a fresh
 * KDUICellBackgroundView as its background. Position changes reach that view only while it is
 * still the background.
 */
#include "framework/KDUI/KDTableViewBorderCell.h"

#include "framework/KDUI/KDUICellBackgroundView.h"

namespace kd {

void KDTableViewBorderCell::initWithStyle(ui::TableCellStyle, std::optional<std::string> reuseIdentifier)
{
    // The requested style is ignored, so the cell is always laid out in the subtitle style.
    KDTableViewCell::initWithStyle(ui::TableCellStyle::Subtitle, std::move(reuseIdentifier));
    addCellBackground();
}

void KDTableViewBorderCell::initWithCoder(std::optional<std::string> reuseIdentifier)
{
    KDTableViewCell::initWithCoder(std::move(reuseIdentifier));
    addCellBackground();
}

void KDTableViewBorderCell::addCellBackground()
{
    setBackgroundView(KDUICellBackgroundView::create());
}

std::shared_ptr<KDUICellBackgroundView> KDTableViewBorderCell::cellBackgroundView() const
{
    return std::dynamic_pointer_cast<KDUICellBackgroundView>(backgroundView());
}

void KDTableViewBorderCell::setPosition(int position)
{
    // If the background view has been replaced by a view of another type, the cast fails and the
    // position is dropped.
    if (auto background = cellBackgroundView())
        background->setPosition(position);
}

} // namespace kd
