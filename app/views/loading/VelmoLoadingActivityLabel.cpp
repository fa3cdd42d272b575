/*
 * Lays out a loading row with a sub-text below it. initWithFrame makes a 14-point and a 12-point
 * grey label and a VelmoActivityIndicatorView sized and pictured by style. Style 0 gets 31 points
 * and the big picture; any other style gets 22 and the small one. It starts the spinner at once,
 * and the destructor stops it. layoutSubviews centres spinner and text across the view with gap
 * between them, centres the row and sub-text vertically together, and puts the sub-text subTextGap
 * below the lower row part. The main label is held strongly, the sub-label and spinner weakly.
 */
#include "app/views/loading/VelmoLoadingActivityLabel.h"

#include "app/views/loading/VelmoActivityIndicatorView.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace app {

namespace {

// Text colour of both labels, converted through colorWithHex.
constexpr long textColor = 0xA0A0A0;

std::shared_ptr<ui::Label> greyLabel(double fontSize)
{
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(kd::colorWithHex(textColor));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

// The size of the label's text on one line; no text has no size.
ui::Size textSize(ui::Label const& label)
{
    // Empty text measures as zero, so an empty label adds neither width nor height to the layout.
    if (label.text().empty())
        return {};
    return ui::TextMetrics::shared().measure(label.text(), label.font(), {}, ui::LineBreakMode::Clip);
}

} // namespace

std::shared_ptr<VelmoLoadingActivityLabel> VelmoLoadingActivityLabel::create(ui::Rect frame, int style, std::string const& text)
{
    auto view = base::allocate<VelmoLoadingActivityLabel>();
    view->initWithFrame(frame, style, text);
    return view;
}

VelmoLoadingActivityLabel::~VelmoLoadingActivityLabel()
{
    if (auto indicator = activityIndicatorView())
        indicator->stopAnimating();
}

void VelmoLoadingActivityLabel::initWithFrame(ui::Rect frame, int style, std::string const& text)
{
    View::initWithFrame(frame);
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    m_label = greyLabel(14);
    // Only the main label gets text here. The sub-text is set by the owner through subLabel().
    m_label->setText(text);
    auto subLabel = greyLabel(12);
    m_subLabel = subLabel;

    auto indicator = VelmoActivityIndicatorView::create();
    bool const big = style == 0;
    double const side = big ? 31 : 22;
    indicator->setFrame({ 0, 0, side, side });
    if (auto picture = indicator->centerImageView())
        picture->setImage(kd::KDURLCache::sharedCache()->imageForURL(big ? "bundle://message_big_loading@2x.png" : "bundle://message_small_loading@2x.png"));
    m_indicator = indicator;

    addSubview(indicator);
    addSubview(m_label);
    addSubview(subLabel);
    indicator->startAnimating();
}

void VelmoLoadingActivityLabel::layoutSubviews()
{
    auto indicator = activityIndicatorView();
    auto subLabel = this->subLabel();
    // m_label is owned strongly, so only the two weakly held parts need checking.
    if (!indicator || !subLabel)
        return;
    auto const size = bounds().size;
    auto const text = textSize(*m_label);
    auto const subText = textSize(*subLabel);
    auto const indicatorSize = indicator->sizeThatFits(size);

    // Example: width 180, text 60 wide, spinner 31 wide give indicatorX = (180 - 60 - 31 - 5) / 2
    // = 42 and labelX = 42 + 31 + 5 = 78.
    double const indicatorX = (size.width - text.width - indicatorSize.width - gap) / 2;
    double const labelX = indicatorX + indicatorSize.width + gap;
    double indicatorY = 0;
    double labelY = 0;
    // The label's height before this pass decides which of the two the row centres on.
    if (indicatorSize.height > m_label->frame().height()) {
        // The spinner sets the row height, and the text is centred on it. Example: height 80,
        // spinner 31 and sub-text 15 give indicatorY = (80 - 61) / 2 = 9.5, and a 17-point text
        // gets labelY = 9.5 + 7 = 16.5.
        indicatorY = (size.height - (subText.height + indicatorSize.height + subTextGap)) / 2;
        labelY = indicatorY + (indicatorSize.height - text.height) / 2;
    } else {
        // The text sets the row height here, and the spinner is centred on the text instead.
        labelY = (size.height - (subText.height + text.height + subTextGap)) / 2;
        indicatorY = labelY + (text.height - indicatorSize.height) / 2;
    }
    indicator->setFrame({ indicatorX, indicatorY, indicatorSize.width, indicatorSize.height });
    m_label->setFrame({ labelX, labelY, text.width, text.height });
    // Uses the frames just set, so the sub-text clears whichever row part reaches further down.
    double const rowBottom = std::max(m_label->frame().maxY(), indicator->frame().maxY());
    subLabel->setFrame({ (size.width - subText.width) / 2, rowBottom + subTextGap, subText.width, subText.height });
}

} // namespace app
