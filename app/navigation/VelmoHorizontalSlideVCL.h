#pragma once

#include "app/navigation/VelmoVCL.h"
#include "framework/KDUI/KDHorizontalSlideViewCTL.h"
#include "framework/KDUI/KDSlidePage.h"

namespace app {

// The page protocol of VelmoHorizontalSlideVCL: a KDSlidePage that takes its pager back
// (setHParentController) and may tell its item (KDSlidePageObjectHook). Pages are screens made
// with the parameters {"pageType": index}, so the page class derives from KDBaseViewCTL.
class VelmoHorizontalSlideVCLDelegate : public kd::KDSlidePage
    , public kd::KDSlidePageParentHook {
};

// The app's horizontal pager on a pager base (PagerBase: a kd::KDHorizontalSlidePager on the
// screen it is built on). Its pages are child view controllers made from parameters; a page
// that stays on screen when the list changes is handed its new item. A move of two or more
// pages (a tab tapped far away) is a jump: the target page is placed next to the current one,
// the scroll covers one page width with tiling suspended (pageGap >= 2), and when the scroll ends
// callBack puts the target page in its own place without animation and recycles the other. A
// page placed while a tapped page is pending (clickedPage) loads only when it is that page.
// Owns its pages, also as children; main thread only.
template<class PagerBase>
class VelmoHorizontalSlidePager : public PagerBase {
public:
    using Page = typename PagerBase::Page;

    void viewDidUnload() override;
    void toPageWithAnimate(unsigned page, bool animate) override;
    void toPageAnimate(unsigned page, bool animate) override;
    void tilePages() override;
    void callBack() override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    // Both arrows see-through and untouchable for good.
    void hideArrowButtonAlltime();

    int clickedPage() const { return m_clickedPage; }
    int pageGap() const { return m_pageGap; }
    void setPageGap(int gap) { m_pageGap = gap; }
    int moveToPageIndex() const { return m_moveToPageIndex; }
    void setMoveToPageIndex(int index) { m_moveToPageIndex = index; }

protected:
    Page makePage(int index) override;
    void pageDidLeave(Page const& page) override;
    bool shouldLoadPlacedPage(int index) override;
    void refreshShownPage(Page const& page, int index) override;
    bool reportsPageBeforeArrows() const override { return true; }

private:
    Page makeChildPage(int index);

    int m_clickedPage = 0;
    int m_pageGap = 0;
    int m_moveToPageIndex = 0;
};

// The shared code's slide controller: the pager on the shared base screen (VelmoVCL: the red
// background without the system bar, the router hand-over on every appearance, failed requests
// shown as the server-error page tip).
class VelmoHorizontalSlideVCL : public VelmoHorizontalSlidePager<kd::KDHorizontalSlidePager<VelmoVCL>> {
    BASE_CLASS(VelmoHorizontalSlideVCL)
};

} // namespace app

extern template class kd::KDHorizontalSlidePager<app::VelmoVCL>;
extern template class app::VelmoHorizontalSlidePager<kd::KDHorizontalSlidePager<app::VelmoVCL>>;
extern template class app::VelmoHorizontalSlidePager<kd::KDHorizontalSlideViewCTL>;
