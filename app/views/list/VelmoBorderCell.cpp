#include "app/views/list/VelmoBorderCell.h"

#include "app/views/list/VelmoBorderCellBackgroundView.h"
#include "app/views/list/VelmoBorderItem.h"
#include "framework/KDUI/UIColorHex.h"

namespace app {

void VelmoBorderCell::initWithStyle(ui::TableCellStyle, std::optional<std::string> reuseIdentifier)
{
    // NOTE: the value-1 style asked for here is overridden by the bordered cell, which makes every
    // row in the subtitle style; the rows of this app lay out their own labels either way.
    KDTableViewBorderCell::initWithStyle(ui::TableCellStyle::Value1, std::move(reuseIdentifier));
    initView();
}

void VelmoBorderCell::initWithCoder(std::optional<std::string> reuseIdentifier)
{
    KDTableViewBorderCell::initWithCoder(std::move(reuseIdentifier));
    initView();
}

void VelmoBorderCell::initView()
{
    auto selected = ui::View::create();
    selected->setBackgroundColor(kd::colorWithHex(0xF9F9F9));
    setSelectedBackgroundView(selected);
    setBackgroundView(VelmoBorderCellBackgroundView::create());
}

std::shared_ptr<VelmoBorderCellBackgroundView> VelmoBorderCell::borderBackgroundView() const
{
    return std::dynamic_pointer_cast<VelmoBorderCellBackgroundView>(backgroundView());
}

void VelmoBorderCell::setObject(base::Value const& object)
{
    if (!(object == this->object()))
        KDTableViewBorderCell::setObject(object);
    auto item = std::dynamic_pointer_cast<VelmoBorderItem>(this->object().isObject() ? this->object().object() : nullptr);
    if (!item)
        return;
    auto background = borderBackgroundView();
    if (auto colour = item->backgroundColor(); colour && background)
        background->setBgRGBAColor(*colour);
    if (item->canSelect())
        return;
    setSelectionStyle(ui::TableCellSelectionStyle::None);
    setAccessoryView(nullptr);
}

} // namespace app
