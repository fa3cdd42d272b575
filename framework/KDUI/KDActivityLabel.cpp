/*
 * Builds a loading view in one of two layouts, chosen by which init ran. The row variant creates a
 * spinner and a label; the picture variant creates an image view and a label. layoutSubviews picks
 * the layout by whether the image view exists. Each init starts its animation and the destructor
 * stops it. The row layout measures the label's text on one line and fits the spinner to that
 * height.
 */
#include "framework/KDUI/KDActivityLabel.h"

#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace kd {

namespace {

ui::ActivityIndicatorStyle indicatorStyle(int style)
{
    switch (style) {
    // Style 1 and any unlisted number fall to the default, the small white spinner.
    case 0:
        return ui::ActivityIndicatorStyle::WhiteLarge;
    case 2:
        return ui::ActivityIndicatorStyle::Gray;
    default:
        return ui::ActivityIndicatorStyle::White;
    }
}

// The size of the text on one line; nothing for no text.
ui::Size textSize(ui::Label const& label)
{
    if (label.text().empty())
        return {};
    return { ui::TextMetrics::shared().width(label.text(), label.font()), label.font().lineHeight() };
}

} // namespace

std::shared_ptr<KDActivityLabel> KDActivityLabel::create(ui::Rect frame, int style, std::optional<std::string> text)
{
    auto view = base::allocate<KDActivityLabel>();
    view->initWithFrame(frame, style, text);
    return view;
}

std::shared_ptr<KDActivityLabel> KDActivityLabel::create(ui::Rect frame, std::vector<std::shared_ptr<ui::Image>> images,
    double imageWidth, double imageHeight, std::optional<std::string> text)
{
    auto view = base::allocate<KDActivityLabel>();
    view->initWithFrame(frame, std::move(images), imageWidth, imageHeight, text);
    return view;
}

KDActivityLabel::~KDActivityLabel()
{
    // Each pointer is checked because only one of the two views exists in a given variant.
    if (m_activityIndicator)
        m_activityIndicator->stopAnimating();
    if (m_centerImageView)
        m_centerImageView->stopAnimating();
}

void KDActivityLabel::initWithFrame(ui::Rect frame)
{
    initWithFrame(frame, 1, std::nullopt);
}

void KDActivityLabel::initWithFrame(ui::Rect frame, int style, std::optional<std::string> const& text)
{
    ui::View::initWithFrame(frame);
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    m_label = ui::Label::create();
    m_label->setText(text.value_or(""));
    m_label->setBackgroundColor(ui::Color::clear());
    m_label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    m_label->setFont(ui::Font::systemFont(17));
    m_activityIndicator = ui::ActivityIndicator::create(indicatorStyle(style));
    // Any other style number keeps the label's default text colour.
    if (style == 2)
        m_label->setTextColor(ui::Color::rgba(99 / 255.0, 109 / 255.0, 125 / 255.0, 1));
    else if (style == 0 || style == 1)
        m_label->setTextColor(ui::Color::whiteColor());
    addSubview(m_activityIndicator);
    addSubview(m_label);
    // layoutRow reads isAnimating, so a spinner stopped later is laid out with side 0 and the text
    // shifts left.
    m_activityIndicator->startAnimating();
}

void KDActivityLabel::initWithFrame(ui::Rect frame, std::vector<std::shared_ptr<ui::Image>> images, double imageWidth,
    double imageHeight, std::optional<std::string> const& text)
{
    ui::View::initWithFrame(frame);
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    m_label = ui::Label::create();
    m_label->setText(text.value_or(""));
    m_label->setFont(ui::Font::systemFont(15));
    m_label->setTextColor(ui::Color::gray());
    m_label->setTextAlignment(ui::TextAlignment::Center);
    m_centerImageView = ui::ImageView::create();
    m_centerImageView->setAnimationImages(std::move(images));
    m_centerImageView->setAnimationDuration(0.8);
    addSubview(m_centerImageView);
    addSubview(m_label);
    m_imageWidth = imageWidth;
    m_imageHeight = imageHeight;
    m_centerImageView->startAnimating();
}

void KDActivityLabel::layoutSubviews()
{
    auto const size = bounds().size;
    if (m_centerImageView) {
        // The 40 is a 20-point gap plus the 20-point label, so picture and label are centred as
        // one block. With bounds 320×480 and a 100×100 picture, the picture sits at 110, 170 and
        // the label at y 290.
        double const x = (size.width - m_imageWidth) / 2;
        double const y = (size.height - (m_imageHeight + 40)) / 2;
        m_centerImageView->setFrame({ x, y, m_imageWidth, m_imageHeight });
        // The label is always 320 wide from x 0, whatever the view's width.
        m_label->setFrame({ 0, y + m_imageHeight + 20, 320, 20 });
        return;
    }
    layoutRow();
}

// The indicator and the text as one row centred in the view, the indicator 6 points left of the
// text; its side never exceeds the text's height, and is 0 while it does not spin.
void KDActivityLabel::layoutRow()
{
    auto const size = bounds().size;
    auto const text = textSize(*m_label);
    m_activityIndicator->sizeToFit();
    // The spinner is never taller than the text. With empty text, the text height is 0, so the
    // side is 0 too.
    double const side = m_activityIndicator->isAnimating() ? std::min(m_activityIndicator->bounds().height(), text.height) : 0;
    double const rowHeight = std::max(side, text.height);
    double const withGap = side + 6;
    double const screenWidth = screenBoundsForOrientation().width();
    double layoutWidth = size.width;
    double rowWidth = withGap + text.width;
    // A view wider than the screen lays out against the screen's width. The row width then becomes
    // the screen width minus the spinner and gap.
    if (size.width > screenWidth) {
        layoutWidth = screenWidth;
        rowWidth = screenWidth - withGap;
    }
    // For a 480-high view with text 20 high: floor(464 / 2 − 10) + 8 = 230.
    double const y = std::floor((size.height - 16) / 2 - rowHeight / 2) + 8;
    // With a 320-wide view, 20-point spinner and 100×20 text: withGap is 26 and rowWidth is 126.
    // The label then sits at floor(20 + 97 + 6) = 123, with the spinner at 97.
    double const labelX = std::floor(side + (layoutWidth - rowWidth) / 2 + 6);
    // The width is capped at the layout width minus the spinner, gap and 16 points, so tail
    // truncation takes over for long text.
    m_label->setFrame({ labelX, y, std::min(text.width, layoutWidth - withGap - 16), text.height });
    m_activityIndicator->setFrame({ labelX - withGap, y, side, side });
}

} // namespace kd
