/*
 * Adds long jumps and tapped-page loading to a horizontal pager, for either pager base. A jump of
 * two or more pages sets m_pageGap, places the target page beside the current one and scrolls
 * there. While the gap is set, tilePages is skipped; callBack then recycles every other page,
 * snaps to the target's own slot without animation, and clears the gap. m_clickedPage, set by
 * toPageAnimate, lets only the tapped page load when it is placed. The explicit instantiations at
 * the end are the only ones these out-of-line member definitions provide.
 */
#include "app/navigation/VelmoHorizontalSlideVCL.h"

#include "framework/KDUI/KDHorizontalSlidePagerImpl.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

#include <cstdlib>

namespace app {

template<class PagerBase>
void VelmoHorizontalSlidePager<PagerBase>::viewDidUnload()
{
    PagerBase::viewDidUnload();
    // -1 means no tapped page; clearing the delegate stops the scroll view calling into the pager
    // after unload.
    m_clickedPage = -1;
    if (this->pagingScrollView())
        this->pagingScrollView()->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>());
}

template<class PagerBase>
typename VelmoHorizontalSlidePager<PagerBase>::Page VelmoHorizontalSlidePager<PagerBase>::makeChildPage(int index)
{
    auto params = base::Value::emptyDictionary();
    // Each child page gets its index as "pageType" and is made from the pager's instance class.
    params.set("pageType", index);
    auto page = kd::KDBaseViewCTL::makeNamedWithParams(this->instanceClass(), params);
    if (!page)
        return nullptr;
    this->addChildViewController(page);
    return page;
}

template<class PagerBase>
typename VelmoHorizontalSlidePager<PagerBase>::Page VelmoHorizontalSlidePager<PagerBase>::makePage(int index)
{
    auto page = makeChildPage(index);
    if (auto* parentHook = dynamic_cast<kd::KDSlidePageParentHook*>(page.get()))
        parentHook->setHParentController(base::weakFrom(this));
    return page;
}

template<class PagerBase>
void VelmoHorizontalSlidePager<PagerBase>::pageDidLeave(Page const& page)
{
    kd::slidePageDisappear(page);
    if (auto* protocol = kd::slidePage(page))
        protocol->prepareForReuse();
}

template<class PagerBase>
bool VelmoHorizontalSlidePager<PagerBase>::shouldLoadPlacedPage(int index)
{
    if (m_clickedPage == -1)
        return true;
    // The mark is used once. With m_clickedPage = 3, index 3 loads, and whichever index is asked
    // first clears the mark: a first query for 2 returns false, and later queries return true.
    bool load = m_clickedPage == index;
    m_clickedPage = -1;
    return load;
}

template<class PagerBase>
void VelmoHorizontalSlidePager<PagerBase>::refreshShownPage(Page const& page, int index)
{
    kd::refreshSlidePageObject(page, this->items()[static_cast<std::size_t>(index)]);
}

template<class PagerBase>
void VelmoHorizontalSlidePager<PagerBase>::tilePages()
{
    if (m_pageGap >= 2)
        return;
    PagerBase::tilePages();
}

template<class PagerBase>
void VelmoHorizontalSlidePager<PagerBase>::toPageWithAnimate(unsigned page, bool animate)
{
    auto scroll = this->pagingScrollView();
    if (!scroll)
        return;
    int current = this->currentIndex();
    int target = static_cast<int>(page);
    // From index 1 to 5 the gap is 4: the page for 5 is framed in slot 2 and scrolled to. From 3
    // to 4 the gap is 1, and a plain scroll runs.
    m_pageGap = std::abs(current - target);
    if (m_pageGap < 2) {
        scroll->scrollRectToVisible(this->rectForPage(target), animate);
        return;
    }
    // A jump reads the target's item: an index past the list is not followed.
    if (page >= this->items().size()) {
        // Clearing the gap lets tilePages run again.
        m_pageGap = 0;
        return;
    }
    auto controller = this->dequeueRecycledPageForIndex(target);
    if (!controller)
        controller = makeChildPage(target);
    auto* protocol = kd::slidePage(controller);
    if (!protocol) {
        m_pageGap = 0;
        return;
    }
    protocol->setIndex(target);
    m_moveToPageIndex = target;
    // The slot next to the current page, on the side of the target.
    int neighbour = current < target ? current + 1 : current - 1;
    controller->view()->setFrame(this->frameForPageAtIndex(static_cast<unsigned>(neighbour)));
    this->setSelectedPage(target);
    scroll->addSubview(controller->view());
    this->addVisiblePage(controller);
    protocol->setObject(this->items().at(page));
    protocol->loadData();
    kd::slidePageAppear(controller);
    scroll->scrollRectToVisible(this->rectForPage(neighbour), animate);
}

template<class PagerBase>
void VelmoHorizontalSlidePager<PagerBase>::toPageAnimate(unsigned page, bool animate)
{
    m_clickedPage = static_cast<int>(page);
    toPageWithAnimate(page, animate);
}

template<class PagerBase>
void VelmoHorizontalSlidePager<PagerBase>::callBack()
{
    if (m_pageGap >= 2) {
        this->recycleWhere([&](int index) { return index != m_moveToPageIndex; });
        if (!this->visiblePages().empty()) {
            auto page = this->visiblePages().front();
            int index = kd::slidePageIndex(page);
            // The target is configured for its own index and shown there without animation, hiding
            // the jump.
            this->configurePage(page, index);
            if (this->pagingScrollView())
                this->pagingScrollView()->scrollRectToVisible(this->rectForPage(index), /*animated=*/false);
        }
        m_pageGap = 0;
    }
    PagerBase::callBack();
}

template<class PagerBase>
void VelmoHorizontalSlidePager<PagerBase>::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView)
{
    PagerBase::scrollViewDidEndScrollingAnimation(scrollView);
    // The end of a scroll animation drops any tapped-page mark.
    m_clickedPage = -1;
}

template<class PagerBase>
void VelmoHorizontalSlidePager<PagerBase>::hideArrowButtonAlltime()
{
    for (auto const& arrow : { this->leftArrowButton(), this->rightArrowButton() }) {
        if (!arrow)
            continue;
        arrow->setAlpha(0);
        arrow->setUserInteractionEnabled(false);
    }
}

} // namespace app

template class kd::KDHorizontalSlidePager<app::VelmoVCL>;
template class app::VelmoHorizontalSlidePager<kd::KDHorizontalSlidePager<app::VelmoVCL>>;
template class app::VelmoHorizontalSlidePager<kd::KDHorizontalSlideViewCTL>;
