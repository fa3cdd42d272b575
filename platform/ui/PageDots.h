#pragma once

#include "platform/ui/Control.h"

namespace ui {

// A row of dots, one subview per page, the current one in its own colour. Hides its dots when
// there is a single page and hidesForSinglePage is on.
class PageDots : public Control {
    BASE_CLASS(PageDots)
public:
    static std::shared_ptr<PageDots> create(Rect frame = {}) { return make<PageDots>(frame); }

    static constexpr double dotSize = 7;
    static constexpr double dotSpacing = 9;

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    // Clamped to the pages there are.
    virtual void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool on);
    Color pageIndicatorTintColor() const { return m_tint; }
    void setPageIndicatorTintColor(Color color);
    Color currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(Color color);

    Size sizeForNumberOfPages(int pages) const;
    Size sizeThatFits(Size) const override { return sizeForNumberOfPages(m_pages); }
    void layoutSubviews() override;

private:
    void refresh();

    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    Color m_tint = Color::white(1, 0.2);
    Color m_currentTint = Color::whiteColor();
    std::vector<std::shared_ptr<View>> m_dots;
};

} // namespace ui
