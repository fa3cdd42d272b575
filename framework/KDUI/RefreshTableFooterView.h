#pragma once

#include "framework/KDUI/RefreshTableDelegates.h"
#include "framework/KDUI/RefreshViewSupport.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Label;
class Layer;
class ScrollView;
}

namespace kd {

// The load-more footer below the content of a scroll view, the bottom twin of the pull-to-refresh
// header. Its owner places it under the content and feeds it the scroll events: pulled up more
// than triggerDistance past the bottom while dragging it turns to "pulling"; released there it
// goes to "loading" and asks its delegate for the next page. Between loads it waits outside the
// visible width (x = its own width) until the owner places it again; once marked complete
// (IsLoadComplete) the owner leaves it there. States are RefreshState values 0 to 3; others
// are only stored. The scroll view owns it as a subview; the delegate is weak. Main thread only.
class RefreshTableFooterView : public ui::View {
    BASE_CLASS(RefreshTableFooterView)
public:
    static constexpr double triggerDistance = 50;
    static constexpr double openDuration = 0.2;
    static constexpr double closeDuration = 0.3;
    static constexpr char const* lastRefreshKey = "RefreshTableView_LastRefresh";

    static std::shared_ptr<RefreshTableFooterView> create(ui::Rect frame) { return make<RefreshTableFooterView>(frame); }
    void initWithFrame(ui::Rect frame) override;

    // The spinner's style, and both labels white for the white style, grey otherwise.
    void setActivityStyle(ui::ActivityIndicatorStyle style);
    // On a tablet the arrow and the spinner move so that arrow and text sit centred together.
    void layoutSubviews() override;
    // "最后更新: MM/dd hh:mm" from the delegate, also stored under lastRefreshKey.
    void refreshLastUpdatedDate();
    void setState(int state);

    void Footer_RefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void Footer_RefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    // Drops the insets in closeDuration and parks the footer below the content.
    void Footer_RefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);
    // Shows the load-complete text and marks the footer complete; the state stays.
    void loadDataComplete();
    // The normal text and arrow, not complete, spinner stopped.
    void resetState();
    // Both put the footer back at once and park it; a complete footer keeps its load-complete
    // text through stopAnimate.
    void resetToDefaultState(ui::ScrollView& scrollView);
    void stopAnimate(ui::ScrollView& scrollView);

    bool IsLoadComplete() const { return m_isLoadComplete; }
    void setIsLoadComplete(bool complete) { m_isLoadComplete = complete; }
    bool IsLoading() const { return m_isLoading; }
    void setIsLoading(bool loading) { m_isLoading = loading; }
    std::shared_ptr<ui::Layer> const& _arrowImage() const { return m_arrowImage; }
    void set_arrowImage(std::shared_ptr<ui::Layer> arrow) { m_arrowImage = std::move(arrow); }
    std::shared_ptr<ui::Label> const& _statusLabel() const { return m_statusLabel; }
    void set_statusLabel(std::shared_ptr<ui::Label> label) { m_statusLabel = std::move(label); }
    std::shared_ptr<RefreshTableFooterDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RefreshTableFooterDelegate> delegate) { m_delegate = std::move(delegate); }
    int state() const { return m_state; }
    // When set, a reset also zeroes the scroll view's insets.
    bool needResetOffsetToZero() const { return m_needResetOffsetToZero; }
    void setNeedResetOffsetToZero(bool on) { m_needResetOffsetToZero = on; }

    std::shared_ptr<ui::Label> const& lastUpdatedLabel() const { return m_lastUpdatedLabel; }
    std::shared_ptr<ui::ActivityIndicator> const& activityView() const { return m_activityView; }

private:
    bool delegateIsLoading();
    void showNormalLook();
    void parkBelow(double y);

    bool m_isLoadComplete = false;
    bool m_isLoading = false;
    std::shared_ptr<ui::Layer> m_arrowImage;
    std::shared_ptr<ui::Label> m_statusLabel;
    std::shared_ptr<ui::Label> m_lastUpdatedLabel;
    std::shared_ptr<ui::ActivityIndicator> m_activityView;
    std::weak_ptr<RefreshTableFooterDelegate> m_delegate;
    int m_state = RefreshNormal;
    bool m_needResetOffsetToZero = false;
};

} // namespace kd
