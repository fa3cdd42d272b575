#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <memory>

// Frame geometry and view-tree operations on any view, used by nearly every view of the app.
// Each setter changes one value of the frame (or centre) and keeps the rest. They keep no state
// of their own. Main thread only.
namespace kd {

double left(ui::View const& view);
void setLeft(ui::View& view, double x);
double top(ui::View const& view);
void setTop(ui::View& view, double y);
// Moves the view so that its right edge lands on `right`; the width is kept.
double right(ui::View const& view);
void setRight(ui::View& view, double right);
// Moves the view so that its bottom edge lands on `bottom`; the height is kept.
double bottom(ui::View const& view);
void setBottom(ui::View& view, double bottom);
double centerX(ui::View const& view);
void setCenterX(ui::View& view, double x);
double centerY(ui::View const& view);
void setCenterY(ui::View& view, double y);
double width(ui::View const& view);
void setWidth(ui::View& view, double width);
double height(ui::View const& view);
void setHeight(ui::View& view, double height);

// Sums of left (top) over the view and all its ancestors, ignoring scrolling.
double wexoScreenX(ui::View const& view);
double wexoScreenY(ui::View const& view);
// The same, less the scroll offset of every scroll view on the way, the view itself included.
double screenViewX(ui::View const& view);
double screenViewY(ui::View const& view);
// (screenViewX, screenViewY) with the view's size.
ui::Rect screenFrame(ui::View const& view);

ui::Point origin(ui::View const& view);
void setOrigin(ui::View& view, ui::Point origin);
ui::Size size(ui::View const& view);
void setSize(ui::View& view, ui::Size size);

// The view itself when it is a T, otherwise the first T found depth-first among its subviews
// (a whole subtree before the next sibling); null when none is.
template<typename T>
std::shared_ptr<T> descendantOrSelfWithClass(ui::View& view)
{
    return view.findKind<T>();
}

// The view itself when it is a T, otherwise the nearest ancestor that is; null when none is.
template<typename T>
std::shared_ptr<T> ancestorOrSelfWithClass(ui::View& view)
{
    for (auto current = base::sharedFrom(&view); current; current = current->superview()) {
        if (auto found = std::dynamic_pointer_cast<T>(current))
            return found;
    }
    return nullptr;
}

// Removes the last subview again and again until none is left.
void removeAllSubviews(ui::View& view);

// The sum of left and top of the view and of each ancestor in turn, stopping before `ancestor`
// or at the top of the tree (so a view that is no ancestor counts as null); (0, 0) for the view
// itself.
ui::Point offsetFromView(ui::View const& view, ui::View const* ancestor);

} // namespace kd
