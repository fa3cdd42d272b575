/*
 * Builds and lays out one address row. initWithStyle creates four labels and two hidden image
 * marks in the content view, which the cell holds only weakly. setObject fills them from the row's
 * VelmoAddressListItems and sizes the name label to its text. layoutSubviews then places the
 * mobile label after the name and the tick and default mark at the right, and narrows the address
 * lines to end before the mark. setObject requests layout, so the name width it sets feeds that
 * placement.
 */
#include "app/orders/addresses/VelmoAddressListCell.h"

#include "app/orders/addresses/VelmoAddressListItems.h"
#include "app/orders/addresses/VelmoAddressListVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Transaction.h"

#include <algorithm>

namespace app {

namespace {

constexpr double nameFontSize = 16;
constexpr double streetFontSize = 13;
constexpr double areaFontSize = 13;

std::shared_ptr<ui::Label> addLabel(ui::View& parent, ui::Rect frame, double fontSize)
{
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setBackgroundColor(ui::Color::clear());
    parent.addSubview(label);
    return label;
}

std::shared_ptr<ui::ImageView> addMark(ui::View& parent, ui::Rect frame, char const* picture)
{
    auto mark = ui::ImageView::create(frame);
    mark->setImage(kd::KDURLCache::sharedCache()->imageForURL(picture));
    // The marks start hidden; setObject reveals each one according to the address.
    mark->setHidden(true);
    parent.addSubview(mark);
    return mark;
}

} // namespace

void VelmoAddressListCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    VelmoBaseCell::initWithStyle(style, std::move(reuseIdentifier));
    auto& content = *contentView();
    m_name = addLabel(content, { 15, 10, nameMaxWidth, 20 }, nameFontSize);
    // Only this frame's y and height last; layoutSubviews replaces its x and width from the name
    // label's width.
    m_mobile = addLabel(content, { 175, 10, 110, 20 }, nameFontSize);
    m_addressArea = addLabel(content, { 15, 32, 250, 16 }, areaFontSize);
    m_addressDetail = addLabel(content, { 15, 49, 250, 16 }, streetFontSize);
    // The x and y of both marks are replaced in layoutSubviews; only their sizes are kept.
    m_isDefaultTip = addMark(content, { 262, 36, 32, 14 }, "bundle://personal_address_default@2x.png");
    m_isSelectedTip = addMark(content, { 290, 28, 18, 16 }, "bundle://personal_address_selected@2x.png");
}

void VelmoAddressListCell::setObject(base::Value const& object)
{
    VelmoBaseCell::setObject(object);
    auto item = object.objectAs<VelmoAddressListItems>();
    auto address = item ? item->vo : nullptr;
    // An object that is not an address item, or an item without an address, leaves the labels
    // showing whatever a reused cell last held.
    if (!address)
        return;
    auto nameLabel = name();
    nameLabel->setText(address->receiverName);
    // The text is measured against a 300-point width and then clamped to nameMaxWidth, so a name
    // measuring 200 gets 155 and its tail is truncated.
    auto const measured = ui::TextMetrics::shared().measure(address->receiverName, nameLabel->font(), { 300, 0 },
        ui::LineBreakMode::TruncateTail);
    auto nameFrame = nameLabel->frame();
    nameLabel->setFrame({ nameFrame.x(), nameFrame.y(), std::min(measured.width, nameMaxWidth), nameFrame.height() });
    mobile()->setText(address->mobile);
    addressArea()->setText(address->provinceName + address->cityName + address->countyName);
    addressDetail()->setText(address->address);
    // Only the exact value 1 shows the default mark.
    isDefaultTip()->setHidden(address->isDefault != 1);
    isSelectedTip()->setHidden(!address->isSelected);
    setUserInteractionEnabled(true);
    setNeedsLayout();
}

void VelmoAddressListCell::layoutSubviews()
{
    VelmoBaseCell::layoutSubviews();
    auto nameLabel = name();
    auto mobileLabel = mobile();
    auto const nameFrame = nameLabel->frame();
    auto const mobileFrame = mobileLabel->frame();
    // With the name at x 15 and 80 wide, the mobile starts at 100, and on a 320-wide row it gets
    // 320 - 5 - 100 = 215.
    double const mobileX = nameFrame.x() + nameFrame.width() + mobileGap;
    mobileLabel->setFrame({ mobileX, mobileFrame.y(), std::max(0.0, bounds().width() - mobileGap - mobileX), mobileFrame.height() });
    nameLabel->setTextColor(kd::colorWithHex(0x444444));
    mobileLabel->setTextColor(kd::colorWithHex(0x444444));
    addressDetail()->setTextColor(kd::colorWithHex(0x444444));
    addressArea()->setTextColor(kd::colorWithHex(0x848484));
    // At the right, the tick, and the default mark left of it, both across the middle of the
    // address lines (below the name and mobile); the address lines end before the mark.
    double const width = bounds().width();
    // With the area line at y 32 and the street line ending at 65, the middle is 48.5.
    double const middle = (addressArea()->frame().minY() + addressDetail()->frame().maxY()) / 2;
    auto tick = isSelectedTip();
    auto mark = isDefaultTip();
    auto const tickFrame = tick->frame();
    // On a 320-wide row the 18-wide tick goes to x 290, the 32-wide mark to 290 - 6 - 32 = 252,
    // and the address lines shrink to 252 - 6 - 15 = 231.
    tick->setFrame({ width - marksRightMargin - tickFrame.width(), middle - tickFrame.height() / 2, tickFrame.width(), tickFrame.height() });
    auto const markFrame = mark->frame();
    mark->setFrame({ tick->frame().x() - marksGap - markFrame.width(), middle - markFrame.height() / 2, markFrame.width(), markFrame.height() });
    for (auto const& line : { addressArea(), addressDetail() }) {
        auto const frame = line->frame();
        line->setFrame({ frame.x(), frame.y(), std::max(0.0, mark->frame().x() - marksGap - frame.x()), frame.height() });
    }
    if (auto line = lineLayer()) {
        // Actions are disabled inside the transaction so the separator line moves at once instead
        // of animating.
        ui::Transaction::begin();
        ui::Transaction::setDisableActions(true);
        line->setFrame({ 10, bounds().height() - 1, bounds().width() - 20, 1 });
        ui::Transaction::commit();
    }
}

} // namespace app
