/*
 * Styles a title cell of the turned top bar: a clear label that turns red when highlighted, and a
 * bottom line inside the selected background view. Because the cell is rotated, layoutSubviews
 * uses its width as the column's height and its height as the column's width.
 * pageTopBarColumnWidthForObject sizes each column from the same 14-point text.
 */
#include "app/views/pages/VelmoScrollPageTopBarCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace app {

void VelmoScrollPageTopBarCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    kd::KDScrollPageTopBarCell::initWithStyle(style, std::move(reuseIdentifier));
    textLabel()->setBackgroundColor(ui::Color::clear());
    textLabel()->setHighlightedTextColor(ui::Color::redColor());
    textLabel()->setTextColor(ui::Color::black());
    m_bottomLineView = ui::View::create();
    m_bottomLineView->setBackgroundColor(ui::Color::orange());
    selectedBackgroundView()->addSubview(m_bottomLineView);
}

void VelmoScrollPageTopBarCell::setObject(base::Value const& object)
{
    kd::KDScrollPageTopBarCell::setObject(object);
    // A nil object leaves the earlier text in place; prepareForReuse is what empties it.
    if (object.isNil())
        return;
    textLabel()->setText(kd::topBarItemText(object).toText());
    textLabel()->setFont(ui::Font::systemFont(14));
}

void VelmoScrollPageTopBarCell::prepareForReuse()
{
    kd::KDScrollPageTopBarCell::prepareForReuse();
    textLabel()->setText("");
}

void VelmoScrollPageTopBarCell::layoutSubviews()
{
    kd::KDScrollPageTopBarCell::layoutSubviews();
    double w = frame().width();
    double h = frame().height();
    auto content = contentView();
    content->setFrame({ content->frame().x(), content->frame().y(), w, h });
    auto label = textLabel();
    // The text is fitted in {h, w}, meaning the column's width first because the cell is turned.
    auto text = ui::TextMetrics::shared().measure(label->text(), label->font(), { h, w }, label->lineBreakMode());
    // With w 40 and h 100, text of 60×17 is placed at (20, 11.5), centred in the turned column.
    label->setFrame({ (h - text.width) / 2, (w - text.height) / 2, text.width, text.height });
    label->setBackgroundColor(ui::Color::clear());
    selectedBackgroundView()->setFrame(content->frame());
    // The line sits at the cell's far edge in width (w − 1.5), which becomes the bottom of the
    // column once turned.
    m_bottomLineView->setFrame({ 0, w - 1.5, h, 1.5 });
    m_bottomLineView->setBackgroundColor(ui::Color::redColor());
}

double VelmoScrollPageTopBarCell::pageTopBarColumnWidthForObject(ui::TableView&, base::Value const& object)
{
    auto text = kd::topBarItemText(object).toText();
    // Text that measures 56 wide gives a column 96 wide.
    return ui::TextMetrics::shared().measure(text, ui::Font::systemFont(14), { 300, 20 }, ui::LineBreakMode::WordWrap).width + 40;
}

} // namespace app
