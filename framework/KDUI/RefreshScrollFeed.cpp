/*
 * For each scroll event and drag release, decides whether to place and feed the header, the footer
 * or neither, so only one of them runs its pull logic while the other loads.
 */
#include "framework/KDUI/RefreshScrollFeed.h"

#include "framework/KDUI/RefreshTableFooterView.h"
#include "framework/KDUI/RefreshTableHeaderView.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace kd::refresh {

void feedScroll(ui::ScrollView& scrollView, RefreshTableHeaderView* header, RefreshTableFooterView* footer)
{
    double width = scrollView.frame().width();
    int footerState = footer ? footer->state() : 0;
    int headerState = header ? header->state() : 0;
    double offset = scrollView.contentOffset().y;
    double bottom = offset + scrollView.frame().height();
    // base is the edge the footer hangs from. With 300 of content in a 500-tall view it is 500, so
    // an offset of 10 gives bottom 510 and the footer is placed at y = 500.
    double base = std::max(scrollView.contentSize().height, scrollView.frame().height());

    if (footer && footer->delegate() && !footer->IsLoadComplete() && bottom > base && headerState != RefreshLoading) {
        footer->setFrame({ 0, base, width, viewHeight });
        footer->Footer_RefreshScrollViewDidScroll(scrollView);
    }
    if (header && header->delegate() && offset < 0) {
        // A loading footer keeps the header from being placed or fed at all.
        if (footerState == RefreshLoading)
            return;
        header->setFrame({ 0, -viewHeight, width, viewHeight });
        header->nuvoRefreshScrollViewDidScroll(scrollView);
    }
}

void feedEndDragging(ui::ScrollView& scrollView, RefreshTableHeaderView* header, RefreshTableFooterView* footer)
{
    int footerState = footer ? footer->state() : 0;
    int headerState = header ? header->state() : 0;
    double offset = scrollView.contentOffset().y;

    if (header && header->delegate() && offset < 0 && footerState != RefreshLoading)
        header->nuvoRefreshScrollViewDidEndDragging(scrollView);
    double bottom = offset + scrollView.frame().height();
    // This compares against the content height alone, but the footer's own release check adds the
    // view height and triggerDistance, so a short list loads nothing until it is pulled past that
    // mark.
    if (footer && footer->delegate() && !footer->IsLoadComplete() && bottom > scrollView.contentSize().height && headerState != RefreshLoading)
        footer->Footer_RefreshScrollViewDidEndDragging(scrollView);
}

} // namespace kd::refresh
