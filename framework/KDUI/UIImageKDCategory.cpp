/*
 * Places, clips and redraws pictures for drawing code that already holds a recording context.
 * convertRect works out where a picture lands in a rectangle for each content mode, and the
 * mode-taking drawInRect draws it there, clipping where the mode can spill. The radius overloads
 * wrap that call in a rounded clip built by addRoundedRectToPath. transformWidth and
 * imageScaleToSize each draw into a fresh bitmap at scale 1 and return its picture. Each change to
 * the context's clip or transform is bracketed by save and restore.
 */
#include "framework/KDUI/UIImageKDCategory.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/View.h"

#include <cmath>
#include <numbers>

namespace kd {

namespace {

// `size` centred in `rect`, each offset rounded down.
ui::Rect centred(ui::Rect rect, ui::Size size)
{
    // Offsets are floored, so a 10-wide size in a 25-wide rect at x 0 starts at floor(12.5 - 5) =
    // 7.
    return { rect.x() + std::floor(rect.width() / 2 - size.width / 2),
        rect.y() + std::floor(rect.height() / 2 - size.height / 2), size.width, size.height };
}

} // namespace

void addRoundedRectToPath(ui::RecordingContext& context, ui::Rect rect, double radius)
{
    context.beginPath();
    // Scaling by the radius lets every arc use radius 1; restore then drops the scale, but the
    // path keeps its points as they were placed in the scaled space.
    context.save();
    context.translate(rect.minX(), rect.minY());
    context.scale(radius, radius);
    double fw = rect.width() / radius;
    double fh = rect.height() / radius;
    // Starts midway down the right edge and rounds the four corners in turn, each arc bending
    // toward the middle of the next edge.
    context.moveTo({ fw, fh / 2 });
    context.arcTo({ fw, fh }, { fw / 2, fh }, 1);
    context.arcTo({ 0, fh }, { 0, fh / 2 }, 1);
    context.arcTo({ 0, 0 }, { fw / 2, 0 }, 1);
    context.arcTo({ fw, 0 }, { fw, fh / 2 }, 1);
    context.closePath();
    context.restore();
}

std::shared_ptr<ui::Image> transformWidth(std::shared_ptr<ui::Image> const& image, double width, double height,
    bool rotate)
{
    if (!image)
        return nullptr;
    auto orientation = image->orientation();
    bool quarterTurn = orientation == ui::ImageOrientation::Left || orientation == ui::ImageOrientation::Right;
    // A quarter-turned picture is drawn into the swapped size so that, once rotated, it covers the
    // width x height bitmap.
    ui::Size target = rotate && quarterTurn ? ui::Size { height, width } : ui::Size { width, height };

    auto bitmap = std::make_shared<ui::ImageContext>(ui::Size { width, height }, !image->hasAlpha(), 1);
    auto& context = bitmap->recording();
    if (rotate) {
        switch (orientation) {
        case ui::ImageOrientation::Down:
            context.translate(target.width, target.height);
            context.rotate(std::numbers::pi);
            break;
        // Example with width 100 and height 50: the target is 50 x 100, the quarter turn sends it
        // to x -100..0, y 0..50, and the shift by 100 brings it back to 0..100 x 0..50.
        case ui::ImageOrientation::Left:
            context.translate(target.height, 0);
            context.rotate(std::numbers::pi / 2);
            break;
        case ui::ImageOrientation::Right:
            context.translate(0, target.width);
            context.rotate(-std::numbers::pi / 2);
            break;
        case ui::ImageOrientation::Up:
            break;
        }
    }
    context.drawImage(image, { { 0, 0 }, target });
    return bitmap->image();
}

ui::Rect convertRect(std::shared_ptr<ui::Image> const& image, ui::Rect rect, ui::ContentMode mode)
{
    if (!image)
        return {};
    auto [iw, ih] = image->size();
    double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    if (iw == w && ih == h)
        return rect;

    using M = ui::ContentMode;
    switch (mode) {
    case M::ScaleAspectFit:
        // Example: a 200 x 100 picture in a 100 x 100 rect fits as 100 x floor(100*100/200) = 50,
        // centred at y + 25; filled, it is 200 x 100 at x - 50.
        if (ih < iw)
            return centred(rect, { w, std::floor(w * ih / iw) });
        return centred(rect, { std::floor(h * iw / ih), h });
    case M::ScaleAspectFill:
        if (ih < iw)
            return centred(rect, { std::floor(h * iw / ih), h });
        return centred(rect, { w, std::floor(w * ih / iw) });
    case M::Center:
        return centred(rect, { iw, ih });
    case M::Top:
        return { x + std::floor(w / 2 - iw / 2), y, iw, ih };
    case M::Bottom:
        return { x + std::floor(w / 2 - iw / 2), y + std::floor(h - ih), iw, ih };
    case M::Left:
        return { x, y + std::floor(h / 2 - ih / 2), iw, ih };
    case M::Right:
        return { x + (w - iw), y + std::floor(h / 2 - ih / 2), iw, ih };
    case M::TopLeft:
        return { x, y, iw, ih };
    case M::TopRight:
        return { x + (w - iw), y, iw, ih };
    case M::BottomLeft:
        return { x, y + std::floor(h - ih), iw, ih };
    case M::BottomRight:
        return { x + (w - iw), y + (h - ih), iw, ih };
    case M::ScaleToFill:
    case M::Redraw:
        break;
    }
    return rect;
}

void drawInRect(std::shared_ptr<ui::Image> const& image, ui::RecordingContext& context, ui::Rect rect,
    ui::ContentMode mode)
{
    if (!image)
        return;
    if (image->size() == rect.size) {
        context.drawImage(image, rect);
        return;
    }
    auto target = convertRect(image, rect, mode);
    if (mode == ui::ContentMode::ScaleAspectFit || mode == ui::ContentMode::ScaleAspectFill) {
        context.drawImage(image, target);
        return;
    }
    // Save and restore keep the clip to this call.
    context.save();
    context.clipToRect(rect);
    context.drawImage(image, target);
    context.restore();
}

void drawInRect(std::shared_ptr<ui::Image> const& image, ui::RecordingContext& context, ui::Rect rect,
    double radius)
{
    drawInRect(image, context, rect, radius, ui::ContentMode::ScaleToFill);
}

void drawInRect(std::shared_ptr<ui::Image> const& image, ui::RecordingContext& context, ui::Rect rect,
    double radius, ui::ContentMode mode)
{
    if (!image)
        return;
    // The save covers the rounded clip, so restore removes it again after drawing.
    context.save();
    if (radius != 0) {
        addRoundedRectToPath(context, rect, radius);
        context.clip();
    }
    drawInRect(image, context, rect, mode);
    context.restore();
}

std::shared_ptr<ui::Image> imageScaleToSize(std::shared_ptr<ui::Image> const& image, ui::Size size)
{
    if (!image)
        return nullptr;
    // Begin and end bracket the drawing; the picture is taken before end.
    auto context = ui::ImageContext::begin(size, /*opaque=*/false, /*scale=*/1.0);
    context->recording().drawImage(image, { { 0, 0 }, size });
    auto scaled = context->image();
    ui::ImageContext::end();
    return scaled;
}

} // namespace kd
