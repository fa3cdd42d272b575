/*
 * Builds and fills a row of the my-envelopes list. Four plain labels are made once in
 * initWithStyle and filled from a QNMyFendraItem in setObject. layoutSubviews then places the
 * amount flush right and the state label just left of it, each sized to its text.
 */
#include "app/envelopes/mine/QNMyFendraCell.h"

#include "app/envelopes/mine/QNMyFendraItem.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextMetrics.h"

namespace app {

namespace {

// Adds a label with the system font, a hex text colour and a clear background to the parent. The
// parent holds the label; the cell keeps only a weak reference to it.
std::shared_ptr<ui::Label> addLabel(ui::View& parent, ui::Rect frame, double fontSize, long hex)
{
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(kd::colorWithHex(hex));
    label->setBackgroundColor(ui::Color::clear());
    parent.addSubview(label);
    return label;
}

} // namespace

void QNMyFendraCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    auto& content = *contentView();
    m_canUseDateLabel = addLabel(content, { 15, 7, 160, 20 }, 15, 0x333333);
    m_overdueDateLabel = addLabel(content, { 15, 28, 160, 16 }, 11, 0x999999);
    // The amount and state frames here only fix their y and height; layoutSubviews recomputes
    // their x and width from the text.
    m_addScoreLabel = addLabel(content, { 250, 15, 55, 21 }, 17, 0xF05044);
    m_fendraTypeLabel = addLabel(content, { 200, 18, 30, 15 }, 11, 0x999999);
}

void QNMyFendraCell::setObject(base::Value const& object)
{
    VelmoBaseCell::setObject(object);
    // Rows show no highlight when tapped.
    setSelectionStyle(ui::TableCellSelectionStyle::None);
    auto item = object.objectAs<QNMyFendraItem>();
    // A non-envelope object leaves the labels showing whatever they last held.
    if (!item)
        return;
    overdueDateLabel()->setText(item->overdueTimeString);
    canUseDateLabel()->setText(item->startTimeString);
    addScoreLabel()->setText("+" + item->scoreAdd);
    std::string state;
    switch (item->fendraUseType) {
    case QNMyFendraItem::useTypeUsed:
        state = "已使用";
        break;
    case QNMyFendraItem::useTypeNotUsed:
        // A not-used envelope shows a state only when it has expired. Otherwise the state stays
        // empty, and that empty text is still set below, so a reused cell drops its old state.
        if (item->fendraOverdueType == QNMyFendraItem::overdueTypeExpired)
            state = "已过期";
        break;
    case QNMyFendraItem::useTypeInUse:
        state = "使用中";
        break;
    default:
        break;
    }
    fendraTypeLabel()->setText(std::move(state));
    setNeedsLayout();
}

void QNMyFendraCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    auto& metrics = ui::TextMetrics::shared();
    auto amount = addScoreLabel();
    auto state = fendraTypeLabel();
    auto const amountFrame = amount->frame();
    // Example: in a 320-wide cell where "+5" measures 18 points, the amount goes at x 287 (320 −
    // 18 − 15). A state 33 points wide then goes at 229 (287 − 25 − 33).
    double const amountWidth = metrics.width(amount->text(), ui::Font::systemFont(17));
    double const amountX = bounds().width() - amountWidth - 15;
    amount->setFrame({ amountX, amountFrame.y(), amountWidth, amountFrame.height() });
    auto const stateFrame = state->frame();
    double const stateWidth = metrics.width(state->text(), ui::Font::systemFont(11));
    state->setFrame({ amountX - 25 - stateWidth, stateFrame.y(), stateWidth, stateFrame.height() });
    // Colours the base cell's line layer, if it has one, with the light hairline grey.
    if (auto line = lineLayer())
        line->setBackgroundColor(kd::colorWithHex(hairlineHex));
}

} // namespace app
