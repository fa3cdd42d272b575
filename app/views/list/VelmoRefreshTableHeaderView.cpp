/*
 * Builds the pull-to-refresh header and sets its look for each state. A status label, an arrow
 * layer and a spinner are centred as a group at each layout, and a tip picture sits on the
 * background view. The finished state is handled here, with the finish message and an OK picture;
 * other states go to the base class with the up arrow restored. After loading, the header closes
 * the scroll view only for the first page.
 */
#include "app/views/list/VelmoRefreshTableHeaderView.h"

#include "app/views/loading/VelmoActivityIndicatorView.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDTableViewCTL.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/BindWeak.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextMetrics.h"

namespace app {

namespace {

// tipSize is the tip picture's box, and textConstraint bounds the status text measurement, so a
// longer text wraps within 200 points.
constexpr ui::Size tipSize { 130, 20 };
constexpr ui::Size textConstraint { 200, 300 };
constexpr long statusColour = 0xA0A0A0;

// Returns null when the stored activity view is not a VelmoActivityIndicatorView, which makes the
// start, stop and style calls do nothing.
std::shared_ptr<VelmoActivityIndicatorView> spinnerOf(std::shared_ptr<ui::View> const& view)
{
    return std::dynamic_pointer_cast<VelmoActivityIndicatorView>(view);
}

} // namespace

void VelmoRefreshTableHeaderView::initWithFrame(ui::Rect frame)
{
    RefreshTableHeaderView::initWithFrame(frame);
    double width = frame.width(), height = frame.height();
    setFinishMessage(defaultFinishMessage);
    addBackgroundView();
    auto background = backgroundView();

    auto tip = ui::ImageView::create(kd::KDURLCache::sharedCache()->imageForURL(tipPicture));
    auto backgroundSize = background->bounds().size;
    // The tip is centred horizontally and raised tipRise above the background's bottom edge;
    // layoutSubviews repeats this for new sizes.
    tip->setFrame({ (backgroundSize.width - tipSize.width) / 2, backgroundSize.height - tipRise, tipSize.width, tipSize.height });
    background->addSubview(tip);
    m_tipImageView = tip;

    setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    setBackgroundColor(ui::Color::clear());

    // These first frames hold until the first layout, which moves the label, the arrow and the
    // spinner.
    m_statusLabel = ui::Label::create({ 0, height - 48, width, 20 });
    m_statusLabel->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    m_statusLabel->setFont(ui::Font::systemFont(13));
    m_statusLabel->setTextColor(kd::colorWithHex(statusColour));
    m_statusLabel->setBackgroundColor(ui::Color::clear());
    addSubview(m_statusLabel);

    m_arrowImage = kd::refresh::makeArrowLayer({ 25, 20, 22, 22 }, upArrowPicture);
    kd::addSublayerWithoutAnimation(layer(), m_arrowImage);

    auto spinner = VelmoActivityIndicatorView::create(/*style=*/1);
    spinner->setFrame({ 25, height - 38, 20, 20 });
    if (auto picture = spinner->centerImageView())
        picture->setImage(kd::KDURLCache::sharedCache()->imageForURL(spinnerPicture));
    addSubview(spinner);
    m_activityView = spinner;

    // The state is set last, after the label, the arrow and the spinner exist.
    setState(kd::RefreshNormal);
}

void VelmoRefreshTableHeaderView::startActivity()
{
    if (auto spinner = spinnerOf(m_activityView))
        spinner->startAnimating();
}

void VelmoRefreshTableHeaderView::stopActivity()
{
    if (auto spinner = spinnerOf(m_activityView))
        spinner->stopAnimating();
}

void VelmoRefreshTableHeaderView::setActivityViewStyle(ui::ActivityIndicatorStyle style)
{
    if (auto spinner = spinnerOf(m_activityView))
        spinner->setActivityIndicatorViewStyle(static_cast<int>(style));
}

void VelmoRefreshTableHeaderView::layoutSubviews()
{
    RefreshTableHeaderView::layoutSubviews();
    if (!m_statusLabel || !m_arrowImage)
        return;
    auto size = bounds().size;
    // The text and the arrow are centred as one group, with arrowGap between them; e.g. for a
    // width of 320, text 100 wide and an arrow 22 wide, left = (320 - (122 + arrowGap)) / 2, the
    // arrow sits at left and the text at left + arrowGap + 22, both 2 points below the vertical
    // centre.
    auto text = ui::TextMetrics::shared().measure(m_statusLabel->text(), m_statusLabel->font(), textConstraint, ui::LineBreakMode::WordWrap);
    auto arrow = m_arrowImage->frame().size;
    double left = (size.width - (text.width + arrowGap + arrow.width)) / 2;
    m_statusLabel->setFrame({ left + arrowGap + arrow.width, (size.height - text.height) / 2 + 2, text.width, text.height });
    ui::Rect arrowFrame { left, (size.height - arrow.height) / 2 + 2, arrow.width, arrow.height };
    // The arrow moves without implicit animation, so it jumps to its place instead of sliding
    // there.
    kd::refresh::withoutAnimation([&] { m_arrowImage->setFrame(arrowFrame); });
    if (m_activityView)
        m_activityView->setFrame(arrowFrame);
    auto tip = tipImageView();
    auto background = backgroundView();
    if (tip && background) {
        auto backgroundSize = background->bounds().size;
        tip->setFrame({ (backgroundSize.width - tipSize.width) / 2, backgroundSize.height - tipRise, tipSize.width, tipSize.height });
    }
}

void VelmoRefreshTableHeaderView::showArrowPicture(char const* url)
{
    if (m_arrowImage)
        m_arrowImage->setContents(kd::KDURLCache::sharedCache()->imageForURL(url));
}

void VelmoRefreshTableHeaderView::setStateForDefaultStyle(int state)
{
    // Only the finished state is handled here; every other state first gets the up arrow back,
    // which the OK picture may have replaced, and then the base class styles it.
    if (state != kd::RefreshFinished) {
        showArrowPicture(upArrowPicture);
        RefreshTableHeaderView::setStateForDefaultStyle(state);
    } else {
        stopActivity();
        if (m_statusLabel)
            m_statusLabel->setText(finishMessage());
        if (m_arrowImage) {
            kd::refresh::withoutAnimation([&] {
                m_arrowImage->setHidden(false);
                // The transform is reset to identity, so any earlier rotation of the arrow is
                // dropped.
                m_arrowImage->setAffineTransform(ui::Transform::identity());
                showArrowPicture(refreshOkPicture);
            });
        }
        // The state is recorded with storeState; this branch never calls the base
        // setStateForDefaultStyle.
        storeState(state);
    }
    // Every state change lays out at once, so the label is centred again for its new text.
    setNeedsLayout();
    layoutIfNeeded();
}

void VelmoRefreshTableHeaderView::nuvoRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView)
{
    // Past page 1, the header is left as it is; only a first-page load closes it.
    if (auto controller = tableViewCTL(); controller && controller->pageNum() > 1)
        return;
    // The state is read before closing. A header in Finished keeps that state until the close
    // completes, when the callback returns it to Normal with the up arrow; any other state goes to
    // Normal at once.
    bool showingFinish = state() == kd::RefreshFinished;
    closeScrollView(scrollView, base::bindWeak(this, [](auto const& self, bool) {
        if (self->state() != kd::RefreshFinished)
            return;
        self->showArrowPicture(upArrowPicture);
        self->setState(kd::RefreshNormal);
    }));
    if (!showingFinish)
        setState(kd::RefreshNormal);
}

} // namespace app
