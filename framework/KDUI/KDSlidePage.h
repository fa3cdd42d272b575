#pragma once

#include "platform/base/Value.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <vector>

namespace ui {
class ViewController;
}

namespace kd {

// What the horizontal pagers (KDScrollPageController, KDHorizontalSlideViewCTL and the app's
// slide controller) ask of their page controllers, which are view controllers adopting this too.
// A page has its position in the pager's items and shows one item; loadData fetches its content
// for that item; prepareForReuse runs when the page leaves the screen for the pool.
class KDSlidePage {
public:
    virtual ~KDSlidePage() = default;
    virtual int index() const = 0;
    virtual void setIndex(int index) = 0;
    virtual void setObject(base::Value const& object) = 0;
    virtual void loadData() { }
    virtual void prepareForReuse() { }
};

// Optional: the item the page shows, so that a pager can tell it a new list's item.
class KDSlidePageObjectHook {
public:
    virtual ~KDSlidePageObjectHook() = default;
    virtual base::Value getObject() const = 0;
};

// Optional: a weak reference back to the pager that made the page.
class KDSlidePageParentHook {
public:
    virtual ~KDSlidePageParentHook() = default;
    virtual void setHParentController(std::weak_ptr<ui::ViewController> parent) = 0;
};

// The page protocol of a page controller; null when it adopts none.
KDSlidePage* slidePage(std::shared_ptr<ui::ViewController> const& page);
// A page's index, -1 for a controller that is no page.
int slidePageIndex(std::shared_ptr<ui::ViewController> const& page);
// The page among `pages` whose index is `index`; null when none is.
std::shared_ptr<ui::ViewController> slidePageForIndex(std::vector<std::shared_ptr<ui::ViewController>> const& pages, int index);
// Gives a page its index and puts its view at `frame`; false, doing nothing, for a controller that
// is no page.
bool placeSlidePage(std::shared_ptr<ui::ViewController> const& page, int index, ui::Rect frame);
// Where a pager's scroll view stands, for keeping the page across a rotation: the first page it
// shows and the part of that page scrolled past. A negative offset counts as page 0, its part
// negative.
struct PagingPosition {
    int firstVisiblePageIndex = 0;
    float percentScrolledIntoFirstVisiblePage = 0;
};
PagingPosition pagingPosition(double contentOffsetX, double pageWidth);
// The page of `count` pages `width` wide under the point `x`, from -1 (before the first) to
// `count` (past the last). Without width the quotient is NaN (read as 0) or infinite (clamped),
// never an integer out of range, and the first page under the bounds comes after the last:
// nothing is placed.
int pageAt(double x, double width, int count);
// Objects compare by identity, other values by value.
bool isSameItem(base::Value const& a, base::Value const& b);
// When the page tells its object and that is not `item`, hands it `item` (no load).
void refreshSlidePageObject(std::shared_ptr<ui::ViewController> const& page, base::Value const& item);

} // namespace kd

namespace kd {

// A page's appearance on being placed in or taken out of the pager's scroll view. A page that is
// a child of a shown pager has already been told by the platform when its view moved; it is not
// told twice, and a page that leaves is always told, so that it appears again when it is reused.
void slidePageAppear(std::shared_ptr<ui::ViewController> const& page);
void slidePageDisappear(std::shared_ptr<ui::ViewController> const& page);

} // namespace kd
