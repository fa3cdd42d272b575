/*
 * A horizontal pager that builds each page as a child controller of instanceClass() and handles
 * jumps of two or more pages in its own way. Such a jump does not scroll across the pages in
 * between. It places the target page in the slot next to the current one, scrolls a single page,
 * and then callBack moves the page to its real slot. m_pageGap carries the jump from
 * toPageWithAnimate to tilePages and callBack. m_clickedPage lets only the clicked page load in
 * the first shouldLoadPlacedPage check after toPageAnimate.
 */
#include "app/views/pages/VelmoHorizontalSlideVCL.h"

#include "platform/base/ClassRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

#include <cstdlib>

namespace app {

void VelmoHorizontalSlideVCL::viewDidUnload()
{
    kd::KDHorizontalSlideViewCTL::viewDidUnload();
    // A click left over from before the unload would otherwise filter the next page load.
    m_clickedPage = -1;
    if (pagingScrollView())
        pagingScrollView()->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>());
}

VelmoHorizontalSlideVCL::Page VelmoHorizontalSlideVCL::makeChildPage(int index)
{
    // For index 3 the params are {"pageType": 3}; a page that fails to build is returned as null
    // and is never added as a child.
    auto params = base::Value::emptyDictionary();
    params.set("pageType", index);
    auto page = kd::KDBaseViewCTL::makeNamedWithParams(instanceClass(), params);
    if (!page)
        return nullptr;
    addChildViewController(page);
    return page;
}

VelmoHorizontalSlideVCL::Page VelmoHorizontalSlideVCL::makePage(int index)
{
    auto page = makeChildPage(index);
    // Only pages that implement the hook get a back-reference, and it is weak so that a page does
    // not keep this controller alive.
    if (auto* parentHook = dynamic_cast<kd::KDSlidePageParentHook*>(page.get()))
        parentHook->setHParentController(base::weakFrom(this));
    return page;
}

void VelmoHorizontalSlideVCL::pageDidLeave(Page const& page)
{
    kd::slidePageDisappear(page);
    // The page is reset after its disappearance, so a recycled page starts clean when it is
    // reused.
    if (auto* protocol = kd::slidePage(page))
        protocol->prepareForReuse();
}

bool VelmoHorizontalSlideVCL::shouldLoadPlacedPage(int index)
{
    // If page 4 was clicked, placing page 3 returns false and placing page 4 returns true; either
    // call clears the click, so only the first check is filtered.
    if (m_clickedPage == -1)
        return true;
    bool load = m_clickedPage == index;
    m_clickedPage = -1;
    return load;
}

void VelmoHorizontalSlideVCL::refreshShownPage(Page const& page, int index)
{
    // The index must lie inside items(); nothing here checks the range.
    kd::refreshSlidePageObject(page, items()[static_cast<std::size_t>(index)]);
}

void VelmoHorizontalSlideVCL::tilePages()
{
    // Base tiling waits while a jump of two or more pages is in flight; callBack clears m_pageGap
    // afterwards.
    if (m_pageGap >= 2)
        return;
    kd::KDHorizontalSlideViewCTL::tilePages();
}

void VelmoHorizontalSlideVCL::toPageWithAnimate(unsigned page, bool animate)
{
    auto scroll = pagingScrollView();
    if (!scroll)
        return;
    int current = currentIndex();
    int target = static_cast<int>(page);
    // From page 2, a target of 3 gives a gap of 1 (a plain scroll) and a target of 5 gives a gap
    // of 3 (a jump).
    m_pageGap = std::abs(current - target);
    if (m_pageGap < 2) {
        scroll->scrollRectToVisible(rectForPage(target), animate);
        return;
    }
    // A jump reads the target's item: an index past the list is not followed.
    if (page >= items().size()) {
        m_pageGap = 0;
        return;
    }
    auto controller = dequeueRecycledPage();
    if (!controller)
        controller = makeChildPage(target);
    auto* protocol = kd::slidePage(controller);
    if (!protocol) {
        // With no slide-page protocol the jump is dropped, and clearing the gap lets tiling run
        // again.
        m_pageGap = 0;
        return;
    }
    protocol->setIndex(target);
    m_moveToPageIndex = target;
    // The target takes the frame of the neighbouring slot. For current 2 and target 5 it sits at
    // slot 3, so the animation covers one page only.
    int neighbour = current < target ? current + 1 : current - 1;
    controller->view()->setFrame(frameForPageAtIndex(static_cast<unsigned>(neighbour)));
    setSelectedPage(target);
    scroll->addSubview(controller->view());
    addVisiblePage(controller);
    // The item is set only after the page is in the scroll view and recorded as visible; loadData
    // then reads it.
    protocol->setObject(items().at(page));
    protocol->loadData();
    kd::slidePageAppear(controller);
    scroll->scrollRectToVisible(rectForPage(neighbour), animate);
}

void VelmoHorizontalSlideVCL::toPageAnimate(unsigned page, bool animate)
{
    m_clickedPage = static_cast<int>(page);
    toPageWithAnimate(page, animate);
}

void VelmoHorizontalSlideVCL::callBack()
{
    if (m_pageGap >= 2) {
        // After a jump, every visible page except the target is recycled. The first page that
        // remains is reconfigured for its own index and shown at its real rect without animation.
        // The gap is cleared before the base callBack runs, so tiling resumes there.
        recycleWhere([&](int index) { return index != m_moveToPageIndex; });
        if (!visiblePages().empty()) {
            auto page = visiblePages().front();
            int index = kd::slidePageIndex(page);
            configurePage(page, index);
            if (pagingScrollView())
                pagingScrollView()->scrollRectToVisible(rectForPage(index), /*animated=*/false);
        }
        m_pageGap = 0;
    }
    kd::KDHorizontalSlideViewCTL::callBack();
}

void VelmoHorizontalSlideVCL::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView)
{
    kd::KDHorizontalSlideViewCTL::scrollViewDidEndScrollingAnimation(scrollView);
    // Clears any click that no placed page consumed, so it cannot filter later loads.
    m_clickedPage = -1;
}

void VelmoHorizontalSlideVCL::hideArrowButtonAlltime()
{
    // Missing arrows are skipped; alpha 0 together with disabled interaction leaves nothing
    // visible that can be tapped.
    for (auto const& arrow : { leftArrowButton(), rightArrowButton() }) {
        if (!arrow)
            continue;
        arrow->setAlpha(0);
        arrow->setUserInteractionEnabled(false);
    }
}

} // namespace app
