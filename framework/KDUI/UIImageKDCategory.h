#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

namespace ui {
class Image;
class RecordingContext;
enum class ContentMode;
}

// Drawing operations on pictures: placing a picture in a rectangle by content mode (the URL image
// view draws this way), rounded drawing, and redrawn copies. Drawing goes to the context the
// caller's drawing pass hands over. A null picture draws nothing and yields nothing. Main thread
// only.
namespace kd {

// Adds a closed rounded rectangle to the context's path (a new path is begun first); the path
// stays after the operation. The radius must not be 0.
void addRoundedRectToPath(ui::RecordingContext& context, ui::Rect rect, double radius);

// A new picture of width x height points at scale 1, the picture redrawn into it. With `rotate`,
// a picture meant to be shown turned is drawn turned upright (a quarter-turned one into the swapped
// size within that bitmap).
std::shared_ptr<ui::Image> transformWidth(std::shared_ptr<ui::Image> const& image, double width, double height,
    bool rotate);

// The rectangle the picture is drawn in when placed in `rect` by `mode`. The aspect modes scale
// the picture's longer side only by whether it is wider than high, whatever the rectangle's shape.
ui::Rect convertRect(std::shared_ptr<ui::Image> const& image, ui::Rect rect, ui::ContentMode mode);

// Draws the picture placed in `rect` by `mode`, clipped to `rect` except in the aspect modes (an
// aspect-filled picture may spill over). A picture of the rectangle's size is drawn into it as is.
void drawInRect(std::shared_ptr<ui::Image> const& image, ui::RecordingContext& context, ui::Rect rect,
    ui::ContentMode mode);
// The same within a rounded rectangle of `radius` (no rounding for 0); scale-to-fill by default.
void drawInRect(std::shared_ptr<ui::Image> const& image, ui::RecordingContext& context, ui::Rect rect,
    double radius);
void drawInRect(std::shared_ptr<ui::Image> const& image, ui::RecordingContext& context, ui::Rect rect,
    double radius, ui::ContentMode mode);

// A new picture of `size` points at scale 1 (whatever the screen's), the picture drawn to fill it.
std::shared_ptr<ui::Image> imageScaleToSize(std::shared_ptr<ui::Image> const& image, ui::Size size);

} // namespace kd
