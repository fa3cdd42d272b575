#pragma once

namespace ui {
class ScrollView;
}

namespace kd {

class RefreshTableFooterView;
class RefreshTableHeaderView;

// How the table list controllers feed their pull-to-refresh header and load-more footer from the
// table's scroll events. Either view may be missing; a view without a delegate is left alone.
namespace refresh {

constexpr double viewHeight = 65;

// While the content is pushed past the bottom of the taller of content and scroll view, the
// footer sits just below it and follows; while it is pulled below its top, the header follows.
// Neither is fed while the other loads.
void feedScroll(ui::ScrollView& scrollView, RefreshTableHeaderView* header, RefreshTableFooterView* footer);
// The release of a drag: the header or the footer, whichever is pulled out, may trigger.
void feedEndDragging(ui::ScrollView& scrollView, RefreshTableHeaderView* header, RefreshTableFooterView* footer);

} // namespace refresh

} // namespace kd
