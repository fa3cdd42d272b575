/*
 * Lays out one brand row. The cell makes its brand card once in initWithStyle and re-centres and
 * fills it on each setObject. It passes reuse on to the card and hides the base cell's hairline on
 * every layout.
 */
#include "app/home/brands/QNBrandCell.h"

#include "app/home/areas/QNBrandItem.h"
#include "app/home/areas/QNBrandView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Transaction.h"

namespace app {

// A card taller than what its row leaves below the top gap runs into the next row, which covers it.
static_assert(QNBrandView::cardHeight <= QNBrandCell::rowHeight - QNBrandCell::cardTop);

void QNBrandCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    // The frame is set before the base init runs, so the cell starts at its row height.
    setFrame({ 0, 0, 320, rowHeight });
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    m_brandView = QNBrandView::create();
    contentView()->addSubview(m_brandView);
}

void QNBrandCell::prepareForReuse()
{
    VelmoBaseCell::prepareForReuse();
    if (m_brandView)
        m_brandView->prepareForReuse();
}

void QNBrandCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    auto line = lineLayer();
    if (!line)
        return;
    // Actions are off so that the hairline collapses to an empty frame without animating. This
    // runs after the base layout, which would otherwise place the line again.
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    line->setFrame({});
    ui::Transaction::commit();
}

void QNBrandCell::setObject(base::Value const& object)
{
    VelmoBaseCell::setObject(object);
    setSelectedBackgroundView(nullptr);
    contentView()->setBackgroundColor(kd::colorWithHex(backgroundHex));
    setSelectionStyle(ui::TableCellSelectionStyle::None);
    if (!m_brandView)
        return;
    auto const card = m_brandView->frame();
    // Only x and y change: x centres the card's own width in the content view, so a 300-wide card
    // in a 320-wide row gets x = 10.
    m_brandView->setFrame({ (contentView()->frame().width() - card.width()) / 2, cardTop, card.width(), card.height() });
    // setItem runs only for a QNBrandItem; any other object leaves the card as it was.
    if (auto brand = item().isObject() ? item().objectAs<QNBrandItem>() : nullptr)
        m_brandView->setItem(brand);
}

} // namespace app
