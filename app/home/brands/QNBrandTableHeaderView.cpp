/*
 * Builds a brand header with a fixed layout of logo, name and discount views, then fills them from
 * a QNBrandItem. The view keeps its subviews only weakly, so they live as long as they stay its
 * subviews. Each setItem call restyles the labels and sets the bundled default logo again before
 * loading the brand's icon URL.
 */
#include "app/home/brands/QNBrandTableHeaderView.h"

#include "app/home/areas/QNBrandItem.h"
#include "app/records/catalogue/QNBrandVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/Format.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace app {

namespace {

constexpr char const* logoDefaultImage = "bundle://common_brand_default@2x.png";

} // namespace

void QNBrandTableHeaderView::initWithFrame(ui::Rect frame)
{
    ui::View::initWithFrame(frame);
    auto icon = kd::KDImageView::create({ 10, 10, 80, 40 });
    auto title = ui::Label::create({ 100, 10, 210, 20 });
    auto discount = ui::Label::create({ 100, 32, 210, 18 });
    addSubview(icon);
    addSubview(title);
    addSubview(discount);
    // Stored only after addSubview, because the members are weak and the view hierarchy owns the
    // subviews.
    m_iconImageView = icon;
    m_titleLabel = title;
    m_discountLabel = discount;
}

void QNBrandTableHeaderView::setStyle()
{
    if (auto title = titleLabel()) {
        title->setFont(ui::Font::systemFont(14));
        title->setTextColor(kd::colorWithHex(titleHex));
    }
    if (auto discount = discountLabel()) {
        discount->setFont(ui::Font::boldSystemFont(12));
        discount->setTextColor(kd::colorWithHex(discountHex));
    }
    setBackgroundColor(ui::Color::whiteColor());
}

void QNBrandTableHeaderView::setItem(std::shared_ptr<QNBrandItem> const& item)
{
    setStyle();
    // A null item or brand leaves an empty title and no logo URL, and fills the discount format
    // with an empty value.
    auto const& brand = item ? item->brandVo : nullptr;
    if (auto icon = iconImageView()) {
        // The default shows until the URL's image arrives, or stays if the brand has no icon.
        icon->setDefaultImage(kd::KDURLCache::sharedCache()->imageForURL(logoDefaultImage));
        icon->setUrlPath(brand ? brand->iconImageURL : std::nullopt);
    }
    if (auto title = titleLabel())
        title->setText(brand && brand->title ? *brand->title : "");
    if (auto discount = discountLabel())
        discount->setText(base::format("%@折起", brand ? kd::optionalValue(brand->discountLeft) : base::Value {}));
}

} // namespace app
