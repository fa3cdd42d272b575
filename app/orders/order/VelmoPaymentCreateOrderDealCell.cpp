/*
 * Builds and fills the product row. initView makes the picture, the name label and the two style
 * labels once; setObject fills them from the item's product; layoutSubviews stretches the text
 * labels to the row's width. The labels are held weakly and fetched through the header's
 * accessors, so the content view owns them.
 */
#include "app/orders/order/VelmoPaymentCreateOrderDealCell.h"

#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "app/records/orders/VelmoPaymentProductVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/ui/Label.h"

namespace app {

namespace {

constexpr double pictureSize = 73;
constexpr double textX = 93;
constexpr double styleTitleWidth = 42;

// An absent text becomes empty, so a product without a name or a variant shows nothing there.
std::string textOf(std::optional<std::string> const& text)
{
    return text.value_or(std::string {});
}

} // namespace

void VelmoPaymentCreateOrderDealCell::initView()
{
    VelmoPaymentCreateOrderBaseCell::initView();
    auto picture = kd::KDImageView::create({ cardInset, cardInset, pictureSize, pictureSize });
    picture->setDefaultImage(kd::KDURLCache::sharedCache()->imageForURL(defaultPicture));
    contentView()->addSubview(picture);
    m_pictureView = picture;
    auto title = addLabel({ textX, cardInset, 217, 36 }, 14);
    title->setNumberOfLines(2);
    m_titleLabel = title;
    auto style = addLabel({ textX, 60, styleTitleWidth, 16 }, 13);
    style->setText(styleTitle);
    m_styleLabel = style;
    m_styleValueLabel = addLabel({ textX + styleTitleWidth, 60, 175, 16 }, 13);
}

void VelmoPaymentCreateOrderDealCell::setObject(base::Value const& object)
{
    VelmoPaymentCreateOrderBaseCell::setObject(object);
    auto item = object.objectAs<VelmoPaymentCreateOrderDealItem>();
    auto product = item ? item->productVo : nullptr;
    // Without a deal item or a product, every view keeps what it already shows.
    if (!product)
        return;
    pictureView()->setUrlPath(product->imageUrl);
    titleLabel()->setText(textOf(product->title));
    auto const first = textOf(product->sku1);
    auto const second = textOf(product->sku2);
    if (first.empty() && second.empty())
        return;
    styleLabel()->setText(styleTitle);
    // With only the second variant it shows alone; otherwise both are joined by a blank, e.g. sku1
    // "Red" and sku2 "L" give "Red L".
    styleValueLabel()->setText(first.empty() ? second : first + " " + second);
}

void VelmoPaymentCreateOrderDealCell::layoutSubviews()
{
    VelmoPaymentCreateOrderBaseCell::layoutSubviews();
    // The text column runs from x 93 to cardInset short of the right edge; the title keeps its
    // height, and the style value starts after the 42-point style title.
    double const width = bounds().width() - textX - cardInset;
    auto title = titleLabel();
    title->setFrame({ textX, cardInset, width, title->frame().height() });
    styleValueLabel()->setFrame({ textX + styleTitleWidth, 60, width - styleTitleWidth, 16 });
}

} // namespace app
