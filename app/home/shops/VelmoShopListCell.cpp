/*
 * Draws a shop row in a swipe-menu cell. initWithStyle builds the picture, badge, three labels and
 * a star view inside the scroll content view, and setObject fills them from the row's
 * VelmoShopListItem. resetMenuButton sets the favourite image on the first menu button. A cell
 * whose content view is missing gets no subviews, so the accessors return null and each use is
 * checked. prepareForReuse clears pictures and texts; visibility is set again by the next
 * setObject.
 */
#include "app/home/shops/VelmoShopListCell.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/home/shops/VelmoShopListItem.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/views/Picture.h"
#include "app/views/controls/VelmoRatingView.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace app {

namespace {

std::shared_ptr<VelmoShopVo> shopOf(base::Value const& item)
{
    // An item that is not a VelmoShopListItem, or one without a shop, gives null, and the caller
    // then draws nothing.
    auto row = item.isObject() ? item.objectAs<VelmoShopListItem>() : nullptr;
    return row ? row->shopVo : nullptr;
}

std::shared_ptr<ui::Label> addLabel(ui::View& parent, ui::Rect frame, double fontSize, std::uint32_t rgb)
{
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(ui::Color::hex(rgb));
    label->setBackgroundColor(ui::Color::clear());
    parent.addSubview(label);
    return label;
}

bool isFavoriteShop(base::Value const& shopId)
{
    auto const& ids = VelmoDataModelSingleton::sharedInstance()->favorites().favoriteShopIds;
    // A missing id list, or a nil or null shop id, counts as not a favourite. Ids are matched by
    // value equality.
    if (!ids.isArray() || shopId.isNilOrNull())
        return false;
    for (auto const& id : ids.array()) {
        if (id == shopId)
            return true;
    }
    return false;
}

} // namespace

void VelmoShopListCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    setFrame({ 0, 0, 320, rowHeight });
    VelmoMenuCell::initWithStyle(style, std::move(reuseIdentifier));
    auto content = scrollViewContentView();
    if (!content)
        return;
    auto image = kd::KDImageView::create({ 10, 9, 70, 70 });
    content->addSubview(image);
    m_shopImageView = image;
    // At x 55 and 15 wide, the badge sits in the picture's top-right corner (55 + 15 = 70).
    auto badge = kd::KDImageView::create({ 55, 0, 15, 15 });
    badge->setHidden(true);
    image->addSubview(badge);
    m_tianMaoImageView = badge;

    m_shopTitleLabel = addLabel(*content, { 90, 10, 220, 20 }, 15, 0x333333);
    m_countLabel = addLabel(*content, { 90, 34, 220, 18 }, 12, 0x999999);
    m_rateLabel = addLabel(*content, { 90, 58, 120, 18 }, 12, 0x999999);
    auto stars = VelmoRatingView::create({ 215, 61, 65, 12 });
    if (auto background = stars->backgroundImageView())
        background->setImage(picture(starsBackgroundUrl));
    content->addSubview(stars);
    m_rateView = stars;
}

void VelmoShopListCell::setObject(base::Value const& object)
{
    VelmoMenuCell::setObject(object);
    auto shop = shopOf(item());
    if (!shop)
        return;
    auto stars = rateView();
    if (stars)
        stars->setBackgroundColor(ui::Color::clear());

    if (auto image = shopImageView()) {
        image->setDefaultImage(picture(defaultPictureUrl));
        // An absent or empty picUrl loads the default picture's own URL, so the default shows
        // either way.
        image->setUrlPath(shop->picUrl && !shop->picUrl->empty() ? *shop->picUrl : std::string(defaultPictureUrl));
    }
    if (auto title = shopTitleLabel())
        title->setText(shop->name.value_or(""));
    if (auto count = countLabel()) {
        // A shop with no items, or a negative count, hides the label. Its old text stays but is
        // not seen.
        count->setHidden(shop->itemsCount < 1);
        if (shop->itemsCount >= 1)
            count->setText(base::format("宝贝数量：%d", shop->itemsCount));
    }
    if (auto rate = rateLabel()) {
        // A shop the server sent without a rate shows none, as one with an empty rate.
        bool const hasRate = shop->rate && !shop->rate->empty();
        rate->setHidden(!hasRate);
        if (hasRate)
            rate->setText(base::format("好评率：%s", shop->rate->c_str()));
    }
    if (auto badge = tianMaoImageView())
        badge->setHidden(true);
    if (stars) {
        if (auto foreground = stars->foregroundImageView())
            foreground->setImage(picture(starsForegroundUrl));
        // The star rating is shopCreditOffset divided by 5, passed as a float.
        stars->setRating(static_cast<float>(shop->shopCreditOffset / 5));
    }
}

void VelmoShopListCell::resetMenuButton()
{
    auto shop = shopOf(item());
    auto button = menuButton1();
    // Nothing changes without a shop, or when the cell has no first menu button.
    if (!shop || !button)
        return;
    button->setBackgroundColor(ui::Color::clear());
    button->setImage(picture(isFavoriteShop(shop->shopId) ? favoriteImage : notFavoriteImage), ui::ControlState::Normal);
}

void VelmoShopListCell::prepareForReuse()
{
    VelmoMenuCell::prepareForReuse();
    if (auto image = shopImageView())
        image->setImage(nullptr);
    if (auto badge = tianMaoImageView())
        badge->setImage(nullptr);
    // Texts are emptied but not hidden; setObject decides visibility again.
    for (auto const& label : { shopTitleLabel(), countLabel(), rateLabel() }) {
        if (label)
            label->setText("");
    }
}

} // namespace app
