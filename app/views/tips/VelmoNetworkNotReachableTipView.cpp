/*
 * A tappable banner that slides into the key window from the top or bottom edge. create runs
 * initWithTitle, which builds the label, the warning and close pictures and the bottom line. The
 * banner's height is 40 plus the wrapped title height. m_style picks colours and images. show adds
 * the banner only when the window has no view with its tag; disSelf slides it in or out; a tap
 * slides it out and then tells the delegate.
 */
#include "app/views/tips/VelmoNetworkNotReachableTipView.h"

#include "app/core/VelmoFunctions.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/BindWeak.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

constexpr double baseHeight = 40;
constexpr double fontSize = 14;
constexpr double warningPictureSide = 22;
constexpr double pictureLeft = 28;
constexpr double rightMargin = 10;
constexpr double textGap = 10;
constexpr double textTop = 20;
constexpr double statusBarBottom = 20;
constexpr long lineColor = 0xDDC8B7;

} // namespace

std::shared_ptr<VelmoNetworkNotReachableTipView> VelmoNetworkNotReachableTipView::create(std::optional<std::string> const& title,
    std::weak_ptr<KDBMessageViewDelegate> delegate, int style, int position, bool containRightButton)
{
    auto banner = base::allocate<VelmoNetworkNotReachableTipView>();
    // Construction takes two steps: allocation, then initWithTitle.
    banner->initWithTitle(title, std::move(delegate), style, position, containRightButton);
    return banner;
}

ui::Size VelmoNetworkNotReachableTipView::getTextSize(std::optional<std::string> const& text, double width)
{
    // With no text the size is zero, so the banner stays 40 high.
    if (!text)
        return {};
    return ui::TextMetrics::shared().measure(*text, ui::Font::systemFont(fontSize), { width, 0 }, ui::LineBreakMode::WordWrap);
}

void VelmoNetworkNotReachableTipView::initWithTitle(std::optional<std::string> const& title, std::weak_ptr<KDBMessageViewDelegate> delegate,
    int style, int position, bool containRightButton)
{
    ui::Button::initWithFrame({});
    m_frameHeight = baseHeight;
    m_delegate = std::move(delegate);
    m_position = position;
    m_style = style;
    m_containRightButton = containRightButton;

    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(fontSize));
    label->setNumberOfLines(0);
    label->setBackgroundColor(ui::Color::clear());
    auto left = ui::ImageView::create();
    auto right = ui::ImageView::create();
    addSubview(label);
    addSubview(left);
    addSubview(right);
    m_messageLabel = label;
    m_leftImageView = left;
    m_rightImageView = right;

    // Styling runs after the subviews are stored, because style 3 sets the close image and the
    // label colour.
    applyStyle();

    label->setText(title.value_or(""));
    if (!m_containRightButton)
        right->setHidden(true);
    // A title 34 high makes the banner 74 high.
    m_frameHeight += getTextSize(title, textWidth()).height;

    // The subviews ignore touches, so each tap reaches the banner's button handler.
    setUserInteractionEnabled(true);
    label->setUserInteractionEnabled(false);
    left->setUserInteractionEnabled(false);
    right->setUserInteractionEnabled(false);
    addTarget(std::static_pointer_cast<VelmoNetworkNotReachableTipView>(base::sharedFrom(this)), &VelmoNetworkNotReachableTipView::handleClick,
        ui::ControlEvent::TouchUpInside);

    auto line = ui::Layer::create();
    line->setBackgroundColor(kd::colorWithHex(lineColor));
    layer()->addSublayer(line);
    m_bottomLineLayer = line;
}

void VelmoNetworkNotReachableTipView::applyStyle()
{
    auto cache = kd::KDURLCache::sharedCache();
    // Styles 0 to 3 set the background colour, and style 3 also sets a bar image, the close
    // picture and brown text. Any other value leaves the defaults.
    switch (m_style) {
    case 0:
        setBackgroundColor(ui::Color::greenColor());
        break;
    case 1:
        setBackgroundColor(ui::Color::redColor());
        break;
    case 2:
        setBackgroundColor(ui::Color::gray());
        break;
    case 3:
        setBackgroundColor(ui::Color::orange());
        layer()->setContents(cache->imageForURL("bundle://common_navbar_bg.png"));
        if (auto right = rightImageView()) {
            right->setImage(cache->imageForURL("bundle://message_no_network_close.png"));
            right->setBackgroundColor(ui::Color::clear());
        }
        if (auto label = messageLabel())
            label->setTextColor(kd::colorWithHex(0x986D47));
        break;
    default:
        break;
    }
}

void VelmoNetworkNotReachableTipView::show()
{
    auto window = ui::Application::shared().keyWindow();
    // At most one banner with viewTag per key window; a second show does nothing.
    if (!window || window->viewWithTag(viewTag))
        return;
    auto screen = ui::Screen::main().bounds();
    double y = 0;
    // The banner starts just out of view: a 74-high top banner at y −74, a bottom banner at the
    // screen's height. Any other position starts at y 0.
    if (m_position == top)
        y = -m_frameHeight;
    else if (m_position == bottom)
        y = screen.height();
    setFrame({ 0, y, screen.width(), m_frameHeight });
    setTag(viewTag);
    window->addSubview(base::sharedFrom(this));
    disSelf(/*slideIn=*/true);
}

void VelmoNetworkNotReachableTipView::disSelf(bool slideIn)
{
    double screenHeight = ui::Screen::main().bounds().height();
    double y = 0;
    if (m_position == top)
        y = slideIn ? statusBarBottom : -m_frameHeight;
    else if (m_position == bottom)
        y = slideIn ? screenHeight - m_frameHeight : screenHeight;
    // Both closures are bound to a weak reference, so the animation does not own the banner.
    auto weak = base::weakFrom(this);
    View::animate(
        slideDuration,
        base::bindWeak(weak, [y](auto const& self) {
            auto frame = self->frame();
            frame.origin.y = y;
            self->setFrame(frame);
        }),
        base::bindWeak(weak, [slideIn](auto const& self, bool finished) {
            // Only a finished slide-out removes the banner; a slide-in, or a slide-out that did
            // not finish, leaves it in the window.
            if (!slideIn && finished)
                self->removeFromSuperview();
        }));
}

void VelmoNetworkNotReachableTipView::closeSelf()
{
    disSelf(/*slideIn=*/false);
}

void VelmoNetworkNotReachableTipView::dismissMessageView()
{
    disSelf(/*slideIn=*/false);
}

void VelmoNetworkNotReachableTipView::handleClick()
{
    // Keeps the banner alive while the delegate runs.
    auto protector = base::sharedFrom(this);
    disSelf(/*slideIn=*/false);
    if (auto delegate = m_delegate.lock())
        delegate->didClickMessageView(*this);
}

void VelmoNetworkNotReachableTipView::layoutSubviews()
{
    ui::Button::layoutSubviews();
    auto size = bounds().size;
    auto left = leftImageView();
    auto right = rightImageView();
    auto label = messageLabel();
    if (left)
        left->setFrame({ pictureLeft, (size.height - warningPictureSide) / 2, warningPictureSide, warningPictureSide });
    // The close picture is hidden again at each layout when there is no right button.
    if (right && !m_containRightButton)
        right->setHidden(true);
    auto text = getTextSize(label ? std::optional<std::string>(label->text()) : std::nullopt, textWidth());
    if (right)
        right->setFrame({ size.width - rightMargin - warningPictureSide, (size.height - warningPictureSide) / 2, warningPictureSide, warningPictureSide });
    if (label)
        label->setFrame({ (left ? left->frame().maxX() : 0) + textGap, textTop, text.width, text.height });
    if (auto line = bottomLineLayer()) {
        double h = hairlineWidth();
        // Actions are disabled so the line moves with the banner's new size without an implicit
        // animation.
        ui::Transaction::begin();
        ui::Transaction::setDisableActions(true);
        line->setFrame({ 0, size.height - h, size.width, h });
        ui::Transaction::commit();
    }
}

} // namespace app
