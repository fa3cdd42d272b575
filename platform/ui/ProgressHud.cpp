/*
 * Builds and runs a heads-up box made of two centred white labels and an indicator, which is
 * either a new spinner or the caller's custom view. Setters rebuild the indicator or mark the view
 * for layout, layoutSubviews stacks the parts and sizes the box, and draw fills that box. show and
 * hide change alpha and m_shown. A delayed hide is a task on the main run loop, and show, hide and
 * the destructor cancel it through its token.
 */
#include "platform/ui/ProgressHud.h"

#include "platform/base/BindWeak.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Path.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace ui {

namespace {

std::shared_ptr<Label> makeLabel(Font const& font, int lines)
{
    auto label = Label::create();
    label->setFont(font);
    label->setTextColor(Color::whiteColor());
    label->setBackgroundColor(Color::clear());
    label->setOpaque(false);
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(lines);
    // One-line labels truncate at the tail, and any other line count word-wraps, as the details
    // label does.
    label->setLineBreakMode(lines == 1 ? LineBreakMode::TruncateTail : LineBreakMode::WordWrap);
    return label;
}

} // namespace

ProgressHud::~ProgressHud()
{
    // Removes any pending delayed-hide task from the main run loop.
    cancelDelayedHide();
}

void ProgressHud::initWithFrame(Rect frame)
{
    View::initWithFrame(frame);
    setOpaque(false);
    setBackgroundColor(Color::clear());
    setAlpha(0);
    setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    m_label = makeLabel(Font::boldSystemFont(16), 1);
    m_detailsLabel = makeLabel(Font::boldSystemFont(12), 0);
    addSubview(m_label);
    addSubview(m_detailsLabel);
    updateIndicators();
}

void ProgressHud::setMode(ProgressHudMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    updateIndicators();
    setNeedsLayout();
}

void ProgressHud::setCustomView(std::shared_ptr<View> view)
{
    if (m_customView == view)
        return;
    m_customView = std::move(view);
    updateIndicators();
    setNeedsLayout();
}

std::string const& ProgressHud::labelText() const
{
    return m_label->text();
}

void ProgressHud::setLabelText(std::string text)
{
    m_label->setText(std::move(text));
    setNeedsLayout();
}

std::string const& ProgressHud::detailsLabelText() const
{
    return m_detailsLabel->text();
}

void ProgressHud::setDetailsLabelText(std::string text)
{
    m_detailsLabel->setText(std::move(text));
    setNeedsLayout();
}

void ProgressHud::updateIndicators()
{
    if (m_indicator)
        m_indicator->removeFromSuperview();
    m_indicator.reset();
    // In indeterminate mode, each call makes and starts a new spinner. Otherwise the indicator is
    // the custom view, or nothing when that is null. A custom view set while in indeterminate mode
    // is kept but not shown.
    if (m_mode == ProgressHudMode::Indeterminate) {
        auto spinner = ActivityIndicator::create(ActivityIndicatorStyle::WhiteLarge);
        spinner->startAnimating();
        m_indicator = spinner;
    } else {
        m_indicator = m_customView;
    }
    if (m_indicator)
        addSubview(m_indicator);
}

// Showing and hiding ------------------------------------------------------------------------------

void ProgressHud::cancelDelayedHide()
{
    if (m_hideToken)
        base::RunLoop::main().cancel(m_hideToken);
    m_hideToken = 0;
}

void ProgressHud::show(bool animated)
{
    cancelDelayedHide();
    m_shown = true;
    setNeedsDisplay();
    if (!animated) {
        setAlpha(1);
        return;
    }
    // Alpha is reset to 0 so the fade always starts from transparent, even if a hide was partway
    // through fading.
    setAlpha(0);
    View::animate(animationDuration, [this] { setAlpha(1); });
}

void ProgressHud::hide(bool animated)
{
    cancelDelayedHide();
    m_shown = false;
    if (!animated) {
        done();
        return;
    }
    // The completion is bound weakly, so a HUD destroyed during the fade skips done(). Its bool
    // argument is ignored.
    View::animate(
        animationDuration, [this] { setAlpha(0.02); }, base::bindWeak(this, [](auto const& self, bool) { self->done(); }));
}

void ProgressHud::hide(bool animated, double delay)
{
    cancelDelayedHide();
    m_hideToken = base::RunLoop::main().postDelayed(delay, base::bindWeak(this, [animated](auto const& self) {
        // The token is cleared first, because hide() calls cancelDelayedHide and would otherwise
        // try to cancel the task that is already running.
        self->m_hideToken = 0;
        self->hide(animated);
    }));
}

// Ends a hide, unless the HUD was shown again meanwhile.
void ProgressHud::done()
{
    // A show() that comes between hide() and the end of its fade leaves m_shown true, so the HUD
    // stays visible.
    if (m_shown)
        return;
    // Holds a strong reference so that removing the HUD from its superview cannot destroy it while
    // this method is still running.
    auto protector = base::sharedFrom(this);
    setAlpha(0);
    if (m_removeOnHide)
        removeFromSuperview();
}

// Layout and drawing ------------------------------------------------------------------------------

void ProgressHud::layoutSubviews()
{
    auto const bounds = this->bounds();
    // Text is limited to the bounds minus four margins. A HUD 320 wide allows 240, and any width
    // under 80 gives 0.
    double const maxWidth = std::max(0.0, bounds.width() - 4 * margin);
    auto& metrics = TextMetrics::shared();

    Size indicatorSize;
    if (m_indicator) {
        // Only the spinner is resized to fit; a custom view keeps the size it already has.
        if (m_mode == ProgressHudMode::Indeterminate)
            m_indicator->sizeToFit();
        indicatorSize = m_indicator->bounds().size;
    }
    auto measure = [&](Label const& label) {
        // Empty text measures as zero size, so its label adds neither padding nor height.
        if (label.text().empty())
            return Size {};
        auto size = metrics.measure(label.text(), label.font(), { maxWidth, 0 }, label.lineBreakMode());
        // A one-line label takes the font's line height, whatever height was measured.
        return Size { std::min(size.width, maxWidth), label.numberOfLines() == 1 ? label.font().lineHeight() : size.height };
    };
    Size labelSize = measure(*m_label);
    Size detailsSize = measure(*m_detailsLabel);

    double width = std::max({ indicatorSize.width, labelSize.width, detailsSize.width });
    double height = indicatorSize.height;
    if (labelSize.height > 0)
        height += padding + labelSize.height;
    if (detailsSize.height > 0)
        height += padding + detailsSize.height;
    Size box { width + 2 * margin, height + 2 * margin };
    // The box is the content plus a margin on each side, centred in the bounds. For example, in
    // 320 by 480 with a 37 by 37 spinner and a label 100 wide and 19 high, the content is 100 by
    // 60 (37 + 4 + 19), and the box is 140 by 100 at 90,190.
    m_box = { bounds.x() + (bounds.width() - box.width) / 2, bounds.y() + (bounds.height() - box.height) / 2, box.width, box.height };

    double y = m_box.y() + margin;
    auto place = [&](View& view, Size size) {
        view.setFrame({ bounds.x() + (bounds.width() - size.width) / 2, y, size.width, size.height });
        // Parts with zero height still get a frame but do not move y down.
        if (size.height > 0)
            y += size.height + padding;
    };
    if (m_indicator)
        place(*m_indicator, indicatorSize);
    place(*m_label, labelSize);
    place(*m_detailsLabel, detailsSize);
    setNeedsDisplay();
}

void ProgressHud::draw(Rect, RecordingContext& context)
{
    context.setFillColor(Color::white(0, boxOpacity));
    // Draws the box from the last layout, so a draw made before any layout uses the default m_box.
    context.addPath(Path::roundedRect(m_box, cornerRadius));
    context.fillPath();
}

} // namespace ui
