#include "app/views/buttons/VelmoUnderlinedButton.h"

#include "platform/ui/Label.h"
#include "platform/ui/RecordingContext.h"

namespace app {

void VelmoUnderlinedButton::draw(ui::Rect rect, ui::RecordingContext& context)
{
    ui::Button::draw(rect, context);
    auto const& label = titleLabel();
    auto frame = label->frame();
    // The descender is negative: the line sits 2 points below the lowest stroke of the text.
    double y = frame.y() + frame.height() + label->font().descender() + 2;
    context.setStrokeColor(label->textColor());
    context.beginPath();
    context.moveTo({ frame.x(), y });
    context.lineTo({ frame.maxX(), y });
    context.strokePath();
}

} // namespace app
