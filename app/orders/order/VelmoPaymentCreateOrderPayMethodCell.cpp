/*
 * Builds and fills the pay-method row. initView makes the icon, the two labels and the tick once.
 * setObject puts a VelmoPaymentCreateOrderPayMethodItem's picture URL, title and subtitle into
 * them. layoutSubviews keeps the tick at the right edge whenever the row's width changes. The
 * views are held weakly, so each lives only while the content view holds it.
 */
#include "app/orders/order/VelmoPaymentCreateOrderPayMethodCell.h"

#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace app {

namespace {

constexpr double iconSize = 40;
constexpr double checkSize = 20;
constexpr double payMethodTextX = 60;

} // namespace

void VelmoPaymentCreateOrderPayMethodCell::initView()
{
    VelmoPaymentCreateOrderBaseCell::initView();
    // The row is selectable: the base cell's grey background shows when it is.
    setSelectionStyle(ui::TableCellSelectionStyle::Gray);
    auto icon = kd::KDImageView::create({ cardInset, (rowHeight - iconSize) / 2, iconSize, iconSize });
    contentView()->addSubview(icon);
    m_iconView = icon;
    m_titleLabel = addLabel({ payMethodTextX, 14, 200, 20 }, 15);
    m_subTitleLabel = addLabel({ payMethodTextX, 36, 200, 18 }, 13, subTitleHex);
    // The tick's x is left at 0 because layoutSubviews sets it from the row's width; only its
    // vertical place is known now: (68 − 20) / 2 = 24.
    auto check = ui::ImageView::create({ 0, (rowHeight - checkSize) / 2, checkSize, checkSize });
    check->setImage(kd::KDURLCache::sharedCache()->imageForURL(checkPicture));
    contentView()->addSubview(check);
    m_checkView = check;
}

void VelmoPaymentCreateOrderPayMethodCell::setObject(base::Value const& object)
{
    VelmoPaymentCreateOrderBaseCell::setObject(object);
    auto item = object.objectAs<VelmoPaymentCreateOrderPayMethodItem>();
    // An object of any other kind leaves the icon and labels showing whatever they held before.
    if (!item)
        return;
    iconView()->setUrlPath(item->imageUrl);
    titleLabel()->setText(item->title);
    subTitleLabel()->setText(item->subTitle);
}

void VelmoPaymentCreateOrderPayMethodCell::layoutSubviews()
{
    VelmoPaymentCreateOrderBaseCell::layoutSubviews();
    auto const size = bounds().size;
    // The tick ends cardInset short of the right edge. On a 375-wide row it starts at 375 −
    // cardInset − 20, with its top at (68 − 20) / 2 = 24.
    checkView()->setFrame({ size.width - cardInset - checkSize, (size.height - checkSize) / 2, checkSize, checkSize });
}

} // namespace app
