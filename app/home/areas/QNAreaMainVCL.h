#pragma once

#include "app/views/pages/VelmoHorizontalSlideVCL.h"

namespace app {

// The area tab of the tab container: a red title strip over a two-page pager, page 0 the
// envelope deals (QNSpecialAreaCTL), page 1 the brand sales. The pager makes each page from the
// class of its index, set just before any place where it may make one. Main thread only.
//
// FIXME: the two-title bar, the money icon and the tip overlay are not built yet, and the brand
// sale page (QNBrandMainVCL) is not registered, so only page 0 shows.
class QNAreaMainVCL : public VelmoHorizontalSlideVCL {
    BASE_CLASS(QNAreaMainVCL)
public:
    static constexpr long titleHex = 0xF05044;
    static constexpr double titleHeight = 64;

    void viewDidLoad() override;
    void toPageWithAnimate(unsigned page, bool animate) override;
    void tilePages() override;
    // Index 0: QNSpecialAreaCTL, index 1: QNBrandMainVCL; any other index keeps the class.
    void settingInstanceClass(int index);

    base::Array const& topBarItems() const { return m_topBarItems; }
    std::shared_ptr<ui::View> titleView() const { return m_titleView.lock(); }
    int selectedIndex() const { return m_selectedIndex; }

private:
    base::Array m_topBarItems;
    std::weak_ptr<ui::View> m_titleView;
    int m_selectedIndex = 0;
};

} // namespace app
