#include "platform/ui/GradientLayer.h"

#include "platform/ui/RecordingContext.h"

namespace ui {

void GradientLayer::renderOwnContent(RecordingContext& context) const
{
    // Recorded as one fill per colour stop; no pixels are blended.
    for (auto const& color : m_colors) {
        context.setFillColor(color);
        context.fillRect(bounds());
    }
}

} // namespace ui
