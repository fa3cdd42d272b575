/*
 * Stacks the button's image above its title and centres the pair as one block vertically, after
 * the base button has laid them out its own way.
 */
#include "app/views/buttons/VelmoTabButton.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace app {

void VelmoTabButton::initWithFrame(ui::Rect frame)
{
    ui::Button::initWithFrame(frame);
    initContent();
}

void VelmoTabButton::initContent()
{
    m_vGap = 3;
    m_verticalLayout = true;
    titleLabel()->setTextAlignment(ui::TextAlignment::Center);
}

void VelmoTabButton::layoutSubviews()
{
    ui::Button::layoutSubviews();
    if (!m_verticalLayout)
        return;
    auto size = frame().size;
    auto const& image = imageView()->image();
    ui::Size imageSize = image ? image->size() : ui::Size {};
    auto label = titleLabel();
    // The title's height is measured from its text, font and line-break mode, not taken from the
    // label's frame.
    double titleHeight = ui::TextMetrics::shared().measure(label->text(), label->font(), { 0, label->frame().height() }, label->lineBreakMode()).height;
    // For a 60-point button, a 24-point image, a 17-point title and a gap of 3: (60 - 44) / 2 = 8,
    // so the image spans 8 to 32 and the title starts at 35.
    double top = (size.height - (m_vGap + titleHeight + imageSize.height)) / 2;
    imageView()->setFrame({ (size.width - imageSize.width) / 2, top, imageSize.width, imageSize.height });
    label->setFrame({ 0, top + imageSize.height + m_vGap, size.width, titleHeight });
}

} // namespace app
