/*
 * Builds and lays out the parts of a deal item view: labels and state badges placed from the
 * picture's frame, a picture view made on demand below them, and the badge column beside the
 * title. buildParts runs first and keeps the parts' container, which makeImageView uses to put the
 * picture under the labels. The part members read through lock are held weakly, so the container
 * keeps the parts alive. layoutTileTitle narrows the title for the state shown, then calls
 * layoutBadges to stack the shown badges at the title's right. prepareForReuse removes the
 * picture, so the next deal starts without one.
 */
#include "app/deallists/QNDealListItemBaseView.h"

#include "app/views/controls/VelmoDeleteLineLabel.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace app {

namespace {

constexpr long priceHex = 0xE63B53;
constexpr long tagHex = 0xA0A0A0;
constexpr long titleHex = 0x333333;

template<class T>
std::shared_ptr<T> addPart(ui::View& content, ui::Rect frame)
{
    auto view = T::create(frame);
    content.addSubview(view);
    return view;
}

} // namespace

ui::Size fittedTextSize(ui::Label const& label, ui::Size constraint)
{
    // Measurement uses word wrap within the constraint; callers pass only a width.
    return ui::TextMetrics::shared().measure(label.text(), label.font(), constraint, ui::LineBreakMode::WordWrap);
}

std::shared_ptr<ui::Label> QNDealListItemBaseView::marketPriceLabel() const
{
    return m_marketPriceLabel.lock();
}

void QNDealListItemBaseView::buildParts(std::shared_ptr<ui::View> const& contentView, ui::Rect picture)
{
    m_partsView = contentView;
    auto& content = *contentView;
    auto small = ui::Font::systemFont(11);
    auto label = [&](ui::Rect frame, ui::Font font) {
        auto made = addPart<ui::Label>(content, frame);
        made->setFont(font);
        made->setBackgroundColor(ui::Color::clear());
        return made;
    };
    // Every label is placed from the picture's right and bottom edges: for a picture at {10, 10,
    // 80, 80}, the title starts at x 97, y 9 and the price at y 50.
    double const right = picture.maxX();
    double const bottom = picture.maxY();
    m_titleLabel = label({ right + 7, picture.y() - 1, 150, 35 }, ui::Font::systemFont(13));
    m_priceLabel = label({ right + 7, bottom - 40, 60, 20 }, ui::Font::systemFont(16));
    auto market = addPart<VelmoDeleteLineLabel>(content, { right + 70, bottom - 36, 50, 14 });
    market->setFont(small);
    market->setBackgroundColor(ui::Color::clear());
    m_marketPriceLabel = market;
    m_pointLabel = label({ right + 120, bottom - 36, 60, 14 }, small);
    m_discountLabel = label({ right + 8, bottom - 14, 40, 14 }, small);
    m_soldCountLabel = label({ right + 50, bottom - 14, 70, 14 }, small);
    m_postLabel = label({ right + 120, bottom - 14, 30, 14 }, small);

    // The state badges, each text over its picture; layoutBadges places them.
    auto soldOut = addPart<kd::KDImageView>(content, { 0, 0, stateBadgeWidth, badgeHeight });
    m_soldOutImageView = soldOut;
    m_todayImageView = addPart<kd::KDImageView>(content, { 0, 0, todayBadgeWidth, badgeHeight });
    m_privilegeImageView = addPart<kd::KDImageView>(content, { 0, 0, privilegeBadgeWidth, badgeHeight });
    auto tip = label({ 0, 0, stateBadgeWidth, badgeHeight }, ui::Font::systemFont(10));
    tip->setTextAlignment(ui::TextAlignment::Center);
    tip->setTextColor(ui::Color::whiteColor());
    m_tipLabel = tip;
    auto privilegeText = label({ 0, 0, privilegeBadgeWidth, badgeHeight }, ui::Font::systemFont(9));
    privilegeText->setTextAlignment(ui::TextAlignment::Center);
    privilegeText->setTextColor(ui::Color::whiteColor());
    m_tipPrivilegeLabel = privilegeText;
    // The shop badge starts in the container; makeImageView later moves it onto the picture.
    m_tianMaoImageView = addPart<kd::KDImageView>(content, { 0, 0, 10, 10 });
    // A badge is part of the deal: a touch on one is a touch on the deal, as on its picture (the
    // labels take no touch of their own).
    for (auto const& badge : { soldOut, m_todayImageView.lock(), m_privilegeImageView.lock() }) {
        badge->setHidden(true);
        badge->setUserInteractionEnabled(false);
    }
    privilegeText->setHidden(true);
}

namespace {

bool isShown(std::shared_ptr<ui::View> const& view)
{
    return view && !view->isHidden();
}

bool showsText(std::shared_ptr<ui::Label> const& label)
{
    return isShown(label) && !label->text().empty();
}

} // namespace

double QNDealListItemBaseView::titleReserve(double plain, bool soldOutCounts) const
{
    // Only one reserve applies, taken in the order sold out (when asked), today's, mobile-only,
    // then the texts: a today's badge 30 wide leaves 42 at the title's end.
    if (auto soldOut = soldOutImageView(); soldOutCounts && isShown(soldOut))
        return soldOut->frame().width() + 5;
    if (auto today = todayImageView(); isShown(today))
        return today->frame().width() + 12;
    if (auto privilege = privilegeImageView(); isShown(privilege))
        return privilege->frame().width() + 12;
    // Where the state picture never shows, its text still needs its room at the title's end.
    if (showsText(tipLabel()) && !isShown(soldOutImageView()))
        return stateBadgeWidth + 5;
    if (showsText(tipPrivilegeLabel()))
        return privilegeBadgeWidth + 5;
    return plain;
}

void QNDealListItemBaseView::layoutTileTitle(bool soldOutCounts)
{
    auto title = titleLabel();
    if (!title)
        return;
    auto const frame = title->frame();
    // With bounds 160 wide, a title at x 97 and no state shown, the title gets 160 - 97 - 5 = 58;
    // layoutBadges must follow, as it measures from the new title edge.
    title->setFrame({ frame.x(), frame.y(), bounds().width() - frame.x() - titleReserve(5, soldOutCounts), frame.height() });
    layoutBadges();
}

void QNDealListItemBaseView::fitPointsAtRight(double margin)
{
    auto points = pointLabel();
    if (!points)
        return;
    auto const size = fittedTextSize(*points, { priceMeasureWidth, 0 });
    // The label is sized to its text and its right edge is set margin points in from the item's
    // right.
    points->setFrame({ bounds().width() - margin - size.width, points->frame().y(), size.width, size.height });
}

void QNDealListItemBaseView::layoutBadges()
{
    auto title = titleLabel();
    if (!title)
        return;
    auto const titleFrame = title->frame();
    double const roomX = titleFrame.maxX();
    double const roomWidth = bounds().width() - roomX;
    double y = titleFrame.y();
    auto place = [&](ui::View& view, double width) {
        // Each badge is centred in the room beside the title and stacked down from the title's
        // top; for a room of 42 and a badge 30 wide the offset is 6, and a badge wider than the
        // room starts at the room's left edge.
        ui::Rect const frame { roomX + std::max(0.0, (roomWidth - width) / 2), y, width, badgeHeight };
        view.setFrame(frame);
        y += badgeHeight + badgeGap;
        return frame;
    };
    // A badge's text lies over its picture, with no ground; shown without it, the text stands
    // alone on a ground of its own.
    auto badge = [&](std::shared_ptr<kd::KDImageView> const& picture, std::shared_ptr<ui::Label> const& text, double width, long ground) {
        if (isShown(picture)) {
            auto const frame = place(*picture, picture->frame().width());
            if (text) {
                text->setFrame(frame);
                text->setBackgroundColor(ui::Color::clear());
            }
        } else if (showsText(text)) {
            text->setFrame(place(*text, width));
            text->setBackgroundColor(kd::colorWithHex(ground));
        } else if (text) {
            text->setBackgroundColor(ui::Color::clear());
        }
    };
    // The call order sets the stacking: state badge, then today's, then mobile-only; a hidden
    // badge takes no place.
    badge(soldOutImageView(), tipLabel(), stateBadgeWidth, stateGroundHex);
    if (auto today = todayImageView(); isShown(today))
        place(*today, today->frame().width());
    badge(privilegeImageView(), tipPrivilegeLabel(), privilegeBadgeWidth, privilegeGroundHex);
}

std::shared_ptr<kd::KDImageView> QNDealListItemBaseView::makeImageView(ui::Rect frame)
{
    auto picture = kd::KDImageView::create(frame);
    // The picture goes under the parts only when the container is this view's direct subview, so
    // labels and badges draw over it; otherwise it is added on top.
    if (auto parts = m_partsView.lock(); parts && parts->superview().get() == this)
        insertSubviewBelow(picture, parts);
    else
        addSubview(picture);
    m_imageView = picture;
    if (auto badge = tianMaoImageView())
        picture->addSubview(badge);
    return picture;
}

void QNDealListItemBaseView::applyLabelLook()
{
    if (auto price = priceLabel()) {
        price->setTextColor(kd::colorWithHex(priceHex));
        price->setFont(ui::Font::systemFont(16));
    }
    for (auto const& tag : { pointLabel(), discountLabel(), postLabel(), soldCountLabel() }) {
        if (tag)
            tag->setTextColor(kd::colorWithHex(tagHex));
    }
    if (auto title = titleLabel()) {
        title->setTextColor(kd::colorWithHex(titleHex));
        // Titles wrap to two lines at most.
        title->setNumberOfLines(2);
    }
}

void QNDealListItemBaseView::layoutSubviews()
{
    ui::View::layoutSubviews();
    auto price = priceLabel();
    if (!price)
        return;
    // The price keeps its origin and takes its text's size; without a price label the market price
    // is not moved.
    auto frame = price->frame();
    auto size = fittedTextSize(*price, { priceMeasureWidth, 0 });
    price->setFrame({ frame.x(), frame.y(), size.width, size.height });
    auto market = marketPriceLabel();
    if (!market)
        return;
    auto marketSize = fittedTextSize(*market, { priceMeasureWidth, 0 });
    auto const priceFrame = price->frame();
    // The struck-through price sits 5 points right of the price, its bottom one point above the
    // price's bottom.
    market->setFrame({ priceFrame.maxX() + 5, priceFrame.maxY() - 1 - marketSize.height, marketSize.width, marketSize.height });
}

void QNDealListItemBaseView::prepareForReuse()
{
    for (auto const& label : { titleLabel(), discountLabel(), pointLabel(), priceLabel(), postLabel(), marketPriceLabel(), tipLabel(), tipPrivilegeLabel() }) {
        if (label)
            label->setText("");
    }
    if (auto picture = imageView()) {
        // The shop badge rides on the picture; it stays with the item for the next picture.
        if (auto badge = tianMaoImageView(); badge && badge->superview() == picture)
            addSubview(badge);
        picture->unsetImage();
        picture->removeFromSuperview();
    }
    // The item holds no picture afterward until makeImageView builds a new one.
    m_imageView.reset();
}

} // namespace app
