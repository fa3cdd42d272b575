/*
 * Builds the personal-centre row's three subviews once, in fixed frames, and fills them from a
 * QNPersonalCenterItem each time the table hands the cell an object. The cell keeps only weak
 * references, so the content view owns the subviews.
 */
#include "app/account/centre/QNPersonalCenterCell.h"

#include "app/account/centre/QNPersonalCenterItem.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace app {

void QNPersonalCenterCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    auto& content = *contentView();
    // Frames are fixed points and are not laid out again: the icon sits at x 15, the title runs
    // from x 50 to 210 and the right-hand text from 200 to 290. All three are centred near y 22 of
    // the 44-point row.
    auto image = ui::ImageView::create({ 15, 11, 22, 22 });
    content.addSubview(image);
    m_itemImageView = image;
    auto title = ui::Label::create({ 50, 12, 160, 20 });
    title->setFont(ui::Font::systemFont(15));
    title->setTextColor(kd::colorWithHex(0x333333));
    title->setBackgroundColor(ui::Color::clear());
    content.addSubview(title);
    m_itemTitleLabel = title;
    auto right = ui::Label::create({ 200, 12, 90, 20 });
    right->setFont(ui::Font::systemFont(13));
    right->setTextColor(kd::colorWithHex(0x999999));
    right->setTextAlignment(ui::TextAlignment::Right);
    right->setBackgroundColor(ui::Color::clear());
    content.addSubview(right);
    m_itemRightLabel = right;
}

void QNPersonalCenterCell::setObject(base::Value const& object)
{
    VelmoBaseCell::setObject(object);
    // An object that is not a QNPersonalCenterItem leaves the image and labels as they were after
    // the base class handled it.
    auto item = object.objectAs<QNPersonalCenterItem>();
    if (!item)
        return;
    itemImageView()->setImage(item->itemImage);
    itemTitleLabel()->setText(item->itemTitle);
    itemRightLabel()->setText(item->itemSubText);
}

void QNPersonalCenterCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    // Set on every layout pass, after the base layout, so the white background wins over anything
    // the base layout applied.
    setBackgroundColor(ui::Color::whiteColor());
}

} // namespace app
