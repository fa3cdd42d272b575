/*
 * Draws a coupon card in a table cell. initWithStyle makes the card button, images, logo, labels
 * and rules button once. layoutSubviews places the bottom-edge parts and rounds the corners for
 * the cell's real size, and setObject fills everything from a QNMyCouponItem. setFrame shrinks
 * each frame the table gives, which leaves side margins and a gap below each card. Taps on the
 * card and on the rules button reach the delegate as cellSelected and clickGuideRuleButton.
 */
#include "app/envelopes/mine/QNMyCouponCell.h"

#include "app/envelopes/mine/QNMyCouponItem.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Button.h"
#include "platform/ui/CopyableLabel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

template<typename Kind = ui::Label>
std::shared_ptr<Kind> addLabel(ui::View& parent, ui::Rect frame, ui::Font font)
{
    auto label = Kind::create(frame);
    label->setFont(font);
    label->setTextColor(ui::Color::whiteColor());
    label->setBackgroundColor(ui::Color::clear());
    parent.addSubview(label);
    return label;
}

// Takes uppercase digits only; colorWithHexString uppercases its text before calling this.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

ui::Color QNMyCouponCell::colorWithHexString(std::string const& text)
{
    // Leading and trailing whitespace is trimmed, so text that is all blank becomes empty.
    auto const blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    std::string s = first < last ? std::string(first, last) : std::string();
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The length check runs before the prefixes are stripped, and exactly six characters must
    // remain afterwards. Example: " 0xff8800 " trims and uppercases to "0XFF8800", loses "0X" and
    // gives red 255/255, green 136/255 and blue 0.
    if (s.size() < 6)
        return ui::Color::clear();
    if (s.starts_with("0X"))
        s.erase(0, 2);
    // The prefixes are tried in turn, so "0X#" followed by six digits also passes.
    if (s.starts_with("#"))
        s.erase(0, 1);
    if (s.size() != 6)
        return ui::Color::clear();
    double components[3];
    for (int i = 0; i < 3; ++i) {
        int const high = hexDigit(s[2 * i]);
        int const low = hexDigit(s[2 * i + 1]);
        // Anything but hexadecimal digits gives no colour rather than a guessed one.
        if (high < 0 || low < 0)
            return ui::Color::clear();
        // Each pair of digits is one channel, scaled from 0–255 to 0–1.
        components[i] = (high * 16 + low) / 255.0;
    }
    // The colour is always fully opaque.
    return ui::Color::rgba(components[0], components[1], components[2], 1);
}

void QNMyCouponCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    auto& content = *contentView();
    auto self = std::static_pointer_cast<QNMyCouponCell>(shared_from_this());

    // The card's parts along its bottom edge are placed in layoutSubviews, for the cell's real
    // size: a cell starts at the table's default size, far smaller than a card.
    auto card = ui::Button::create(ui::ButtonType::Custom, content.bounds());
    card->addTarget(self, &QNMyCouponCell::selectedCell, ui::ControlEvent::TouchUpInside);
    content.addSubview(card);
    m_cardButton = card;

    // The strip image starts with no frame; layoutSubviews puts it along the card's bottom.
    auto under = ui::ImageView::create(ui::Rect {});
    content.addSubview(under);
    m_underCellImage = under;
    auto underLogo = ui::ImageView::create(ui::Rect { 12, 12, 56, 56 });
    content.addSubview(underLogo);
    m_underLogoImage = underLogo;
    // The 50-point logo sits 3 points inside the 56-point backing image on every side.
    auto logo = kd::KDImageView::create({ 15, 15, 50, 50 });
    content.addSubview(logo);
    m_businessLogo = logo;

    m_nameOfBusinessLabel = addLabel(content, { 78, 14, 200, 20 }, ui::Font::boldSystemFont(16));
    // The code can be copied: a long press shows the copy menu.
    m_codeOfCouponLabel = addLabel<ui::CopyableLabel>(content, { 78, 42, 200, 18 }, ui::Font::systemFont(12));
    m_overdueDateLabel = addLabel(content, {}, ui::Font::systemFont(12));
    if (auto overdue = overdueDateLabel())
        overdue->setTextColor(kd::colorWithHex(0x666666));

    auto rules = ui::Button::create(ui::ButtonType::Custom, {});
    rules->setTitle("使用规则", ui::ControlState::Normal);
    rules->setTitleColor(kd::colorWithHex(0x666666), ui::ControlState::Normal);
    rules->addTarget(self, &QNMyCouponCell::goGuideRulePage, ui::ControlEvent::TouchUpInside);
    content.addSubview(rules);
    m_ruleButton = rules;
}

void QNMyCouponCell::setFrame(ui::Rect frame)
{
    // Each side loses sideInset and the height loses gapBelow. A frame 320 wide at x 0 therefore
    // becomes x sideInset, 320 − 2·sideInset wide.
    VelmoBaseCell::setFrame({ frame.x() + sideInset, frame.y(), frame.width() - 2 * sideInset, frame.height() - gapBelow });
}

void QNMyCouponCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    // Clipping together with the 5-point radius rounds the card; both are set again on every
    // layout.
    contentView()->setClipsToBounds(true);
    setClipsToBounds(true);
    contentView()->layer()->setCornerRadius(5);
    setBackgroundColor(kd::colorWithHex(backgroundHex));
    auto const card = contentView()->bounds();
    if (auto button = cardButton())
        button->setFrame(card);
    if (auto under = underCellImage())
        under->setFrame({ 0, card.height() - stripHeight, card.width(), stripHeight });
    if (auto overdue = overdueDateLabel())
        overdue->setFrame({ 12, card.height() - 24, 150, 18 });
    if (auto rules = ruleButton())
        rules->setFrame({ card.width() - 80, card.height() - 28, 70, 26 });
    if (auto logo = businessLogo()) {
        // Half the width gives a circle because the logo is square at 50 by 50.
        logo->layer()->setCornerRadius(logo->frame().width() / 2);
        logo->setClipsToBounds(true);
    }
    if (auto under = underCellImage()) {
        under->layer()->setCornerRadius(5);
        under->setClipsToBounds(true);
    }
}

void QNMyCouponCell::setObject(base::Value const& object)
{
    VelmoBaseCell::setObject(object);
    // The background is cleared first, so an object that is not a QNMyCouponItem does not keep the
    // previous coupon's colour.
    contentView()->setBackgroundColor(ui::Color::clear());
    auto cache = kd::KDURLCache::sharedCache();
    underCellImage()->setImage(cache->imageForURL("bundle://personal_myCoupon_underCell@2x.png"));
    underLogoImage()->setImage(cache->imageForURL("bundle://personal_myCoupon_underLogo@2x.png"));
    setSelectionStyle(ui::TableCellSelectionStyle::None);
    auto item = object.objectAs<QNMyCouponItem>();
    if (!item)
        return;
    // A missing name or code is written back into the item as an empty string, so the item itself
    // changes.
    if (!item->nameOfBusinessString)
        item->nameOfBusinessString = std::string();
    if (!item->codeOfCouponString)
        item->codeOfCouponString = std::string();
    nameOfBusinessLabel()->setText(*item->nameOfBusinessString);
    auto code = codeOfCouponLabel();
    code->setText(*item->codeOfCouponString);
    // The code keeps its right edge and takes the width of its text.
    auto const codeFrame = code->frame();
    double const width = ui::TextMetrics::shared().width(code->text(), ui::Font::systemFont(12));
    // Example: a frame 200 wide at x 78 with text 60 wide becomes x 218, 60 wide, and keeps its
    // right edge at 278.
    code->setFrame({ codeFrame.x() + codeFrame.width() - width, codeFrame.y(), width, codeFrame.height() });

    if (!item->contentBackGroundColorString)
        item->contentBackGroundColorString = defaultColour;
    contentView()->setBackgroundColor(colorWithHexString(*item->contentBackGroundColorString));
    // Without an overdue date the label is emptied; with one, the date is followed by a fixed
    // suffix.
    overdueDateLabel()->setText(item->overdueDateString ? *item->overdueDateString + "过期" : std::string());

    auto logo = businessLogo();
    logo->setDefaultImage(cache->imageForURL(defaultLogoUrl));
    logo->setUrlPath(item->logoImageString);

    // These are kept on the cell, not shown, and copied as the item has them, empty optionals
    // included.
    m_urlOfCouponImageString = item->urlOfCouponImageString;
    m_descriptionOfCoupon = item->descriptionOfCoupon;
    m_urlForUse = item->urlOfCouponString;
}

void QNMyCouponCell::goGuideRulePage()
{
    // Without a delegate the tap does nothing.
    if (auto listener = delegate())
        listener->clickGuideRuleButton(*this);
}

void QNMyCouponCell::selectedCell()
{
    if (auto listener = delegate())
        listener->cellSelected(*this);
}

} // namespace app
