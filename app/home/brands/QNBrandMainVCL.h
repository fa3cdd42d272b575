#pragma once

#include "app/navigation/QNHorizontalSlideVCL.h"
#include "app/views/pages/VelmoHorizontalScrollBar.h"
#include "framework/KDUI/KDSlidePage.h"

namespace ui {
class Layer;
}

namespace app {

class QNBrandHorizontalScrollBar;

// The brand sale page, page 1 ("品牌特卖") of the area container: a bar of category titles
// (QNBrandMainModel's, "全部" alone) over a pager of brand lists (QNBrandVCL), one per category
// keyword; the one page's keyword is empty. A tap on a title pages there with animation; a page
// coming to rest selects its title. The pager's area covers the whole view, bar included, and
// lies in front of it. As a page of the container it ignores loadData, setObject and
// prepareForReuse, so a recycled page keeps its bar and lists. Main thread only.
class QNBrandMainVCL : public QNHorizontalSlideVCL
    , public VelmoHorizontalScrollBarDelegate
    , public kd::KDSlidePage {
    BASE_CLASS(QNBrandMainVCL)
public:
    static constexpr double barHeight = 44;
    static constexpr double minimumItemWidth = 80;
    static constexpr char const* title = "品牌特卖";

    void viewDidLoad() override;
    std::shared_ptr<QNBrandHorizontalScrollBar> horizontalScrollBar();
    // Lays out the bar, the pages and the hairline and opens the first page.
    void createTopBarItems();
    // The bar's titles, and its item width: the view's width shared by the titles, never below 80.
    void reloadHorizontalBarItems();
    std::shared_ptr<ui::Layer> lineLayer();
    void didSelectItemAtIndex(int index) override;
    void didShowPage(Page const& page) override;
    // scrollsToTop of every visible category page's table.
    void scrollsToTop(bool on);
    ui::Rect getLoadingRect() override;

    int index() const override { return m_index; }
    void setIndex(int index) override { m_index = index; }
    void setObject(base::Value const&) override { }
    void loadData() override { }
    void prepareForReuse() override { }

    base::Array const& topBarItems() const { return m_topBarItems; }
    void setTopBarItems(base::Array items) { m_topBarItems = std::move(items); }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    // Handed the category pages' drag-begin and scroll events when set.
    std::shared_ptr<ui::ScrollViewDelegate> scrollDelegate() const { return m_scrollDelegate.lock(); }
    void setScrollDelegate(std::weak_ptr<ui::ScrollViewDelegate> delegate) { m_scrollDelegate = std::move(delegate); }

private:
    std::shared_ptr<QNBrandHorizontalScrollBar> m_horizontalScrollBar;
    base::Array m_topBarItems;
    int m_selectedIndex = 0;
    std::shared_ptr<ui::Layer> m_lineLayer;
    std::weak_ptr<ui::ScrollViewDelegate> m_scrollDelegate;
    int m_index = 0;
};

} // namespace app
