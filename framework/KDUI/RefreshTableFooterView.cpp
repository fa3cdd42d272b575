/*
 * Builds the load-more footer's labels, arrow layer and spinner, switches their looks by state,
 * and turns the owner's scroll events into state changes and a load request. While dragging,
 * scroll events move it from Normal to Pulling and back. A release past the trigger mark sets
 * Loading, opens an inset and calls the delegate. The owner's finished call or a reset closes the
 * inset and parks the footer. Arrow, label colour and last-update text come from the refresh
 * helpers the header also uses.
 */
#include "framework/KDUI/RefreshTableFooterView.h"

#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace kd {

namespace {

constexpr char const* arrowPicture = "bundle://blueArrow_custom.png";
constexpr double labelHeight = 20;
constexpr double spinnerSide = 20;

std::shared_ptr<ui::Label> makeLabel(ui::Rect frame, ui::Font font)
{
    auto label = ui::Label::create(frame);
    label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    label->setFont(std::move(font));
    label->setTextColor(refresh::labelGrey());
    label->setShadowOffset({ 0, 1 });
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

void RefreshTableFooterView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    // Because this is set here, every footer made through initWithFrame zeroes the insets on
    // resetToDefaultState unless the owner turns it off.
    m_needResetOffsetToZero = true;
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    setBackgroundColor(ui::Color::clear());
    double width = frame.width();

    m_lastUpdatedLabel = makeLabel({ 0, 30, width, labelHeight }, ui::Font::systemFont(12));
    addSubview(m_lastUpdatedLabel);
    m_statusLabel = makeLabel({ 0, 12, width, labelHeight }, ui::Font::boldSystemFont(13));
    addSubview(m_statusLabel);

    // The arrow and the spinner both sit at x 25, to the left of the centred status text at y 12.
    m_arrowImage = refresh::makeArrowLayer({ 25, 0, 15, 30 }, arrowPicture);
    addSublayerWithoutAnimation(layer(), m_arrowImage);

    m_activityView = ui::ActivityIndicator::create(ui::ActivityIndicatorStyle::Gray);
    m_activityView->setStyle(ui::ActivityIndicatorStyle::White);
    m_activityView->setFrame({ 25, 12, spinnerSide, spinnerSide });
    addSubview(m_activityView);

    m_isLoadComplete = false;
    m_isLoading = false;
    // m_state already holds RefreshNormal, so this only sets the normal text, the upright arrow
    // and the last-update line, with no turn-back animation.
    setState(RefreshNormal);
}

void RefreshTableFooterView::setActivityStyle(ui::ActivityIndicatorStyle style)
{
    // Called before initWithFrame has built the views, this does nothing.
    if (!m_activityView)
        return;
    m_activityView->setStyle(style);
    auto colour = style == ui::ActivityIndicatorStyle::White ? ui::Color::whiteColor() : refresh::labelGrey();
    m_lastUpdatedLabel->setTextColor(colour);
    m_statusLabel->setTextColor(colour);
}

void RefreshTableFooterView::layoutSubviews()
{
    if (!isPad() || !m_arrowImage || !m_statusLabel)
        return;
    refresh::placeArrowForPad(bounds().width(), *m_statusLabel, *m_arrowImage, m_activityView.get());
}

void RefreshTableFooterView::refreshLastUpdatedDate()
{
    // A delegate that does not also derive from RefreshTableFooterLastUpdatedSource gives no date,
    // and showLastUpdated then receives nullopt.
    auto source = std::dynamic_pointer_cast<RefreshTableFooterLastUpdatedSource>(delegate());
    auto date = source ? std::optional(source->RefreshTableFooterDataSourceLastUpdated(*this)) : std::nullopt;
    refresh::showLastUpdated(m_lastUpdatedLabel.get(), date, lastRefreshKey);
}

void RefreshTableFooterView::setState(int state)
{
    switch (state) {
    case RefreshPulling:
        m_statusLabel->setText(refresh::localized("list.footer.loosen"));
        // turningArrow animates the turn by arrowTurn; the normal case turns the arrow back only
        // when leaving Pulling.
        refresh::turningArrow([&] { m_arrowImage->setAffineTransform(ui::Transform::rotation(refresh::arrowTurn)); });
        break;
    case RefreshNormal:
        if (m_state == RefreshPulling)
            refresh::turningArrow([&] { m_arrowImage->setAffineTransform(ui::Transform::identity()); });
        m_statusLabel->setText(refresh::localized("list.footer.default"));
        m_activityView->stopAnimating();
        refresh::withoutAnimation([&] {
            m_arrowImage->setHidden(false);
            m_arrowImage->setAffineTransform(ui::Transform::identity());
        });
        refreshLastUpdatedDate();
        break;
    case RefreshLoading:
        m_statusLabel->setText(refresh::localized("list.footer.loadding"));
        m_activityView->startAnimating();
        refresh::withoutAnimation([&] { m_arrowImage->setHidden(true); });
        break;
    case RefreshLoadComplete:
        m_statusLabel->setText(refresh::localized("list.footer.loadcomplete"));
        refresh::withoutAnimation([&] { m_arrowImage->setHidden(true); });
        break;
    default:
        break;
    }
    // The state is stored after the switch so each case can read the state being left; any value
    // outside the four cases changes no view but is still stored.
    m_state = state;
}

// Scroll events ------------------------------------------------------------------------------

bool RefreshTableFooterView::delegateIsLoading()
{
    auto owner = delegate();
    return owner && owner->RefreshTableFooterDataSourceIsLoading(*this);
}

namespace {

// The bottom edge of what shows, and the point past which a release loads the next page.
struct FooterMarks {
    double bottom;
    double limit;
};

// Example: a 400-tall view over 1000 of content gives limit 1050, so an offset of 660 (bottom
// 1060) is past it and an offset of 640 is not.
FooterMarks marks(ui::ScrollView const& scrollView)
{
    double height = scrollView.frame().height();
    return { scrollView.contentOffset().y + height,
        std::max(scrollView.contentSize().height, height) + RefreshTableFooterView::triggerDistance };
}

} // namespace

void RefreshTableFooterView::Footer_RefreshScrollViewDidScroll(ui::ScrollView& scrollView)
{
    // While loading, every scroll event re-applies a bottom inset of triggerDistance so the footer
    // stays in view below the content.
    if (m_state == RefreshLoading) {
        scrollView.setContentInset({ 0, 0, triggerDistance, 0 });
        return;
    }
    if (!scrollView.isDragging())
        return;
    bool loading = delegateIsLoading();
    auto [bottom, limit] = marks(scrollView);
    // Leaving Pulling also needs a positive offset; at an offset of 0 or less the footer stays
    // Pulling.
    if (m_state == RefreshPulling && bottom < limit && scrollView.contentOffset().y > 0 && !loading)
        setState(RefreshNormal);
    else if (m_state == RefreshNormal && bottom > limit && !loading)
        setState(RefreshPulling);
    // Outside loading, any leftover bottom inset is dropped at once.
    if (scrollView.contentInset().bottom != 0)
        scrollView.setContentInset({});
}

void RefreshTableFooterView::Footer_RefreshScrollViewDidEndDragging(ui::ScrollView& scrollView)
{
    // Holds a strong reference so the footer lives until this method returns, whatever the
    // delegate does to it.
    auto protector = base::sharedFrom(this);
    auto [bottom, limit] = marks(scrollView);
    // The release uses the same marks as the scroll event: bottom must be strictly past limit, and
    // the delegate must not be loading.
    if (bottom <= limit || delegateIsLoading())
        return;
    // Loading is set before the delegate is called, so the delegate already finds the footer in
    // RefreshLoading.
    setState(RefreshLoading);
    // NOTE: the release opens a negative top inset; the next scroll event in the loading state
    // replaces it with the bottom inset that holds the footer in view.
    View::animate(openDuration, [&] { scrollView.setContentInset({ -triggerDistance, 0, 0, 0 }); });
    if (auto owner = delegate())
        owner->RefreshTableFooterDidTriggerRefresh(*this);
}

// Closing and resets -------------------------------------------------------------------------

void RefreshTableFooterView::parkBelow(double y)
{
    auto size = frame().size;
    // x = the footer's own width puts it just past the right edge when it is as wide as the scroll
    // view, as feedScroll makes it, at height y.
    setFrame({ size.width, y, size.width, size.height });
}

void RefreshTableFooterView::Footer_RefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView)
{
    // The inset closes over closeDuration, while the footer is parked and set back to normal at
    // once.
    View::animate(closeDuration, [&] { scrollView.setContentInset({}); });
    parkBelow(scrollView.contentSize().height);
    setState(RefreshNormal);
}

void RefreshTableFooterView::loadDataComplete()
{
    m_statusLabel->setText(refresh::localized("list.footer.loadcomplete"));
    m_activityView->stopAnimating();
    // Only the flag and the looks change and m_state is not set; feedScroll and feedEndDragging
    // stop feeding this footer through IsLoadComplete.
    m_isLoadComplete = true;
    refresh::withoutAnimation([&] { m_arrowImage->setHidden(true); });
}

void RefreshTableFooterView::showNormalLook()
{
    m_statusLabel->setText(refresh::localized("list.footer.default"));
    m_statusLabel->setBackgroundColor(ui::Color::clear());
    m_activityView->stopAnimating();
    m_isLoadComplete = false;
    refresh::withoutAnimation([&] { m_arrowImage->setHidden(false); });
}

void RefreshTableFooterView::resetState()
{
    // A footer back in its normal look shows no spinner.
    showNormalLook();
}

void RefreshTableFooterView::stopAnimate(ui::ScrollView& scrollView)
{
    // A complete footer keeps its inset, place and state, and only shows the load-complete looks
    // again.
    if (m_isLoadComplete) {
        loadDataComplete();
        return;
    }
    // Unlike resetToDefaultState, this always zeroes the insets and parks at the content height,
    // which lies above the view's bottom when the content is short.
    scrollView.setContentInset({});
    showNormalLook();
    parkBelow(scrollView.contentSize().height);
    refresh::withoutAnimation([&] { m_arrowImage->setAffineTransform(ui::Transform::identity()); });
    setState(RefreshNormal);
}

void RefreshTableFooterView::resetToDefaultState(ui::ScrollView& scrollView)
{
    if (m_needResetOffsetToZero)
        scrollView.setContentInset({});
    showNormalLook();
    // Parking at the taller of content and view keeps a short list's footer below the visible
    // area.
    parkBelow(std::max(scrollView.contentSize().height, scrollView.frame().height()));
    refresh::withoutAnimation([&] { m_arrowImage->setAffineTransform(ui::Transform::identity()); });
    setState(RefreshNormal);
}

} // namespace kd
