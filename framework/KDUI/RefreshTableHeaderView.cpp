/*
 * Builds the pull-to-refresh header in one of two looks chosen by the param's style. Style 0 has
 * an arrow, a spinner and two centred labels; style 1 has animated left frames, a spinning right
 * picture and left-aligned text. setState hands each state to the style's own switch. The scroll
 * methods turn the owner's events into Normal, Pulling and Loading, opening a top inset of
 * openInset while loading and closing it when the owner reports the load finished. A screen-tall
 * background view sits behind everything, its bottom level with the header's bottom.
 */
#include "framework/KDUI/RefreshTableHeaderView.h"

#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <limits>

namespace kd {

namespace {

constexpr char const* refreshArrowPicture = "bundle://blueArrow_custom.png";
constexpr double refreshLabelHeight = 20;
constexpr double refreshSpinnerSide = 20;
constexpr char const* spinKey = "shakeAnimation";
constexpr double fullTurn = 6.2831855;
constexpr double spinDuration = 0.8;
constexpr double leftFramesDuration = 0.3;

} // namespace

std::shared_ptr<RefreshTableHeaderView> RefreshTableHeaderView::create(ui::Rect frame, std::shared_ptr<RefreshTableHeaderViewParam> param)
{
    // Goes through allocate and the two-argument initWithFrame so the subviews and style are
    // built; the one-argument initWithFrame sets up only the base view.
    auto header = base::allocate<RefreshTableHeaderView>();
    header->initWithFrame(frame, std::move(param));
    return header;
}

RefreshTableHeaderView::~RefreshTableHeaderView()
{
    // The left frames may still be playing from startCustomLoading.
    if (m_leftImageView)
        m_leftImageView->stopAnimating();
}

void RefreshTableHeaderView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
}

void RefreshTableHeaderView::initWithFrame(ui::Rect frame, std::shared_ptr<RefreshTableHeaderViewParam> param)
{
    View::initWithFrame(frame);
    double width = frame.width(), height = frame.height();
    // The finish text starts as defaultFinishMessage; RefreshFinished shows it in either style.
    m_finishMessage = defaultFinishMessage;
    addBackgroundView();
    m_param = std::move(param);
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    setBackgroundColor(ui::Color::clear());

    m_statusLabel = ui::Label::create({ 0, height - 48, width, refreshLabelHeight });
    m_statusLabel->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    m_statusLabel->setFont(ui::Font::boldSystemFont(13));
    m_statusLabel->setTextColor(refresh::labelGrey());
    m_statusLabel->setBackgroundColor(ui::Color::clear());
    m_statusLabel->setTextAlignment(ui::TextAlignment::Center);
    addSubview(m_statusLabel);

    // Without a param, style 0 is used. Any style other than 0 or 1 gets only the status label and
    // the background, and setState then ignores every state without storing it.
    m_style = m_param ? m_param->style : 0;
    if (m_style == 0) {
        m_lastUpdatedLabel = ui::Label::create({ 0, height - 30, width, refreshLabelHeight });
        m_lastUpdatedLabel->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        m_lastUpdatedLabel->setFont(ui::Font::systemFont(12));
        m_lastUpdatedLabel->setTextColor(refresh::labelGrey());
        m_lastUpdatedLabel->setBackgroundColor(ui::Color::clear());
        m_lastUpdatedLabel->setTextAlignment(ui::TextAlignment::Center);
        addSubview(m_lastUpdatedLabel);

        // The arrow sits left of the text at x 25; the spinner below takes the same x.
        m_arrowImage = refresh::makeArrowLayer({ 25, 20, 15, 30 }, refreshArrowPicture);
        addSublayerWithoutAnimation(layer(), m_arrowImage);

        auto spinner = ui::ActivityIndicator::create(ui::ActivityIndicatorStyle::White);
        spinner->setFrame({ 25, height - 38, refreshSpinnerSide, refreshSpinnerSide });
        addSubview(spinner);
        m_activityView = spinner;
    } else if (m_style == 1) {
        // Style 1 can only be reached with a param, so m_param is set when its pictures are read
        // here.
        m_leftImageView = ui::ImageView::create({ 5, 5, 96, 60 });
        // The right picture is 23 square and centred vertically: for a 65-tall header, y = (65 −
        // 23) / 2 = 21.
        m_rightImageView = ui::ImageView::create({ width - 15, (height - 23) / 2, 23, 23 });
        m_leftImageView->setAnimationImages(m_param->lImages);
        m_leftImageView->setImage(m_param->lImage);
        m_rightImageView->setImage(m_param->rImage);
        addSubview(m_leftImageView);
        addSubview(m_rightImageView);

        auto status = m_statusLabel->frame();
        // In style 1 the status line moves 30 to the right and to y 15, and the last-update line
        // goes 3 below it at x 120, left-aligned.
        m_statusLabel->setFrame({ status.minX() + 30, 15, status.width(), status.height() });
        m_lastUpdatedLabel = ui::Label::create({ 120, 15 + refreshLabelHeight + 3, width, 16 });
        m_lastUpdatedLabel->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        m_lastUpdatedLabel->setFont(ui::Font::systemFont(12));
        m_lastUpdatedLabel->setTextColor(refresh::labelGrey());
        m_lastUpdatedLabel->setBackgroundColor(ui::Color::clear());
        m_lastUpdatedLabel->setTextAlignment(ui::TextAlignment::Left);
        addSubview(m_lastUpdatedLabel);
    }
    if (m_rightImageView)
        m_rightImageView->setHidden(true);
    setState(RefreshNormal);
}

void RefreshTableHeaderView::addBackgroundView()
{
    auto screen = ui::Screen::main().bounds();
    // The background's bottom edge meets the header's bottom: a 65-tall header on an 800-tall
    // screen puts it at y = 65 − 800 = −735, spanning up to 65.
    m_backgroundView = ui::View::create({ 0, frame().height() - screen.height(), screen.width(), screen.height() });
    insertSubviewAt(m_backgroundView, 0);
}

// Looks --------------------------------------------------------------------------------------

void RefreshTableHeaderView::setActivityStyle(ui::ActivityIndicatorStyle style)
{
    // Style 1 has no activity view, so this changes nothing there.
    if (!m_activityView)
        return;
    setActivityViewStyle(style);
    auto colour = style == ui::ActivityIndicatorStyle::White ? ui::Color::whiteColor() : refresh::labelGrey();
    if (m_lastUpdatedLabel)
        m_lastUpdatedLabel->setTextColor(colour);
    if (m_statusLabel)
        m_statusLabel->setTextColor(colour);
}

void RefreshTableHeaderView::startActivity()
{
    // m_activityView is held as a plain view; the cast makes these three helpers do nothing for
    // anything but a spinner.
    if (auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicator>(m_activityView))
        spinner->startAnimating();
}

void RefreshTableHeaderView::stopActivity()
{
    if (auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicator>(m_activityView))
        spinner->stopAnimating();
}

void RefreshTableHeaderView::setActivityViewStyle(ui::ActivityIndicatorStyle style)
{
    if (auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicator>(m_activityView))
        spinner->setStyle(style);
}

void RefreshTableHeaderView::startCustomLoading()
{
    if (m_rightImageView) {
        m_rightImageView->setHidden(false);
        auto spin = ui::LayerAnimation::basic("transform.rotation.z", 0.0, fullTurn, spinDuration);
        spin.autoreverses = false;
        // The spin from 0 to fullTurn over spinDuration repeats until stopCustomLoading removes
        // all of the right layer's animations.
        spin.repeatCount = std::numeric_limits<float>::max();
        m_rightImageView->layer()->addAnimation(spin, spinKey);
    }
    if (m_leftImageView) {
        // Clearing the still picture lets the frame animation show, each cycle lasting
        // leftFramesDuration.
        m_leftImageView->setImage(nullptr);
        m_leftImageView->setAnimationDuration(leftFramesDuration);
        m_leftImageView->startAnimating();
    }
}

void RefreshTableHeaderView::stopCustomLoading()
{
    if (m_rightImageView)
        m_rightImageView->layer()->removeAllAnimations();
    if (m_leftImageView) {
        m_leftImageView->stopAnimating();
        // Restores the param's still picture, or none when there is no param.
        m_leftImageView->setImage(m_param ? m_param->lImage : nullptr);
    }
    if (m_rightImageView)
        m_rightImageView->setHidden(true);
}

void RefreshTableHeaderView::layoutSubviews()
{
    // Runs only on a tablet, and only in style 0, the style with an arrow.
    if (!isPad() || !m_arrowImage || !m_statusLabel)
        return;
    refresh::placeArrowForPad(bounds().width(), *m_statusLabel, *m_arrowImage, m_activityView.get());
}

void RefreshTableHeaderView::refreshLastUpdatedDate()
{
    auto source = std::dynamic_pointer_cast<RefreshTableHeaderLastUpdatedSource>(delegate());
    auto date = source ? std::optional(source->refreshTableHeaderDataSourceLastUpdated(*this)) : std::nullopt;
    // NOTE: what is stored is the label's text, so a header without a last-update line stores nil.
    refresh::showLastUpdated(m_lastUpdatedLabel.get(), date, lastRefreshKey);
}

// States -------------------------------------------------------------------------------------

void RefreshTableHeaderView::setStatusText(std::string const& text)
{
    if (m_statusLabel)
        m_statusLabel->setText(text);
}

void RefreshTableHeaderView::stopAndHideSpinner()
{
    stopActivity();
    if (m_activityView)
        m_activityView->setHidden(true);
}

void RefreshTableHeaderView::setArrowHidden(bool hidden)
{
    if (!m_arrowImage)
        return;
    refresh::withoutAnimation([&] { m_arrowImage->setHidden(hidden); });
}

void RefreshTableHeaderView::setStateForDefaultStyle(int state)
{
    switch (state) {
    case RefreshPulling:
        setStatusText(refresh::localized("list.header.loosen"));
        if (m_arrowImage)
            refresh::turningArrow([&] { m_arrowImage->setAffineTransform(ui::Transform::rotation(refresh::arrowTurn)); });
        break;
    case RefreshNormal:
        // m_state still holds the previous state here, so the arrow turns back with animation only
        // when leaving Pulling; it is then set upright at once.
        if (m_state == RefreshPulling && m_arrowImage)
            refresh::turningArrow([&] { m_arrowImage->setAffineTransform(ui::Transform::identity()); });
        setStatusText(refresh::localized("list.header.default"));
        stopAndHideSpinner();
        if (m_arrowImage) {
            refresh::withoutAnimation([&] {
                m_arrowImage->setHidden(false);
                m_arrowImage->setAffineTransform(ui::Transform::identity());
            });
        }
        refreshLastUpdatedDate();
        break;
    case RefreshLoading:
        setStatusText(refresh::localized("list.header.loadding"));
        startActivity();
        if (m_activityView)
            m_activityView->setHidden(false);
        setArrowHidden(true);
        break;
    case RefreshLoadComplete:
        setStatusText(refresh::localized("list.header.loadcomplete"));
        setArrowHidden(true);
        break;
    case RefreshFinished:
        // Finished shows the owner's message and hides both spinner and arrow; the arrow stays
        // hidden until a later Normal.
        setStatusText(m_finishMessage);
        stopAndHideSpinner();
        setArrowHidden(true);
        break;
    default:
        break;
    }
    // Stored after the switch for the Pulling check above; unknown values are stored with no
    // change of looks.
    m_state = state;
}

void RefreshTableHeaderView::setStateForCustomStyle(int state)
{
    switch (state) {
    case RefreshPulling:
        setStatusText(refresh::localized("list.header.loosen"));
        break;
    case RefreshNormal:
        setStatusText(refresh::localized("list.header.default"));
        stopCustomLoading();
        refreshLastUpdatedDate();
        break;
    case RefreshLoading:
        setStatusText(refresh::localized("list.header.loadding"));
        startCustomLoading();
        break;
    case RefreshLoadComplete:
        // Style 1 shows no text for a complete load.
        setStatusText("");
        break;
    case RefreshFinished:
        setStatusText(m_finishMessage);
        stopCustomLoading();
        break;
    default:
        break;
    }
    m_state = state;
}

void RefreshTableHeaderView::setState(int state)
{
    // For any other style nothing runs and m_state keeps its value.
    if (m_style == 0)
        setStateForDefaultStyle(state);
    else if (m_style == 1)
        setStateForCustomStyle(state);
}

// Scroll events ------------------------------------------------------------------------------

bool RefreshTableHeaderView::delegateIsLoading()
{
    auto owner = delegate();
    return owner && owner->refreshTableHeaderDataSourceIsLoading(*this);
}

void RefreshTableHeaderView::nuvoRefreshScrollViewDidScroll(ui::ScrollView& scrollView, bool)
{
    auto offset = scrollView.contentOffset();
    // Starts a refresh without a drag: a view resting at the top is scrolled to −openInset so the
    // header shows, then loading starts and the inset opens over openDuration. The delegate is not
    // called here.
    if (offset.y == 0)
        scrollView.setContentOffset({ offset.x, -openInset });
    setState(RefreshLoading);
    View::animate(openDuration, [&] { scrollView.setContentInset({ openInset, 0, 0, 0 }); });
}

void RefreshTableHeaderView::nuvoRefreshScrollViewDidScroll(ui::ScrollView& scrollView)
{
    double offset = scrollView.contentOffset().y;
    if (m_state == RefreshLoading) {
        // The top inset follows the pull within 0 to openInset: an offset of −30 gives min(30,
        // openInset), and a positive offset gives 0.
        double inset = std::min(std::max(-offset, 0.0), openInset);
        scrollView.setContentInset({ inset, 0, 0, 0 });
        return;
    }
    if (!scrollView.isDragging())
        return;
    bool loading = delegateIsLoading();
    // Between −triggerDistance and 0 a Pulling header drops back to Normal; past −triggerDistance
    // a Normal header starts Pulling. Neither change happens while the delegate loads.
    if (m_state == RefreshPulling && offset > -triggerDistance && offset < 0 && !loading)
        setState(RefreshNormal);
    else if (m_state == RefreshNormal && offset < -triggerDistance && !loading)
        setState(RefreshPulling);
    // Outside loading, any leftover top inset is dropped.
    if (scrollView.contentInset().top != 0)
        scrollView.setContentInset({});
}

void RefreshTableHeaderView::nuvoRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView)
{
    // Holds a strong reference so the header lives until this method returns, whatever the
    // delegate does to it.
    auto protector = base::sharedFrom(this);
    if (scrollView.contentOffset().y > -triggerDistance || delegateIsLoading())
        return;
    // Here the delegate is told before the state turns to Loading, the reverse of the footer's
    // order.
    if (auto owner = delegate())
        owner->refreshTableHeaderDidTriggerRefresh(*this);
    // With m_isLoadingComplete set the state stays as it is, yet the inset below still opens.
    if (!m_isLoadingComplete)
        setState(RefreshLoading);
    View::animate(openDuration, [&] { scrollView.setContentInset({ openInset, 0, 0, 0 }); });
}

void RefreshTableHeaderView::closeScrollView(ui::ScrollView& scrollView, std::function<void(bool)> completion)
{
    View::animate(
        closeDuration, [&] {
            // Offset and inset animate back to zero together over closeDuration; the completion is
            // handed to View::animate as it is.
            scrollView.setContentOffset({ scrollView.contentOffset().x, 0 });
            scrollView.setContentInset({});
        },
        std::move(completion));
}

void RefreshTableHeaderView::nuvoRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView)
{
    closeScrollView(scrollView, {});
    // The state turns Normal at once while the close still animates.
    setState(RefreshNormal);
}

void RefreshTableHeaderView::resetToDefaultState(ui::ScrollView& scrollView)
{
    // Unlike nuvoRefreshScrollViewDataSourceDidFinishedLoading, this drops the inset at once
    // without animation and leaves the offset alone.
    scrollView.setContentInset({});
    setStatusText(refresh::localized("list.header.default"));
    if (m_statusLabel)
        m_statusLabel->setBackgroundColor(ui::Color::clear());
    // Only stops the spinner; setState(RefreshNormal) below hides it in style 0 and runs
    // stopCustomLoading in style 1.
    stopActivity();
    if (m_arrowImage) {
        refresh::withoutAnimation([&] {
            m_arrowImage->setHidden(false);
            m_arrowImage->setAffineTransform(ui::Transform::identity());
        });
    }
    setState(RefreshNormal);
}

} // namespace kd
