/*
 * Builds and lays out the full-page tip. create makes the view and passes to initWithTitle, which
 * adds the title label, an empty picture, the button for style 1 and a tap recogniser; the
 * subtitle overload then adds a second label. Subviews are kept in weak fields and read back
 * through their getters in layoutSubviews, which stacks them in one centred block. Taps from the
 * recogniser and from the button both end in handleTouch and differ only in the sender passed to
 * the delegate.
 */
#include "app/views/tips/VelmoScreenTipView.h"

#include "app/views/buttons/VelmoRectangleBorderButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Touch.h"

#include <algorithm>

namespace app {

namespace {

// These are the widths within which title and subtitle text wrap, and the vertical gaps of the
// stacked block; the picture's size comes from the class.
constexpr double titleWidth = 240;
constexpr double subtitleWidth = 280;
constexpr double pictureToTitle = 20;
constexpr double titleToSubtitle = 10;
constexpr double textToButton = 20;
constexpr double tipButtonHeight = 35;
// This is the extra width given to the button beyond the measured width of its title text.
constexpr double buttonTitleMargin = 20;

// The size of a label's text wrapped within the width; no text has no size.
ui::Size wrappedSize(ui::Label const* label, double width)
{
    // A null label or empty text gives a zero size, so that label ends up with a zero-height
    // frame.
    if (!label || label->text().empty())
        return {};
    return ui::TextMetrics::shared().measure(label->text(), label->font(), { width, 0 }, ui::LineBreakMode::WordWrap);
}

std::shared_ptr<ui::Label> multiLineLabel(std::optional<std::string> const& text, double fontSize)
{
    auto label = ui::Label::create();
    label->setNumberOfLines(0);
    label->setFont(ui::Font::systemFont(fontSize));
    // A missing text becomes the empty string, so the label is made even for nullopt.
    label->setText(text.value_or(""));
    return label;
}

} // namespace

std::shared_ptr<VelmoScreenTipView> VelmoScreenTipView::create(std::optional<std::string> const& title,
    std::weak_ptr<VelmoScreenTipViewDelegate> delegate, int style)
{
    auto tip = base::allocate<VelmoScreenTipView>();
    tip->initWithTitle(title, std::move(delegate), style);
    return tip;
}

std::shared_ptr<VelmoScreenTipView> VelmoScreenTipView::create(std::optional<std::string> const& title,
    std::optional<std::string> const& subtitle, std::weak_ptr<VelmoScreenTipViewDelegate> delegate, int style)
{
    auto tip = base::allocate<VelmoScreenTipView>();
    tip->initWithTitle(title, subtitle, std::move(delegate), style);
    return tip;
}

void VelmoScreenTipView::initWithTitle(std::optional<std::string> const& title,
    std::weak_ptr<VelmoScreenTipViewDelegate> delegate, int style)
{
    // The zero frame is replaced by whatever frame the owner sets; layout works from the bounds at
    // that time.
    initWithFrame({});
    m_style = style;
    m_delegate = std::move(delegate);
    createTitleLabel(title);
    auto picture = ui::ImageView::create();
    addSubview(picture);
    m_centerImageView = picture;

    // Only style 1 gets a button; every other style leaves centerButton null.
    if (style == 1) {
        auto button = VelmoRectangleBorderButton::create();
        button->setTitle("查看详情", ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::systemFont(16));
        button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Highlighted);
        button->resetButtonStyle();
        button->addTarget(base::sharedFrom(this), &VelmoScreenTipView::buttonTapped, ui::ControlEvent::TouchUpInside);
        addSubview(button);
        m_centerButton = button;
    }

    auto tap = ui::TapGesture::create();
    tap->addTarget(base::sharedFrom(this), &VelmoScreenTipView::handleGesture);
    tap->setDelegate(base::weakFrom(this));
    addGestureRecognizer(tap);
}

void VelmoScreenTipView::initWithTitle(std::optional<std::string> const& title, std::optional<std::string> const& subtitle,
    std::weak_ptr<VelmoScreenTipViewDelegate> delegate, int style)
{
    initWithTitle(title, std::move(delegate), style);
    createSubTitleLabel(subtitle);
}

void VelmoScreenTipView::createTitleLabel(std::optional<std::string> const& text)
{
    auto label = multiLineLabel(text, 16);
    addSubview(label);
    m_titleLabel = label;
}

void VelmoScreenTipView::createSubTitleLabel(std::optional<std::string> const& text)
{
    auto label = multiLineLabel(text, 14);
    addSubview(label);
    m_subtitleLabel = label;
}

bool VelmoScreenTipView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, ui::Touch& touch)
{
    // Declining touches that land on a control lets the button's own action run, so the delegate
    // sees the button as sender instead of the tip.
    return !std::dynamic_pointer_cast<ui::Control>(touch.view());
}

void VelmoScreenTipView::handleTouch(std::shared_ptr<ui::View> const& sender)
{
    if (auto delegate = m_delegate.lock())
        delegate->didClickScreenTipView(base::sharedFrom(this), sender);
}

void VelmoScreenTipView::handleGesture(ui::GestureRecognizer& recognizer)
{
    // The recogniser is attached to the tip itself, so the tip is the sender here.
    handleTouch(recognizer.view());
}

void VelmoScreenTipView::buttonTapped(ui::Control& button)
{
    handleTouch(base::sharedFrom(&button));
}

void VelmoScreenTipView::layoutSubviews()
{
    auto const size = bounds().size;
    auto title = titleLabel();
    auto subtitle = subtitleLabel();
    auto button = centerButton();
    auto const titleSize = wrappedSize(title.get(), titleWidth);
    auto const subtitleSize = wrappedSize(subtitle.get(), subtitleWidth);
    ui::Size buttonSize;
    if (button) {
        auto const titleText = button->currentTitle().value_or("");
        auto const textWidth = ui::TextMetrics::shared().measure(titleText, button->titleLabel()->font(), { size.width, 0 }, ui::LineBreakMode::WordWrap).width;
        buttonSize = { textWidth + buttonTitleMargin, tipButtonHeight };
    }

    // Example: bounds 320 by 480, a 20-high title, no subtitle label, style 1. Then block = 140 +
    // 20 + 20 + 20 + 35 = 235 and top = (480 − 235) / 2 = 122.5. The picture goes at x 52.5, the
    // title at y 282.5 and the button at y 322.5.
    double block = pictureHeight + pictureToTitle + titleSize.height;
    // A subtitle label made from nullopt still adds the 10-point gap, though its height is zero.
    if (subtitle)
        block += titleToSubtitle + subtitleSize.height;
    if (button)
        block += textToButton + tipButtonHeight;
    // When the block is taller than the view, it starts at the top and runs past the bottom rather
    // than being squeezed.
    double const top = std::max(0.0, (size.height - block) / 2);

    if (auto picture = centerImageView())
        picture->setFrame({ (size.width - pictureWidth) / 2, top, pictureWidth, pictureHeight });
    ui::Rect titleFrame { (size.width - titleSize.width) / 2, top + pictureHeight + pictureToTitle, titleSize.width, titleSize.height };
    if (title)
        title->setFrame(titleFrame);
    double textBottom = titleFrame.maxY();
    if (subtitle) {
        ui::Rect subtitleFrame { (size.width - subtitleSize.width) / 2, textBottom + titleToSubtitle, subtitleSize.width, subtitleSize.height };
        subtitle->setFrame(subtitleFrame);
        textBottom = subtitleFrame.maxY();
    }
    if (button)
        button->setFrame({ (size.width - buttonSize.width) / 2, textBottom + textToButton, buttonSize.width, buttonSize.height });
}

} // namespace app
