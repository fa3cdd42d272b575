/*
 * Shows a loading row as an activity label in the content view, drawn as a white box with a light
 * grey 1-point border. setObject copies the KDLoadingItem's text into the label and layoutSubviews
 * frames it. Both first run the superclass's version and do nothing more when the cell's item is
 * not a KDLoadingItem.
 */
#include "framework/KDUI/KDLoadingCell.h"

#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDActivityLabel.h"
#include "framework/KDUI/KDTableItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace kd {

void KDLoadingCell::initWithStyle(ui::TableCellStyle style, std::optional<std::string> reuseIdentifier)
{
    KDTableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    // The label is made with an empty frame; layoutSubviews gives it its real one.
    m_activityLabel = KDActivityLabel::create({}, 2, "");
    contentView()->addSubview(m_activityLabel);
    setBackgroundView(ui::View::create());
    m_activityLabel->layer()->setBorderWidth(1.0);
    m_activityLabel->layer()->setBorderColor(ui::Color::lightGray());
    m_activityLabel->setBackgroundColor(ui::Color::whiteColor());
}

void KDLoadingCell::setObject(base::Value const& object)
{
    KDTableViewCell::setObject(object);
    auto loading = item().objectAs<KDLoadingItem>();
    if (!loading || !m_activityLabel || !m_activityLabel->label())
        return;
    m_activityLabel->label()->setText(loading->text.value_or(""));
}

void KDLoadingCell::layoutSubviews()
{
    KDTableViewCell::layoutSubviews();
    auto loading = item().objectAs<KDLoadingItem>();
    if (!loading || !m_activityLabel)
        return;
    double margin = groupedCellMargin();
    auto size = bounds().size;
    // With a margin of 10 and bounds of 320 by 44 this gives x 10, y 3 and a size of 300 by 38. In
    // a grouped table x is 0 and the width stays 300.
    m_activityLabel->setFrame({ loading->isGroupTable ? 0 : margin, 3, size.width - 2 * margin, size.height - 6 });
}

} // namespace kd
