/*
 * Reads and sets a view's frame edges, centre, origin and size one value at a time, each setter
 * copying the frame, changing one part and setting it back. It also sums positions up the
 * superview chain. The wexo functions add frame origins only, the screenView functions also
 * subtract scroll views' content offsets, and offsetFromView stops below a given ancestor.
 */
#include "framework/KDUI/UIViewKDCategory.h"

#include "platform/ui/ScrollView.h"

namespace kd {

namespace {

void changeFrame(ui::View& view, auto change)
{
    auto frame = view.frame();
    change(frame);
    view.setFrame(frame);
}

// How far a scroll view's content is scrolled; other views move nothing, even where their
// bounds origin isn't zero.
ui::Point scrollOffset(ui::View const& view)
{
    if (auto const* scroll = dynamic_cast<ui::ScrollView const*>(&view))
        return scroll->contentOffset();
    return {};
}

} // namespace

double left(ui::View const& view)
{
    return view.frame().x();
}

void setLeft(ui::View& view, double x)
{
    changeFrame(view, [&](ui::Rect& frame) { frame.origin.x = x; });
}

double top(ui::View const& view)
{
    return view.frame().y();
}

void setTop(ui::View& view, double y)
{
    changeFrame(view, [&](ui::Rect& frame) { frame.origin.y = y; });
}

double right(ui::View const& view)
{
    auto frame = view.frame();
    return frame.x() + frame.width();
}

void setRight(ui::View& view, double right)
{
    // The width is kept: a frame at x 10 that is 100 wide, moved to right 300, gets x 200.
    changeFrame(view, [&](ui::Rect& frame) { frame.origin.x = right - frame.width(); });
}

double bottom(ui::View const& view)
{
    auto frame = view.frame();
    return frame.y() + frame.height();
}

void setBottom(ui::View& view, double bottom)
{
    changeFrame(view, [&](ui::Rect& frame) { frame.origin.y = bottom - frame.height(); });
}

double centerX(ui::View const& view)
{
    return view.center().x;
}

void setCenterX(ui::View& view, double x)
{
    view.setCenter({ x, view.center().y });
}

double centerY(ui::View const& view)
{
    return view.center().y;
}

void setCenterY(ui::View& view, double y)
{
    view.setCenter({ view.center().x, y });
}

double width(ui::View const& view)
{
    return view.frame().width();
}

void setWidth(ui::View& view, double width)
{
    changeFrame(view, [&](ui::Rect& frame) { frame.size.width = width; });
}

double height(ui::View const& view)
{
    return view.frame().height();
}

void setHeight(ui::View& view, double height)
{
    changeFrame(view, [&](ui::Rect& frame) { frame.size.height = height; });
}

double wexoScreenX(ui::View const& view)
{
    double x = 0;
    // Adds each frame x from the view up to the root, the root's own included; scrolling is
    // ignored.
    for (auto const* current = &view; current; current = current->superview().get())
        x += left(*current);
    return x;
}

double wexoScreenY(ui::View const& view)
{
    double y = 0;
    for (auto const* current = &view; current; current = current->superview().get())
        y += top(*current);
    return y;
}

double screenViewX(ui::View const& view)
{
    double x = 0;
    // Example: a view at x 30 inside a scroll view at x 0 scrolled to x 100 gives 30 + 0 - 100 =
    // -70.
    for (auto const* current = &view; current; current = current->superview().get())
        x += left(*current) - scrollOffset(*current).x;
    return x;
}

double screenViewY(ui::View const& view)
{
    double y = 0;
    for (auto const* current = &view; current; current = current->superview().get())
        y += top(*current) - scrollOffset(*current).y;
    return y;
}

ui::Rect screenFrame(ui::View const& view)
{
    return { screenViewX(view), screenViewY(view), width(view), height(view) };
}

ui::Point origin(ui::View const& view)
{
    return view.frame().origin;
}

void setOrigin(ui::View& view, ui::Point origin)
{
    changeFrame(view, [&](ui::Rect& frame) { frame.origin = origin; });
}

ui::Size size(ui::View const& view)
{
    return view.frame().size;
}

void setSize(ui::View& view, ui::Size size)
{
    changeFrame(view, [&](ui::Rect& frame) { frame.size = size; });
}

void removeAllSubviews(ui::View& view)
{
    // Re-reads the list on each pass, since every removal shrinks it; holding the last view's
    // pointer keeps it alive while it leaves.
    while (!view.subviews().empty()) {
        auto last = view.subviews().back();
        last->removeFromSuperview();
    }
}

ui::Point offsetFromView(ui::View const& view, ui::View const* ancestor)
{
    ui::Point offset;
    // The ancestor's own origin is left out; with a null or unrelated ancestor the sum runs to the
    // root. Example: a view at (5,5) in a parent at (10,0) under the ancestor gives (15,5).
    for (auto const* current = &view; current && current != ancestor; current = current->superview().get())
        offset = offset + origin(*current);
    return offset;
}

} // namespace kd
