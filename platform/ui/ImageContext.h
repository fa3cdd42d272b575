#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Geometry.h"

#include <memory>

namespace ui {

class Image;
class RecordingContext;

// A bitmap being drawn into, for code that renders a picture off screen: begin() makes one the
// current context of the calling thread, image() takes what it holds, end() drops it. Contexts nest;
// each thread has its own stack. The bitmap stays blank (transparent, or black when opaque); what
// is drawn is recorded by its recording context, and a picture taken carries that drawing.
class ImageContext : public base::Object {
    BASE_CLASS(ImageContext)
public:
    ImageContext(Size size, bool opaque, double scale);

    // A scale of 0 or less means the main screen's.
    static std::shared_ptr<ImageContext> begin(Size size, bool opaque, double scale);
    // The innermost context of this thread, or null.
    static std::shared_ptr<ImageContext> current();
    // The current context's picture; null without a context or when its size is empty.
    static std::shared_ptr<Image> imageFromCurrent();
    // Drops the innermost context of this thread; nothing without one.
    static void end();

    Size size() const { return m_size; }
    bool isOpaque() const { return m_opaque; }
    double scale() const { return m_scale; }
    std::shared_ptr<Image> image() const;
    // Where drawing into this context goes: every operation, in order.
    RecordingContext& recording() const { return *m_recording; }

private:
    Size m_size;
    bool m_opaque;
    double m_scale;
    std::shared_ptr<RecordingContext> m_recording;
};

} // namespace ui
