/*
 * Lays out one receiver line: a title label and a wrapping content label, both at 14 points. The
 * row-height function and layoutSubviews both call measure(), so the row's height and the label
 * frames come from the same title size and the same content width. setObject only sets the texts
 * and asks for layout. layoutSubviews reads the item again from object() and places both labels.
 */
#include "app/orders/order/VelmoPaymentCreateOrderReceiverCell.h"

#include "app/orders/order/VelmoPaymentCreateOrderItems.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace app {

namespace {

constexpr double receiverFontSize = 14;
// The title's width and the margins around the text: the text gets the rest of the screen.
constexpr double textMargins = 34;

// Sizes taken from one item: the title's box, plus the height the text wraps to in the width left
// after the title.
struct Measures {
    ui::Size title;
    double contentHeight = 0;
    double contentWidth = 0;
};

Measures measure(VelmoPaymentCreateOrderReceiverItem const& item)
{
    auto const& metrics = ui::TextMetrics::shared();
    auto const font = ui::Font::systemFont(receiverFontSize);
    Measures result;
    // The title is measured against a 200 by 30 box with word wrapping.
    result.title = metrics.measure(item.title, font, { 200, 30 }, ui::LineBreakMode::WordWrap);
    // Example: on a 375-wide screen with a title 70 wide, the text gets 375 − 70 − 34 = 271
    // points.
    result.contentWidth = ui::Screen::main().bounds().width() - result.title.width - textMargins;
    result.contentHeight = metrics.measure(item.text, font, { result.contentWidth, 0 }, ui::LineBreakMode::WordWrap).height;
    return result;
}

} // namespace

double VelmoPaymentCreateOrderReceiverCell::tableViewRowHeightForObject(ui::TableView&, base::Value const& object)
{
    auto item = object.objectAs<VelmoPaymentCreateOrderReceiverItem>();
    if (!item)
        return lineHeight;
    auto const measures = measure(*item);
    // Text that fits in one 23-point line keeps the standard row height.
    if (measures.contentHeight <= lineHeight)
        return lineHeight;
    // Taller text adds its extra height. A title 17 high over text 51 high gives 23 − 17 + 51 =
    // 57. With layoutSubviews' top of (23 − 17) / 2 = 3, that leaves 3 points below the text as
    // well.
    return lineHeight - measures.title.height + measures.contentHeight;
}

void VelmoPaymentCreateOrderReceiverCell::initView()
{
    VelmoPaymentCreateOrderBaseCell::initView();
    contentView()->setBackgroundColor(kd::colorWithHex(groundHex));
    // The base cell's bottom hairline stays: it parts one receiver line from the next.
    setCardEdges(LeftEdge | RightEdge);
    // Both frames start zero-wide; layoutSubviews gives them real sizes once an item is known.
    m_titleLabel = addLabel({ titleX, 0, 0, lineHeight }, receiverFontSize);
    auto content = addLabel({ titleX, 0, 0, lineHeight }, receiverFontSize);
    content->setNumberOfLines(0);
    m_contentLabel = content;
}

void VelmoPaymentCreateOrderReceiverCell::setObject(base::Value const& object)
{
    VelmoPaymentCreateOrderBaseCell::setObject(object);
    auto item = object.objectAs<VelmoPaymentCreateOrderReceiverItem>();
    titleLabel()->setText(item ? item->title : std::string {});
    contentLabel()->setText(item ? item->text : std::string {});
    setNeedsLayout();
}

void VelmoPaymentCreateOrderReceiverCell::layoutSubviews()
{
    VelmoPaymentCreateOrderBaseCell::layoutSubviews();
    auto item = object().objectAs<VelmoPaymentCreateOrderReceiverItem>();
    // Without a receiver item, the labels keep whatever frames they last had.
    if (!item)
        return;
    auto const measures = measure(*item);
    double const top = (lineHeight - measures.title.height) / 2;
    titleLabel()->setFrame({ titleX, top, measures.title.width, measures.title.height });
    // The content label is never shorter than the title, so a one-line text still lines up with
    // it.
    contentLabel()->setFrame({ titleX + measures.title.width, top, measures.contentWidth, std::max(measures.contentHeight, measures.title.height) });
}

} // namespace app
