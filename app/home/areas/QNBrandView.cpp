/*
 * Builds and fills the brand sale card. initWithFrame makes the fixed parts once and keeps only
 * weak pointers to them. setItem clears the card through prepareForReuse, restyles it, and swaps
 * in a new card-wide tap target that the red button rides on. It then rebuilds the deal pictures,
 * logo and texts from the item's QNBrandVo. layoutSubviews sizes the texts to their content and
 * hides the clock when no time is left; it reads the item that setItem stored, so setItem must run
 * first. remainingTimeText turns a deadline string into the top strip's countdown.
 */
#include "app/home/areas/QNBrandView.h"

#include "app/home/areas/QNBrandItem.h"
#include "app/records/catalogue/QNBrandVo.h"
#include "app/views/Picture.h"
#include "app/views/buttons/VelmoTabButton.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Format.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextMetrics.h"

#include <cmath>

namespace app {

namespace {

// The top strip's contents are centred on the logo's middle (the logo is 20 high at y 11).
constexpr double topBarHeight = 36;
// The title is 20 high at y 11, so its middle is at 21, the line the strip's contents follow.
constexpr double titleY = 11;
constexpr double timeY = 13;
constexpr double clockSize = 14;
constexpr double clockY = 14;
// The deal pictures, 3 points below the top strip, end 3 points above the card's foot.
constexpr double dealTop = topBarHeight + 3;
// Price strip height: on a 101-high picture the strip spans 85-101, that is card y 124-140.
constexpr double bottomHeight = 16;
// 39 + 101 + 3 = 143, so changing the strip, the gap or the picture height without the card height
// fails to compile.
static_assert(dealTop + QNBrandView::dealPictureHeight + 3 == QNBrandView::cardHeight);

// Width 1000 leaves the text effectively unbounded sideways; the height caps how many wrapped
// lines are measured.
ui::Size textSize(ui::Label const& label, double height)
{
    return ui::TextMetrics::shared().measure(label.text(), label.font(), { 1000, height }, ui::LineBreakMode::WordWrap);
}

// Both a missing value and an empty string count as not filled.
bool filled(std::optional<std::string> const& text)
{
    return text && !text->empty();
}

std::string text(std::optional<std::string> const& value)
{
    return value.value_or("");
}

// Creates the view, adds it to parent and hands it back; the card's members keep it only through
// weak pointers, so the hierarchy holds it.
template<class T>
std::shared_ptr<T> addTo(ui::View& parent, ui::Rect frame)
{
    auto view = T::create(frame);
    parent.addSubview(view);
    return view;
}

} // namespace

// An absent or unreadable deadline leaves seconds at 0 and so gives none; a past one gives 0 or
// negative seconds and none as well.
std::optional<std::string> remainingTimeText(std::optional<std::string> const& end)
{
    double seconds = 0;
    if (end) {
        if (auto date = base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse(*end))
            seconds = date->seconds - base::Clock::nowSeconds();
    }
    // Truncates toward zero: 90000 s gives 1 day ("剩1天"), 86399 s gives 0 and falls to the hours,
    // and a past deadline gives 0 or negative days.
    auto const days = static_cast<long long>(seconds / 86400);
    if (days >= 1)
        return base::format("剩%d天", static_cast<int>(days));
    if (seconds <= 0)
        return std::nullopt;
    auto const whole = static_cast<long long>(seconds);
    // Rounds a partial hour up: 7201 s is 2 whole hours with 1 s left, so 3 ("剩3小时"); exactly 3600
    // s stays 1.
    auto hours = whole / 3600 + (whole % 3600 != 0 ? 1 : 0);
    return base::format("剩%d小时", static_cast<int>(hours));
}

void QNBrandView::initWithFrame(ui::Rect frame)
{
    ui::View::initWithFrame(frame);
    // A zero or negative frame width falls back to the 320 card width, so the right-hand parts
    // still land inside the card.
    double const width = frame.width() > 0 ? frame.width() : cardWidth;
    auto top = addTo<kd::KDImageView>(*this, { 0, 0, width, topBarHeight });
    m_topBarView = top;
    m_titleLabel = addTo<ui::Label>(*top, { 56, titleY, 140, 20 });
    m_timeImageView = addTo<ui::ImageView>(*top, { width - 100, clockY, clockSize, clockSize });
    m_timeLabel = addTo<ui::Label>(*top, { width - 80, timeY, 75, 20 });

    // One deal side: an area the size of a picture, the price at its foot's left and the discount
    // at x 70, 1 point lower.
    auto side = [&](double x, std::weak_ptr<ui::View>& area, std::weak_ptr<ui::Label>& price, std::weak_ptr<ui::Label>& discount) {
        auto made = addTo<ui::View>(*this, { x, dealTop, dealPictureWidth, dealPictureHeight });
        area = made;
        price = addTo<ui::Label>(*made, { 4, dealPictureHeight - bottomHeight, 60, bottomHeight });
        discount = addTo<ui::Label>(*made, { 70, dealPictureHeight - bottomHeight + 1, 40, bottomHeight });
    };
    side(5, m_leftMainView, m_price1, m_discount1);
    // The right side ends 5 points from the card's edge: 320 - 5 - 152 puts it at x 163.
    side(width - 5 - dealPictureWidth, m_rightMainView, m_price2, m_discount2);

    // The red button spans x 107-212 and y 75-110, over the inner edges of both deal pictures and
    // above their price strips.
    auto red = addTo<VelmoTabButton>(*this, { 107, 75, 105, 35 });
    m_redButton = red;
    // These labels and the arrow start on the card; setItem moves them into the red button, where
    // these frames are read relative to the button.
    m_discountLabel = addTo<ui::Label>(*this, { 0, -6, 105, 35 });
    m_limitLabel = addTo<ui::Label>(*this, { 0, 9, 105, 35 });
    m_rightArrowView = addTo<kd::KDImageView>(*this, { 85, 10, 9, 14 });
    // The labels were just added to the card, which holds them, so the weak pointers lock to
    // non-null here.
    for (auto const& label : { discountLabel(), limitLabel() })
        label->setTextAlignment(ui::TextAlignment::Center);
}

// Takes the card back to the state setItem expects: no deal pictures, no logo, no images and empty
// texts.
void QNBrandView::prepareForReuse()
{
    // The strips are subviews of the deal pictures, so removing a picture takes its strip out of
    // the card as well.
    for (auto const& picture : { dealImageView1(), dealImageView2(), iconImageView() }) {
        if (!picture)
            continue;
        picture->unsetImage();
        picture->removeFromSuperview();
    }
    for (auto const& strip : { bottomView1(), bottomView2() }) {
        if (strip)
            strip->unsetImage();
    }
    // makePicture and the logo step only build new views when these pointers no longer lock, so
    // clearing them here makes setItem rebuild.
    m_dealImageView1.reset();
    m_dealImageView2.reset();
    m_iconImageView.reset();
    m_bottomView1.reset();
    m_bottomView2.reset();
    // The clock image is cleared so a card reused for a brand without a deadline shows nothing;
    // setItem sets it again.
    if (auto clock = timeImageView())
        clock->setImage(nullptr);
    for (auto const& label : { titleLabel(), price1(), price2(), discount1(), discount2(), limitLabel(), discountLabel(), timeLabel() }) {
        if (label)
            label->setText("");
    }
}

// Applies fonts, colours and the card background; setItem calls it right after prepareForReuse on
// every fill.
void QNBrandView::setStyle()
{
    for (auto const& strip : { bottomView1(), bottomView2() }) {
        if (!strip)
            continue;
        strip->setDefaultImage(picture(bottomImage));
        strip->setBackgroundColor(ui::Color::clear());
    }
    // Sets a system font of the given size, skipping a label that no longer exists.
    auto font = [](std::shared_ptr<ui::Label> const& label, double size) {
        if (label)
            label->setFont(ui::Font::systemFont(size));
    };
    font(limitLabel(), 11);
    font(titleLabel(), 14);
    font(discountLabel(), 15);
    font(price1(), 12);
    font(price2(), 12);
    font(discount1(), 11);
    font(discount2(), 11);
    font(timeLabel(), 13);
    for (auto const& label : { discount1(), discount2() }) {
        if (label)
            label->setTextColor(kd::colorWithHex(0xBBBBBB));
    }
    if (auto limit = limitLabel())
        limit->setTextColor(kd::colorWithHex(0xE7E7E7));
    if (auto time = timeLabel())
        time->setTextColor(kd::colorWithHex(0x848484));
    // Light grey card background, visible in the gaps around the deal pictures.
    setBackgroundColor(kd::colorWithHex(0xEFEFEF));
}

void QNBrandView::setItem(std::shared_ptr<QNBrandItem> item)
{
    prepareForReuse();
    setStyle();
    auto red = redButton();
    // The red button rides on the tap target: it moves to the new one before the old one goes.
    auto const previous = m_maskButton;
    // A fresh tap target covering the whole card on each call, sized to the card's current bounds.
    m_maskButton = VelmoTabButton::create(bounds());
    addSubview(m_maskButton);
    if (red) {
        m_maskButton->addSubview(red);
        // The discount, limit and arrow go inside the red button so they move and are tapped with
        // it.
        for (auto const& part : std::initializer_list<std::shared_ptr<ui::View>> { discountLabel(), limitLabel(), rightArrowView() }) {
            if (part)
                red->addSubview(part);
        }
        // The red button and the tap target both carry the item, so whichever the page wires can
        // find the brand on tap.
        red->setUserData(base::Value(std::static_pointer_cast<base::Object>(item)));
    }
    if (previous)
        previous->removeFromSuperview();
    m_maskButton->setUserData(base::Value(std::static_pointer_cast<base::Object>(item)));
    // Kept for layoutSubviews, which reads the deadline from it to decide whether the clock shows.
    m_brandItem = item;

    // Builds a side's deal picture with its price strip, but only when none is held; after
    // prepareForReuse none is.
    auto makePicture = [](std::shared_ptr<ui::View> const& area, std::weak_ptr<kd::KDImageView>& deal, std::weak_ptr<kd::KDImageView>& strip) {
        if (deal.lock() || !area)
            return;
        auto made = kd::KDImageView::create({ 0, 0, dealPictureWidth, dealPictureHeight });
        // Inserted at index 0, below the price and discount labels added to the area in init, so
        // the texts stay over the picture.
        area->insertSubviewAt(made, 0);
        deal = made;
        auto bottom = kd::KDImageView::create({ 0, dealPictureHeight - bottomHeight, dealPictureWidth, bottomHeight });
        bottom->setDefaultImage(picture(bottomImage));
        bottom->setBackgroundColor(ui::Color::clear());
        made->addSubview(bottom);
        strip = bottom;
    };
    makePicture(leftMainView(), m_dealImageView1, m_bottomView1);
    makePicture(rightMainView(), m_dealImageView2, m_bottomView2);
    if (!iconImageView()) {
        if (auto top = topBarView()) {
            // The logo is 40 wide at x 11, ending at 51, 5 points before the title at x 56.
            auto logo = kd::KDImageView::create({ 11, 11, 40, 20 });
            top->addSubview(logo);
            m_iconImageView = logo;
        }
    }

    // With no item every brand field below reads as none, so the card shows two no-deal sides and
    // empty or bare texts.
    auto const brand = item ? item->brandVo : nullptr;
    // Fills one deal side: with a deal, the default picture while the URL loads, the strip shown,
    // and the price and discount texts.
    auto showDeal = [](bool present, std::shared_ptr<kd::KDImageView> const& image, std::shared_ptr<kd::KDImageView> const& strip,
                        std::shared_ptr<ui::Label> const& price, std::shared_ptr<ui::Label> const& discount, std::optional<std::string> const& url,
                        std::optional<std::string> const& priceText, std::optional<std::string> const& discountText) {
        if (!present) {
            // A side without a deal: the no-deal picture and no texts.
            if (image) {
                image->setDefaultImage(picture(noDealImage));
                image->setUrlPath(std::nullopt);
            }
            if (strip)
                strip->setHidden(true);
            if (price)
                price->setText("");
            if (discount)
                discount->setText("");
            return;
        }
        if (image) {
            image->setDefaultImage(picture(dealDefaultImage));
            image->setUrlPath(url);
        }
        if (strip)
            strip->setHidden(false);
        if (price)
            price->setText(base::format("¥%@", text(priceText)));
        if (discount)
            discount->setText(base::format("%@折", text(discountText)));
    };
    // NOTE: a brand whose deals are missing shows the no-deal picture on the left as well, so
    // the card never reads a deal it was not sent.
    showDeal(brand && filled(brand->price1), dealImageView1(), bottomView1(), price1(), discount1(), brand ? brand->dealImageURL1 : std::nullopt,
        brand ? brand->price1 : std::nullopt, brand ? brand->discount1 : std::nullopt);
    // The right side needs both price and discount filled, while the left needs only its price.
    showDeal(brand && filled(brand->price2) && filled(brand->discount2), dealImageView2(), bottomView2(), price2(), discount2(),
        brand ? brand->dealImageURL2 : std::nullopt, brand ? brand->price2 : std::nullopt, brand ? brand->discount2 : std::nullopt);

    if (auto logo = iconImageView()) {
        logo->setDefaultImage(picture(logoDefaultImage));
        logo->setUrlPath(brand ? brand->iconImageURL : std::nullopt);
    }
    if (auto clock = timeImageView())
        clock->setImage(picture(timeImage));
    if (auto time = timeLabel())
        time->setText(remainingTimeText(brand ? brand->deadline : std::nullopt).value_or(""));
    if (auto title = titleLabel())
        title->setText(text(brand ? brand->title : std::nullopt));
    if (auto discount = discountLabel())
        discount->setText(base::format("%@折起", text(brand ? brand->discountLeft : std::nullopt)));
    if (auto limit = limitLabel())
        limit->setText(base::format("共%@款", text(brand ? brand->limit : std::nullopt)));
    if (red) {
        // A 16 radius on the 35-high button rounds its ends almost fully.
        red->layer()->setCornerRadius(16);
        red->setBackgroundColor(ui::Color::clear());
        red->setBackgroundImage(picture("bundle://brand_btn_bg@2x.png"), ui::ControlState::Normal);
        red->setBackgroundImage(picture("bundle://brand_btn_selected_bg@2x.png"), ui::ControlState::Highlighted);
    }
    if (auto arrow = rightArrowView())
        arrow->setDefaultImage(picture("bundle://brand_right@2x.png"));
    // The texts just set change size, so layout must run again to fit the labels to them.
    setNeedsLayout();
}

void QNBrandView::layoutSubviews()
{
    ui::View::layoutSubviews();
    if (auto red = redButton()) {
        // Frames are reapplied on each pass; the arrow sits 20 points in from the button's right
        // edge, 105 - 20 = 85 as in init.
        red->setFrame({ 107, 75, 105, 35 });
        if (auto label = discountLabel())
            label->setFrame({ 0, -6, 105, 35 });
        if (auto label = limitLabel())
            label->setFrame({ 0, 9, 105, 35 });
        if (auto arrow = rightArrowView())
            arrow->setFrame({ red->frame().width() - 20, 10, 9, 14 });
    }
    // The left strip's height bounds the price measurement; without a strip the 16-point default
    // is used.
    double const stripHeight = bottomView1() ? bottomView1()->frame().height() : bottomHeight;
    // Shrinks the price label to its text and puts the discount 5 points after it, 1 lower: a
    // 40-wide price at x 4 puts the discount at x 49.
    auto placePrice = [stripHeight](std::shared_ptr<ui::Label> const& price, std::shared_ptr<ui::Label> const& discount) {
        if (!price)
            return;
        auto const origin = price->frame().origin;
        auto const size = textSize(*price, stripHeight);
        price->setFrame({ origin.x, origin.y, size.width, size.height });
        if (!discount)
            return;
        auto const own = textSize(*discount, stripHeight);
        discount->setFrame({ origin.x + size.width + 5, origin.y + 1, own.width, own.height });
    };
    placePrice(price1(), discount1());
    placePrice(price2(), discount2());
    auto time = timeLabel();
    auto top = topBarView();
    // Right-aligns the time 5 points from the strip's edge: a 50-wide text in a 320 strip goes to
    // x 265.
    if (time && top) {
        auto const frame = time->frame();
        auto const size = textSize(*time, frame.height());
        time->setFrame({ top->frame().width() - size.width - 5, frame.y(), size.width, size.height });
    }
    if (auto clock = timeImageView()) {
        // The clock shows only when a countdown text exists; at x 265 for the time it goes to 265
        // - 14 - 4 = 247.
        bool const counting = m_brandItem && m_brandItem->brandVo && remainingTimeText(m_brandItem->brandVo->deadline);
        if (counting && time)
            clock->setFrame({ time->frame().x() - clockSize - 4, clockY, clockSize, clockSize });
        else
            clock->setFrame({});
    }
    // The deal pictures keep their origin but are held to 152x101 whatever resized them.
    for (auto const& image : { dealImageView1(), dealImageView2() }) {
        if (image)
            image->setFrame({ image->frame().x(), image->frame().y(), dealPictureWidth, dealPictureHeight });
    }
}

} // namespace app
