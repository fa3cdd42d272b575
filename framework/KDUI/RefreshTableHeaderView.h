#pragma once

#include "framework/KDUI/RefreshTableDelegates.h"
#include "framework/KDUI/RefreshViewSupport.h"
#include "platform/base/Object.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Image;
class ImageView;
class Label;
class Layer;
class ScrollView;
}

namespace kd {

// The look of a custom-style header: style 0 default, 1 custom; the left picture at rest and the
// frames it plays while loading, and the right picture that spins while loading.
struct RefreshTableHeaderViewParam : base::Object {
    BASE_CLASS(RefreshTableHeaderViewParam)
public:
    int style = 0;
    std::vector<std::shared_ptr<ui::Image>> lImages;
    std::shared_ptr<ui::Image> rImage;
    std::shared_ptr<ui::Image> lImage;
};

// The pull-to-refresh header above the content of a scroll view (a table or a grid). Its owner
// feeds it the scroll view's events: pulled past triggerDistance while dragging it turns to
// "pulling"; released there it asks its delegate to refresh, goes to "loading" and holds the
// content open by openInset; the owner sets "finished" when the load ends (the finish message
// shows) and later calls nuvoRefreshScrollViewDataSourceDidFinishedLoading, which closes it.
// States are RefreshState values 0 to 4. The scroll view owns it as a subview; the delegate is
// weak. Made with create(frame, param) in the default (0) or custom (1) style; the plain
// create(frame) builds nothing, for subclasses with a look of their own. Main thread only.
class RefreshTableHeaderView : public ui::View {
    BASE_CLASS(RefreshTableHeaderView)
public:
    static constexpr double triggerDistance = 65;
    static constexpr double openInset = 60;
    static constexpr double openDuration = 0.2;
    static constexpr double closeDuration = 0.3;
    static constexpr char const* lastRefreshKey = "NuvoFooterRefreshTableView_LastRefresh";
    static constexpr char const* defaultFinishMessage = "刷新成功";

    static std::shared_ptr<RefreshTableHeaderView> create(ui::Rect frame, std::shared_ptr<RefreshTableHeaderViewParam> param);
    ~RefreshTableHeaderView() override;
    // The plain view: no subviews, style 0, state 0.
    void initWithFrame(ui::Rect frame) override;
    void initWithFrame(ui::Rect frame, std::shared_ptr<RefreshTableHeaderViewParam> param);

    // With a spinner: its style, and both labels white for the white style, grey otherwise.
    void setActivityStyle(ui::ActivityIndicatorStyle style);
    // The custom style's loading animation: the right picture spins, the left plays its frames.
    void startCustomLoading();
    void stopCustomLoading();
    // On a tablet the arrow and the spinner move so that arrow and text sit centred together.
    void layoutSubviews() override;
    // "最后更新: MM/dd hh:mm" from the delegate, also stored under lastRefreshKey.
    void refreshLastUpdatedDate();

    virtual void setStateForDefaultStyle(int state);
    virtual void setStateForCustomStyle(int state);
    // By style; a header of another style ignores it and keeps its state.
    void setState(int state);

    // Opens the header as if it had been released; the flag is not read.
    void nuvoRefreshScrollViewDidScroll(ui::ScrollView& scrollView, bool isDragging);
    void nuvoRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void nuvoRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    // Scrolls back to the top and drops the insets in closeDuration; normal state at once.
    virtual void nuvoRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);
    // Closes at once, without animation.
    void resetToDefaultState(ui::ScrollView& scrollView);

    std::shared_ptr<RefreshTableHeaderDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RefreshTableHeaderDelegate> delegate) { m_delegate = std::move(delegate); }
    // When set, a release triggers the refresh but the header stays out of the loading state.
    bool isLoadingComplete() const { return m_isLoadingComplete; }
    void setIsLoadingComplete(bool complete) { m_isLoadingComplete = complete; }
    int state() const { return m_state; }
    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    std::shared_ptr<RefreshTableHeaderViewParam> const& param() const { return m_param; }
    void setParam(std::shared_ptr<RefreshTableHeaderViewParam> param) { m_param = std::move(param); }
    std::shared_ptr<ui::View> const& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<ui::View> view) { m_backgroundView = std::move(view); }
    std::string const& finishMessage() const { return m_finishMessage; }
    void setFinishMessage(std::string message) { m_finishMessage = std::move(message); }

    // The parts, for the owner's look and for tests; null where the style has none.
    std::shared_ptr<ui::Label> const& statusLabel() const { return m_statusLabel; }
    std::shared_ptr<ui::Label> const& lastUpdatedLabel() const { return m_lastUpdatedLabel; }
    std::shared_ptr<ui::Layer> const& arrowImage() const { return m_arrowImage; }
    std::shared_ptr<ui::View> const& activityView() const { return m_activityView; }
    std::shared_ptr<ui::ImageView> const& leftImageView() const { return m_leftImageView; }
    std::shared_ptr<ui::ImageView> const& rightImageView() const { return m_rightImageView; }

protected:
    // The spinner's operations; a subclass with a spinner of another kind answers them.
    virtual void startActivity();
    virtual void stopActivity();
    virtual void setActivityViewStyle(ui::ActivityIndicatorStyle style);
    // A view as large as the screen whose bottom meets the header's, added behind everything.
    void addBackgroundView();
    // Animates the scroll view back to the top with no insets, then runs `completion`.
    static void closeScrollView(ui::ScrollView& scrollView, std::function<void(bool)> completion);
    void storeState(int state) { m_state = state; }
    bool delegateIsLoading();

    std::shared_ptr<ui::Label> m_statusLabel;
    std::shared_ptr<ui::Label> m_lastUpdatedLabel;
    std::shared_ptr<ui::Layer> m_arrowImage;
    std::shared_ptr<ui::View> m_activityView;
    std::shared_ptr<ui::ImageView> m_leftImageView;
    std::shared_ptr<ui::ImageView> m_rightImageView;

private:
    void setStatusText(std::string const& text);
    void stopAndHideSpinner();
    void setArrowHidden(bool hidden);

    std::weak_ptr<RefreshTableHeaderDelegate> m_delegate;
    bool m_isLoadingComplete = false;
    int m_state = RefreshPulling;
    int m_style = 0;
    std::shared_ptr<RefreshTableHeaderViewParam> m_param;
    std::shared_ptr<ui::View> m_backgroundView;
    std::string m_finishMessage;
};

} // namespace kd
