/*
 * Keeps a stack of image contexts for each thread. begin() pushes a new context and end() pops it,
 * so current() and imageFromCurrent() see the innermost one. image() builds a blank pixel buffer
 * of the context's size times its scale, and attaches a copy of the operations recorded so far.
 */
#include "platform/ui/ImageContext.h"

#include "platform/ui/Image.h"
#include "platform/ui/RecordingContext.h"

#include <cmath>
#include <vector>

namespace ui {

namespace {

std::vector<std::shared_ptr<ImageContext>>& stack()
{
    // thread_local, so contexts begun on one thread are invisible to current() on another.
    thread_local std::vector<std::shared_ptr<ImageContext>> contexts;
    return contexts;
}

} // namespace

ImageContext::ImageContext(Size size, bool opaque, double scale)
    : m_size(size)
    , m_opaque(opaque)
    , m_scale(scale)
    , m_recording(std::make_shared<RecordingContext>(Rect { { 0, 0 }, size }))
{
}

std::shared_ptr<ImageContext> ImageContext::begin(Size size, bool opaque, double scale)
{
    auto context = std::make_shared<ImageContext>(size, opaque, scale > 0 ? scale : Image::mainScreenScale());
    stack().push_back(context);
    return context;
}

std::shared_ptr<ImageContext> ImageContext::current()
{
    return stack().empty() ? nullptr : stack().back();
}

std::shared_ptr<Image> ImageContext::imageFromCurrent()
{
    auto context = current();
    return context ? context->image() : nullptr;
}

void ImageContext::end()
{
    if (!stack().empty())
        stack().pop_back();
}

std::shared_ptr<Image> ImageContext::image() const
{
    // Pixel sizes round up: a width of 10.5 points at scale 3 gives ceil(31.5) = 32 pixels.
    auto width = static_cast<int>(std::ceil(m_size.width * m_scale));
    auto height = static_cast<int>(std::ceil(m_size.height * m_scale));
    if (width <= 0 || height <= 0)
        return nullptr;
    Image::Pixels rgba(std::size_t(width) * height * 4, 0);
    if (m_opaque) {
        for (std::size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
    }
    auto image = Image::create(width, height, std::move(rgba), m_scale, !m_opaque);
    if (image)
        image->m_drawing = std::make_shared<std::vector<DrawOp> const>(m_recording->ops());
    return image;
}

} // namespace ui
