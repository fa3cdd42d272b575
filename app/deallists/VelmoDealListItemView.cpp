/*
 * Lays out a list row's item view: the picture fixed at the top left, the title to its right, a
 * row of tags aligned to the picture's bottom edge and a price row centred in the space between
 * them. initWithFrame builds the parts once and records the picture rect. layoutSubviews then
 * places every label from that rect and from the texts' fitted sizes.
 */
#include "app/deallists/VelmoDealListItemView.h"

#include "framework/KDUI/KDImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace app {

namespace {

ui::Rect const pictureRect { 7, 7, 85, 85 };

// Sizes the label to its text within the constraint, keeping its origin.
ui::Size fitLabel(ui::Label& label, ui::Size constraint)
{
    // The label's text is measured within the constraint and the label is resized to that size.
    // The returned size lets callers place the label by its height.
    auto size = fittedTextSize(label, constraint);
    label.setFrame({ label.frame().x(), label.frame().y(), size.width, size.height });
    return size;
}

} // namespace

void VelmoDealListItemView::initWithFrame(ui::Rect frame)
{
    QNDealListItemBaseView::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
    auto content = ui::View::create(bounds());
    content->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    content->setBackgroundColor(ui::Color::clear());
    addSubview(content);
    buildParts(content, pictureRect);
    applyLabelLook();
    // layoutSubviews reads this rect rather than pictureRect, so setImageViewRect moves the whole
    // layout along with it.
    m_imageViewRect = pictureRect;
}

void VelmoDealListItemView::layoutSubviews()
{
    QNDealListItemBaseView::layoutSubviews();
    auto title = titleLabel();
    auto price = priceLabel();
    // With no title or price label there is nothing to lay out against, so the method stops before
    // the badges are placed.
    if (!title || !price)
        return;
    auto const picture = m_imageViewRect;
    // With the picture at x 7 and width 85, the texts start at 92 + 7 = 99.
    double const x = picture.maxX() + 7;
    double const width = bounds().width() - x - titleReserve(10, /*soldOutCounts=*/true);
    auto titleSize = fittedTextSize(*title, { width, 100 });
    // The title sits one point above the picture's top (y 6). Its height is capped at
    // titleMaxHeight, so a long title stops at two lines.
    title->setFrame({ x, picture.y() - 1, width, std::min(titleSize.height, titleMaxHeight) });

    // The tag row along the picture's bottom.
    double const rowBottom = picture.maxY() + 1;
    double rowTop = rowBottom;
    for (auto const& label : { discountLabel(), soldCountLabel(), postLabel() }) {
        if (!label)
            continue;
        auto size = fitLabel(*label, { 300, 100 });
        // Each tag is bottom-aligned at one point below the picture (y 93). rowTop keeps the
        // highest top among the tags, so the price row knows where the tags begin.
        label->setFrame({ label->frame().x(), rowBottom - size.height, size.width, size.height });
        rowTop = std::min(rowTop, rowBottom - size.height);
    }
    if (auto discount = discountLabel())
        discount->setFrame({ x + 1, discount->frame().y(), discount->frame().width(), discount->frame().height() });
    if (auto post = postLabel())
        post->setFrame({ bounds().width() - 7 - post->frame().width(), post->frame().y(), post->frame().width(), post->frame().height() });

    // The price row, centred between the title and the tag row.
    auto priceSize = fittedTextSize(*price, { 300, 100 });
    double const gapTop = title->frame().maxY();
    // This centres the price in the gap. For example, a title bottom of 41, a rowTop of 80 and a
    // price height of 17 give 41 + (80 − 41 − 17) / 2 = 52.
    double const priceY = gapTop + (rowTop - gapTop - priceSize.height) / 2;
    price->setFrame({ x, priceY, priceSize.width, priceSize.height });
    // The market price and the points are bottom-aligned one point above the price's bottom edge.
    // The market price goes 10 points right of the price, and the points are right-aligned 7
    // points from the edge.
    double const priceBottom = price->frame().maxY() - 1;
    if (auto market = marketPriceLabel()) {
        auto size = fittedTextSize(*market, { priceMeasureWidth, 0 });
        market->setFrame({ price->frame().maxX() + 10, priceBottom - size.height, size.width, size.height });
    }
    if (auto points = pointLabel()) {
        auto size = fittedTextSize(*points, { priceMeasureWidth, 0 });
        points->setFrame({ bounds().width() - 7 - size.width, priceBottom - size.height, size.width, size.height });
    }
    layoutBadges();
}

} // namespace app
