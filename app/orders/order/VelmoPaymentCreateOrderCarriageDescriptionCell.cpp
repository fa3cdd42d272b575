/*
 * Shows a wrapped postage description whose row height comes from the same width and font the
 * label uses. tableViewRowHeightForObject and layoutSubviews both measure against the screen width
 * less the two card insets, so the height given to the table matches the label's frame.
 */
#include "app/orders/order/VelmoPaymentCreateOrderCarriageDescriptionCell.h"

#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace app {

namespace {

constexpr double fontSize = 14;
constexpr double padding = 10;

double textWidth()
{
    return ui::Screen::main().bounds().width() - 2 * VelmoPaymentCreateOrderBaseCell::cardInset;
}

double textHeight(std::string const& text)
{
    return ui::TextMetrics::shared().measure(text, ui::Font::systemFont(fontSize), { textWidth(), 0 }, ui::LineBreakMode::WordWrap).height;
}

} // namespace

double VelmoPaymentCreateOrderCarriageDescriptionCell::tableViewRowHeightForObject(ui::TableView&, base::Value const& object)
{
    auto item = object.objectAs<VelmoPaymentCreateOrderCarriageDescriptionItem>();
    if (!item)
        return padding;
    // Padding is split evenly above and below the text, after the item's top gap. Text 34 high
    // with a top of 8 gives a row of 52 and a label at y 13.
    return textHeight(item->text) + padding + item->top;
}

void VelmoPaymentCreateOrderCarriageDescriptionCell::initView()
{
    VelmoPaymentCreateOrderBaseCell::initView();
    contentView()->setBackgroundColor(kd::colorWithHex(groundHex));
    auto content = addLabel({ cardInset, 0, textWidth(), 0 }, fontSize, textHex);
    // Zero lines lets the label wrap to as many lines as the measured text needs.
    content->setNumberOfLines(0);
    m_contentLabel = content;
}

void VelmoPaymentCreateOrderCarriageDescriptionCell::setObject(base::Value const& object)
{
    VelmoPaymentCreateOrderBaseCell::setObject(object);
    auto item = object.objectAs<VelmoPaymentCreateOrderCarriageDescriptionItem>();
    // A non-item object clears the text rather than keeping the old one.
    contentLabel()->setText(item ? item->text : std::string {});
    setNeedsLayout();
}

void VelmoPaymentCreateOrderCarriageDescriptionCell::layoutSubviews()
{
    VelmoPaymentCreateOrderBaseCell::layoutSubviews();
    auto item = object().objectAs<VelmoPaymentCreateOrderCarriageDescriptionItem>();
    double const top = item ? item->top : 0;
    auto content = contentLabel();
    content->setFrame({ cardInset, top + padding / 2, textWidth(), textHeight(content->text()) });
}

} // namespace app
