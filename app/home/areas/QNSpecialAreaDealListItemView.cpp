#include "app/home/areas/QNSpecialAreaDealListItemView.h"

#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace app {

void QNSpecialAreaDealListItemView::initWithFrame(ui::Rect frame)
{
    QNBrandDealListItemBaseView::initWithFrame(frame);
    customInit();
}

void QNSpecialAreaDealListItemView::customInit()
{
    buildTile(/*withMask=*/false);
    if (!m_sellsOutImageView) {
        m_sellsOutImageView = ui::ImageView::create({ 0, 0, sellsOutSize, sellsOutSize });
        m_sellsOutImageView->setImage(kd::KDURLCache::sharedCache()->imageForURL(sellsOutImage));
        m_sellsOutImageView->setHidden(true);
        addSubview(m_sellsOutImageView);
        m_sellsOutLabel = ui::Label::create(m_sellsOutImageView->bounds());
        m_sellsOutLabel->setText(sellsOutText);
        m_sellsOutLabel->setFont(ui::Font::boldSystemFont(17));
        m_sellsOutLabel->setTextColor(ui::Color::whiteColor());
        m_sellsOutLabel->setBackgroundColor(ui::Color::clear());
        m_sellsOutLabel->setTextAlignment(ui::TextAlignment::Center);
        m_sellsOutImageView->addSubview(m_sellsOutLabel);
    }
    if (!maskButton()) {
        // A clear button over the tile takes its taps; the cell stretches it over the tile.
        auto mask = ui::Button::create(ui::ButtonType::Custom, { 0, 0, 1, 1 });
        mask->setBackgroundColor(ui::Color::clear());
        addSubview(mask);
        bringSubviewToFront(mask);
        setMaskButton(mask);
        // The picture and texts go behind the button.
        if (auto const layout = subviews().empty() ? nullptr : subviews().front())
            sendSubviewToBack(layout);
    }
    applyTileLook();
}

void QNSpecialAreaDealListItemView::layoutSubviews()
{
    QNBrandDealListItemBaseView::layoutSubviews();
    if (auto badge = soldOutImageView())
        badge->setHidden(true);
    // The state text stands alone at the title's end (not begun, ended); a sold-out deal reads
    // the overlay's one word instead.
    if (auto tip = tipLabel())
        tip->setHidden(tip->text().empty() || (m_sellsOutImageView && !m_sellsOutImageView->isHidden()));
    layoutTileTitle(/*soldOutCounts=*/false);
    if (m_sellsOutImageView) {
        auto const picture = imageView() ? imageView()->frame() : imageViewRect();
        auto const size = m_sellsOutImageView->frame().size;
        m_sellsOutImageView->setFrame({ picture.x() + (picture.width() - size.width) / 2, picture.y() + (picture.height() - size.height) / 2,
            size.width, size.height });
        m_sellsOutLabel->setFrame(m_sellsOutImageView->bounds());
    }
    layoutTagRow();
    auto market = marketPriceLabel();
    auto post = postLabel();
    if (!market || !post)
        return;
    // Right-aligns the list price with the post label (its text measured in the 12-point font).
    auto const frame = market->frame();
    double const textWidth = ui::TextMetrics::shared().measure(market->text(), ui::Font::systemFont(12), { priceMeasureWidth, 0 }, ui::LineBreakMode::WordWrap).width;
    auto const postFrame = post->frame();
    market->setFrame({ postFrame.maxX() - textWidth, frame.y(), frame.width(), frame.height() });
}

void QNSpecialAreaDealListItemView::layoutTagRow()
{
    // The list price takes the price row's right end, so the points go to the tag row, in the
    // hidden discount label's place, and the discount the row shows follows them.
    auto points = pointLabel();
    auto hidden = discountLabel();
    auto shown = soldCountLabel();
    if (!points || !hidden || !shown)
        return;
    auto const start = hidden->frame().origin;
    auto const pointsSize = fittedTextSize(*points, { priceMeasureWidth, 0 });
    points->setFrame({ start.x, start.y, pointsSize.width, pointsSize.height });
    auto const shownSize = fittedTextSize(*shown, { priceMeasureWidth, 0 });
    double const x = points->text().empty() ? start.x : points->frame().maxX() + 5;
    shown->setFrame({ x, start.y, shownSize.width, shownSize.height });
}

} // namespace app
