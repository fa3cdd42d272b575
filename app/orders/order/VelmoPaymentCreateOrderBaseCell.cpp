/*
 * Gives order cells four hidden hairline layers for the card edges. initView creates them,
 * setCardEdges shows those named in a bit mask and asks for layout, and layoutSubviews places
 * them. initView must run before either, since the layers do not exist until then.
 */
#include "app/orders/order/VelmoPaymentCreateOrderBaseCell.h"

#include "app/core/VelmoFunctions.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Transaction.h"

namespace app {

namespace {

// Maps each single-bit edge to its slot, 0 to 3. Any other value, such as a combined mask, falls
// to slot 0.
int indexOf(VelmoPaymentCreateOrderBaseCell::CardEdge edge)
{
    switch (edge) {
    case VelmoPaymentCreateOrderBaseCell::LeftEdge:
        return 0;
    case VelmoPaymentCreateOrderBaseCell::RightEdge:
        return 1;
    case VelmoPaymentCreateOrderBaseCell::TopEdge:
        return 2;
    case VelmoPaymentCreateOrderBaseCell::BottomEdge:
        return 3;
    }
    return 0;
}

} // namespace

void VelmoPaymentCreateOrderBaseCell::initView()
{
    VelmoBaseCell::initView();
    setSelectionStyle(ui::TableCellSelectionStyle::None);
    if (auto line = lineLayer())
        line->setBackgroundColor(kd::colorWithHex(bottomLineHex));
    for (auto& card : m_cardLines) {
        card = ui::Layer::create();
        card->setBackgroundColor(kd::colorWithHex(cardLineHex));
        card->setHidden(true);
        contentView()->layer()->addSublayer(card);
    }
}

void VelmoPaymentCreateOrderBaseCell::setCardEdges(unsigned edges)
{
    m_cardEdges = edges;
    // Each bit is tested alone. A mask of 5 (LeftEdge | TopEdge) shows the left and top lines and
    // hides the other two.
    for (auto edge : { LeftEdge, RightEdge, TopEdge, BottomEdge })
        m_cardLines[indexOf(edge)]->setHidden(!(edges & edge));
    setNeedsLayout();
}

std::shared_ptr<ui::Layer> VelmoPaymentCreateOrderBaseCell::cardLine(CardEdge edge) const
{
    return m_cardLines[indexOf(edge)];
}

void VelmoPaymentCreateOrderBaseCell::hideBottomLine()
{
    if (auto line = lineLayer())
        line->setHidden(true);
}

std::shared_ptr<ui::Label> VelmoPaymentCreateOrderBaseCell::addLabel(ui::Rect frame, double size, long hex)
{
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(kd::colorWithHex(hex));
    label->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(label);
    return label;
}

void VelmoPaymentCreateOrderBaseCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    double const h = hairlineWidth();
    auto const size = bounds().size;
    double const right = size.width - cardInset;
    // Actions are disabled inside the transaction so the lines take their new frames without
    // animating.
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    // With a width of 320, the left line sits at x 10, the right one ends at 310, and the top and
    // bottom lines span 300.
    m_cardLines[indexOf(LeftEdge)]->setFrame({ cardInset, 0, h, size.height });
    m_cardLines[indexOf(RightEdge)]->setFrame({ right - h, 0, h, size.height });
    m_cardLines[indexOf(TopEdge)]->setFrame({ cardInset, 0, right - cardInset, h });
    m_cardLines[indexOf(BottomEdge)]->setFrame({ cardInset, size.height - h, right - cardInset, h });
    ui::Transaction::commit();
}

} // namespace app
