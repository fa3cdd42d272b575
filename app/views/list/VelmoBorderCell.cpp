#include "app/views/list/VelmoBorderCell.h"

#include "app/views/list/VelmoBorderCellBackgroundView.h"
#include "app/views/list/VelmoBorderItem.h"
#include "framework/KDUI/UIColorHex.h"

namespace app {

void VelmoBorderCell::initWithStyle(ui::TableCellStyle, std::optional<std::string> reuseIdentifier)
{
    // The value-1 style is kept below the bordered cell's own choice of style.
    KDTableViewCell::initWithStyle(ui::TableCellStyle::Value1, std::move(reuseIdentifier));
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
