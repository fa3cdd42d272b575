/*
 * Lays out and fills the one-network binding row: an icon, the network name, and the binding state
 * shown right-aligned. The views are made once when the cell is created and refilled from a
 * VelmoShareBindItem each time the cell is bound.
 */
#include "app/share/bind/VelmoShareBindCell.h"

#include "app/share/bind/VelmoShareBindItem.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/ui/Label.h"

namespace app {

void VelmoShareBindCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    VelmoBorderCell::initWithStyle(style, std::move(reuseIdentifier));
    auto& content = *contentView();
    // The icon is 26 high at y 9, which centres it in the 44-high row: 9 + 26 + 9 = 44.
    auto icon = kd::KDImageView::create({ 15, 9, 26, 26 });
    content.addSubview(icon);
    m_leftImageView = icon;
    auto name = ui::Label::create({ 50, 12, 120, 20 });
    content.addSubview(name);
    m_leftLabel = name;
    // The state label takes x 170 to 280, just right of the 120-wide name label.
    auto state = ui::Label::create({ 170, 12, 110, 20 });
    state->setTextAlignment(ui::TextAlignment::Right);
    content.addSubview(state);
    m_bindLabel = state;
}

void VelmoShareBindCell::setObject(base::Value const& object)
{
    VelmoBorderCell::setObject(object);
    auto item = object.objectAs<VelmoShareBindItem>();
    // Any object that is not a one-network item keeps whatever the previous binding left in the
    // labels.
    if (!item)
        return;
    for (auto const& label : { leftLabel(), bindLabel() }) {
        label->setTextColor(ui::Color::hex(0x333333));
        label->setFont(ui::Font::systemFont(15));
    }
    auto icon = leftImageView();
    icon->setBackgroundColor(ui::Color::clear());
    // An item with no image URL, name or state shows an empty image URL or empty text instead.
    icon->setDefaultImage(kd::cachedImageForURL(item->imageUrl.value_or("")));
    leftLabel()->setText(item->leftText.value_or(""));
    bindLabel()->setText(item->rightText.value_or(""));
    setAccessoryType(ui::TableCellAccessory::DisclosureIndicator);
    setSelectionStyle(ui::TableCellSelectionStyle::Blue);
}

} // namespace app
