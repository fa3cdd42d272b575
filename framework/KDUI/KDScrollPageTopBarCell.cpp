/*
 * Creates the plain text titles of the scroll-page bar and sets up the base title cell. That cell
 * turns its content view and its selected-background view a quarter turn clockwise.
 */
#include "framework/KDUI/KDScrollPageTopBarCell.h"

#include "framework/KDUI/KDScrollPageTopBar.h"

namespace kd {

std::shared_ptr<KDScrollPageTopBarItem> KDScrollPageTopBarItem::create(std::string text)
{
    auto item = std::make_shared<KDScrollPageTopBarItem>();
    item->setText(std::move(text));
    return item;
}

// A titled item gives its own text, and a text value is returned as it is. Any other value gives
// an empty value.
base::Value topBarItemText(base::Value const& item)
{
    if (auto titled = item.objectAs<KDScrollPageTopBarItem>())
        return titled->text();
    if (item.isText())
        return item;
    return {};
}

void KDScrollPageTopBarCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    ui::TableCell::initWithStyle(style, std::move(reuseIdentifier));
    auto content = contentView();
    // The content's frame is read before the turn and set again after it, so the turned content
    // keeps the rectangle it had.
    auto contentFrame = content->frame();
    content->setTransform(quarterTurnClockwise());
    content->setFrame(contentFrame);
    auto selection = ui::View::create({ 0, 0, frame().width(), frame().height() });
    selection->setTransform(quarterTurnClockwise());
    setSelectedBackgroundView(selection);
}

double KDScrollPageTopBarCell::pageTopBarColumnWidthForObject(ui::TableView&, base::Value const&)
{
    return 60.0;
}

} // namespace kd
