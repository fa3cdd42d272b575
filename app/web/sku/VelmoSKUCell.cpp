/*
 * Builds and lays out the row for one variant dimension. registerNib installs a factory that makes
 * the title, the chips' view and the separator line and hands them to the cell that loads it;
 * initWithStyle loads that nib and adds the content. Each layout pass throws the old chips away,
 * makes new ones from the shown VelmoSKUItem at the places flowChips gives, and sizes the content
 * to fit. tableViewRowHeightForObject runs the same flow to give a row height, and a tap on a chip
 * reaches the delegate as the dimension index and the value's id.
 */
#include "app/web/sku/VelmoSKUCell.h"

#include "app/records/catalogue/VelmoSKURecords.h"
#include "app/web/sku/VelmoSKUChip.h"
#include "app/web/sku/VelmoSKUItem.h"
#include "platform/base/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/TextMetrics.h"

namespace app {

namespace {

// A chip is its text's size, measured in the cell's font and wrapped at the 280 pt row width, plus
// 10 pt of width; a value with no name or an empty one gives a zero size.
ui::Size chipSize(VelmoSKUPropertyVo const& value)
{
    if (!value.vName || value.vName->empty())
        return {};
    auto text = ui::TextMetrics::shared().measure(*value.vName, ui::Font::systemFont(VelmoSKUCell::fontSize),
        { VelmoSKUCell::rowWidth, 0 }, ui::LineBreakMode::WordWrap);
    return { text.width + 10, text.height };
}

// The chips' frames, flowed into rows, and the rows' total height. `breakWhenFull`: a chip that
// exactly fills what is left of a row starts the next one too.
struct Flow {
    std::vector<ui::Rect> frames;
    double height = 0;
};

// Chips go left to right from x = 20, each 20 pt after the last. A chip that does not fit in what
// is left of the row opens a new row, which is as high as its opening chip plus 10 pt. The first
// chip always opens a row, and an empty list gives a height of 0. Example with three chips 100 pt
// wide: the first goes at x 20, the second at x 140 with 160 pt left, and the third, with only 40
// pt left, opens a second row at x 20.
Flow flowChips(std::vector<std::shared_ptr<VelmoSKUPropertyVo>> const& values, bool breakWhenFull)
{
    Flow flow;
    double x = VelmoSKUCell::rowStart;
    double rowY = 0;
    double rowHeight = 0;
    bool rowEmpty = true;
    for (auto const& value : values) {
        auto size = chipSize(*value);
        double const left = VelmoSKUCell::rowWidth - (x - VelmoSKUCell::rowStart);
        bool const full = breakWhenFull ? left <= size.width : left < size.width;
        if (rowEmpty || full) {
            // Moves down by the row just ended; on the first chip rowHeight is still 0, so the
            // first row sits at y 0.
            rowY += rowHeight;
            x = VelmoSKUCell::rowStart;
            rowHeight = size.height + 10;
            rowEmpty = false;
        }
        flow.frames.push_back({ x, rowY, size.width, size.height });
        x += size.width + VelmoSKUCell::chipSpacing;
    }
    flow.height = rowY + rowHeight;
    return flow;
}

} // namespace

void VelmoSKUCell::registerNib()
{
    // The cell keeps the content strongly but the title, chips' view and line only weakly; those
    // stay alive as subviews of the content. An owner that is not a VelmoSKUCell still gets the
    // content back, but nothing is wired into it.
    ui::NibRegistry::shared().registerNib(nibName, [](std::shared_ptr<base::Object> const& owner) {
        auto content = ui::View::create({ 0, 0, 320, titleHeight + lineHeight });
        content->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        auto title = ui::Label::create({ rowStart, 0, rowWidth, titleHeight });
        title->setFont(ui::Font::systemFont(15));
        // The chips' view starts 0 pt high right under the title, with the line at the same y;
        // layoutSubviews grows the chips' view and moves the line below it.
        auto chips = ui::View::create({ 0, titleHeight, 320, 0 });
        auto line = ui::View::create({ 0, titleHeight, 320, lineHeight });
        line->setBackgroundColor(ui::Color::hex(0xE5E5E5));
        content->addSubview(title);
        content->addSubview(chips);
        content->addSubview(line);
        if (auto cell = std::dynamic_pointer_cast<VelmoSKUCell>(owner)) {
            cell->setCustomContent(content);
            cell->setSkuTitle(title);
            cell->setSkuContentView(chips);
            cell->setSeperateLine(line);
        }
        return ui::NibRegistry::Objects { content };
    });
}

// Uses breakWhenFull true, so a chip that exactly fills the rest of a row is counted on the next
// row. An object that is not a VelmoSKUItem gives just the title and line, 45 pt.
double VelmoSKUCell::tableViewRowHeightForObject(ui::TableView&, base::Value const& object)
{
    auto item = object.objectAs<VelmoSKUItem>();
    double const rows = item ? flowChips(item->propertyList, /*breakWhenFull=*/true).height : 0;
    return rows + titleHeight + lineHeight;
}

void VelmoSKUCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    KDTableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    // Loading with the cell as owner is what fills m_customContent and the weak views, so it has
    // to run after the base init and before any of them is read.
    ui::NibRegistry::shared().load(nibName, base::sharedFrom(this));
    if (m_customContent)
        addSubview(m_customContent);
    setSelectionStyle(ui::TableCellSelectionStyle::None);
}

std::shared_ptr<VelmoSKUItem> VelmoSKUCell::skuItem() const
{
    return item().objectAs<VelmoSKUItem>();
}

void VelmoSKUCell::layoutSubviews()
{
    KDTableViewCell::layoutSubviews();
    auto shown = skuItem();
    auto chips = skuContentView();
    auto line = seperateLine();
    if (line)
        line->setHidden(!shown || !shown->lastSKU);
    if (chips) {
        // Iterates over a copy because removeFromSuperview changes the subview list being walked.
        for (auto const& view : std::vector(chips->subviews()))
            view->removeFromSuperview();
    }
    if (!shown)
        return;
    if (auto title = skuTitle()) {
        // The title is the first value's pName with a colon after it; with no values or no name it
        // reads "(null):".
        auto const& first = shown->propertyList.empty() ? nullptr : shown->propertyList.front();
        title->setText((first && first->pName ? *first->pName : std::string("(null)")) + ":");
    }
    // Uses breakWhenFull false, so here a chip that exactly fills the rest of a row stays on it.
    // frames holds one entry per value, so index i below is always in range.
    auto flow = flowChips(shown->propertyList, /*breakWhenFull=*/false);
    auto self = std::static_pointer_cast<VelmoSKUCell>(shared_from_this());
    if (chips) {
        for (std::size_t i = 0; i < shown->propertyList.size(); ++i) {
            auto const& value = *shown->propertyList[i];
            auto chip = VelmoSKUChip::create(flow.frames[i]);
            chip->setFont(ui::Font::systemFont(fontSize));
            chip->setTextAlignment(ui::TextAlignment::Center);
            chip->setNumberOfLines(0);
            chip->setLineBreakMode(ui::LineBreakMode::WordWrap);
            // The tag is the value's index in propertyList; propertyTapped reads it back to find
            // the value.
            chip->setTag(static_cast<int>(i));
            chip->setText(value.vName.value_or(""));
            auto tap = ui::TapGesture::create();
            tap->addTarget(self, &VelmoSKUCell::propertyTapped);
            chip->addGestureRecognizer(tap);
            chip->setSelectState(value.selectState);
            chips->addSubview(chip);
        }
        auto frame = chips->frame();
        frame.size.height = flow.height;
        chips->setFrame(frame);
        if (line) {
            auto lineFrame = line->frame();
            lineFrame.origin.y = frame.maxY();
            line->setFrame(lineFrame);
        }
    }
    if (m_customContent) {
        auto content = m_customContent->frame();
        // The content ends up chip rows + 45 pt high; the chooser's reloadCells reads this frame
        // as the cell's height.
        content.size.height = (chips ? chips->frame().height() : 0) + titleHeight + lineHeight;
        m_customContent->setFrame(content);
    }
}

void VelmoSKUCell::propertyTapped(ui::GestureRecognizer& tap)
{
    auto shown = skuItem();
    auto chip = tap.view();
    auto listener = delegate();
    // The tag is checked against the list shown now; a missing item, chip or delegate drops the
    // tap, and a value without a vId sends an empty id.
    if (!shown || !chip || !listener || chip->tag() < 0 || static_cast<std::size_t>(chip->tag()) >= shown->propertyList.size())
        return;
    listener->propertyDidSelected(shown->dimensionIndex, shown->propertyList[static_cast<std::size_t>(chip->tag())]->vId.value_or(""));
}

} // namespace app
