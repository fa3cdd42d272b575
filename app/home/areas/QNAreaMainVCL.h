#pragma once

#include "app/navigation/QNHorizontalSlideVCL.h"
#include "app/views/pages/VelmoHorizontalScrollBar.h"

namespace ui {
class Button;
class ImageView;
}

namespace app {

class QNAreaContainerHorizontalBar;

// The area tab of the tab container: a red title strip holding a two-title bar ("使用红包",
// "品牌特卖") over a two-page pager, page 0 the envelope deals (QNSpecialAreaCTL), page 1 the brand
// sales (QNBrandMainVCL). The pager makes or reuses each page of the class of its index, which
// this screen sets just before every place where the pager may place one. A tap on a title pages there
// with animation and shows the money icon beside the bar on page 0 only; a page coming to rest
// selects its title (a swipe leaves the icon as it was). A tip overlay lies over the top of page
// 0 until the user closes it once ("fendraTipViewIsHidden" in user defaults). Main thread only.
class QNAreaMainVCL : public QNHorizontalSlideVCL
    , public VelmoHorizontalScrollBarDelegate {
    BASE_CLASS(QNAreaMainVCL)
public:
    static constexpr long titleHex = 0xF05044;
    static constexpr double titleHeight = 64;
    static constexpr double barHeight = 36;
    static constexpr char const* tipHiddenKey = "fendraTipViewIsHidden";

    void viewDidLoad() override;
    std::shared_ptr<QNAreaContainerHorizontalBar> horizontalScrollBar();
    // The bar's titles, reloaded when there are any, and the selected one chosen again.
    void reloadHorizontalBarItems();
    void didSelectItemAtIndex(int index) override;
    void toPageWithAnimate(unsigned page, bool animate) override;
    void tilePages() override;
    void didShowPage(Page const& page) override;
    // Index 0: QNSpecialAreaCTL, index 1: QNBrandMainVCL; any other index keeps the class.
    void settingInstanceClass(int index);
    // A recycled page of the class of the index being placed only: the two pages are of two
    // classes, a move here takes the leaving page off the screen before the coming one is placed,
    // and while a drag shows both pages the one placed may be either.
    Page dequeueRecycledPageForIndex(int index) override;
    // Closes the tip for good.
    void removeTipView();

    base::Array const& topBarItems() const { return m_topBarItems; }
    std::shared_ptr<ui::View> titleView() const { return m_titleView.lock(); }
    int selectedIndex() const { return m_selectedIndex; }
    std::shared_ptr<ui::ImageView> moneyImageView() const { return m_moneyImageView.lock(); }
    std::shared_ptr<ui::View> const& tipView() const { return m_tipView; }
    std::shared_ptr<ui::ImageView> tipLeftImageView() const { return m_tipLeftImageView.lock(); }
    std::shared_ptr<ui::ImageView> tipMessageImageView() const { return m_tipMessageImageView.lock(); }
    std::shared_ptr<ui::Button> tipRemoveButton() const { return m_tipRemoveButton.lock(); }

protected:
    // Made of the class of its own index.
    Page makePage(int index) override;

private:
    // The scene's own views: the title strip, the money icon and the tip with its picture,
    // message and close button.
    void buildSceneViews();

    std::shared_ptr<QNAreaContainerHorizontalBar> m_horizontalScrollBar;
    base::Array m_topBarItems;
    std::weak_ptr<ui::View> m_titleView;
    int m_selectedIndex = 0;
    std::weak_ptr<ui::ImageView> m_moneyImageView;
    std::shared_ptr<ui::View> m_tipView;
    std::weak_ptr<ui::ImageView> m_tipLeftImageView;
    std::weak_ptr<ui::ImageView> m_tipMessageImageView;
    std::weak_ptr<ui::Button> m_tipRemoveButton;
};

} // namespace app
