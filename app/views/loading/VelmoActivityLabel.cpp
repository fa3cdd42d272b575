/*
 * Builds a spinner-and-text row. Given a text, initWithFrame makes a 17-point, tail-truncated
 * label and a VelmoActivityIndicatorView showing the small loading picture, then starts it.
 * startAnimating and stopAnimating show or hide the spinner and lay out again at once.
 * layoutSubviews centres either the text alone or the spinner, gap and text as one row. Both parts
 * are held weakly, so a method that finds either one gone leaves it alone.
 */
#include "app/views/loading/VelmoActivityLabel.h"

#include "app/views/loading/VelmoActivityIndicatorView.h"
#include "framework/Core/KDURLCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace app {

std::shared_ptr<VelmoActivityLabel> VelmoActivityLabel::create(ui::Rect frame, std::string const& text)
{
    auto view = base::allocate<VelmoActivityLabel>();
    view->initWithFrame(frame, text);
    return view;
}

VelmoActivityLabel::~VelmoActivityLabel()
{
    // The spinner is stopped only if it is still turning.
    if (auto spinner = activityIndicatorView(); spinner && spinner->isAnimating())
        spinner->stopAnimating();
}

void VelmoActivityLabel::initWithFrame(ui::Rect frame, std::string const& text)
{
    View::initWithFrame(frame);
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    auto label = ui::Label::create();
    label->setText(text);
    label->setBackgroundColor(ui::Color::clear());
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label->setFont(ui::Font::systemFont(17));
    // The spinner is made without a frame. layoutSubviews gives it its spinnerSide square.
    auto spinner = VelmoActivityIndicatorView::create();
    if (auto picture = spinner->centerImageView())
        picture->setImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://message_small_loading@2x.png"));
    addSubview(spinner);
    addSubview(label);
    m_label = label;
    m_activityIndicatorView = spinner;
    // Starting here also runs the first layout, because startAnimating calls layoutSubviews.
    startAnimating();
}

bool VelmoActivityLabel::isAnimating() const
{
    auto spinner = activityIndicatorView();
    return spinner && spinner->isAnimating();
}

void VelmoActivityLabel::startAnimating()
{
    if (auto spinner = activityIndicatorView()) {
        spinner->startAnimating();
        // The hidden flag must be right before layoutSubviews runs, since it chooses between the
        // row and the text-only layout.
        spinner->setHidden(false);
    }
    layoutSubviews();
}

void VelmoActivityLabel::stopAnimating()
{
    if (auto spinner = activityIndicatorView()) {
        spinner->stopAnimating();
        spinner->setHidden(true);
    }
    layoutSubviews();
}

void VelmoActivityLabel::layoutSubviews()
{
    auto label = this->label();
    auto spinner = activityIndicatorView();
    if (!label || !spinner)
        return;
    auto size = bounds().size;
    auto text = ui::TextMetrics::shared().measure(label->text(), label->font(), {}, label->lineBreakMode());
    if (spinner->isHidden()) {
        label->setFrame({ (size.width - text.width) / 2, (size.height - text.height) / 2, text.width, text.height });
        return;
    }
    // Example: bounds 320 wide and text 100 wide give x = (320 - 130) / 2 = 95. The spinner spans
    // 95 to 118 and the text starts at 125.
    double x = (size.width - (text.width + spinnerSide + gap)) / 2;
    spinner->setFrame({ x, (size.height - spinnerSide) / 2, spinnerSide, spinnerSide });
    label->setFrame({ x + spinnerSide + gap, (size.height - text.height) / 2, text.width, text.height });
}

} // namespace app
