/*
 * Sets up the app's table cell base: a forced value-1 style, a selection colour and a bottom
 * hairline layer placed at each layout.
 */
#include "app/views/list/VelmoBaseCell.h"

#include "app/core/VelmoFunctions.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Transaction.h"

namespace app {

void VelmoBaseCell::initWithStyle(ui::TableCellStyle, std::optional<std::string> reuseIdentifier)
{
    // The style passed in is ignored.
    KDTableViewCell::initWithStyle(ui::TableCellStyle::Value1, std::move(reuseIdentifier));
    initView();
}

void VelmoBaseCell::initWithCoder(std::optional<std::string> reuseIdentifier)
{
    KDTableViewCell::initWithCoder(std::move(reuseIdentifier));
    initView();
}

void VelmoBaseCell::initView()
{
    auto selected = ui::View::create();
    selected->setBackgroundColor(kd::colorWithHex(lineColor));
    setSelectedBackgroundView(selected);
    auto line = ui::Layer::create();
    line->setBackgroundColor(kd::colorWithHex(lineColor));
    contentView()->layer()->addSublayer(line);
    // The content view's layer owns the line, so if a subclass removes it, the weak field empties
    // and layoutSubviews skips it.
    m_lineLayer = line;
}

void VelmoBaseCell::setObject(base::Value const& object)
{
    // Re-setting the same object does not reach the superclass.
    if (object == this->object())
        return;
    KDTableViewCell::setObject(object);
}

void VelmoBaseCell::layoutSubviews()
{
    KDTableViewCell::layoutSubviews();
    auto line = lineLayer();
    if (!line)
        return;
    double h = hairlineWidth();
    auto size = bounds().size;
    // With actions disabled the frame change is not animated. On a 44-point cell with a 0.5
    // hairline, the line sits at y 43.5.
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    line->setFrame({ 0, size.height - h, size.width, h });
    ui::Transaction::commit();
}

} // namespace app
