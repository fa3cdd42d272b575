/*
 * Builds and runs the app's modal alert. initContent lays a card out top to bottom (title, detail,
 * check-box row, button bar), adds up its height as it goes, and passes the finished size to the
 * subclass hooks. show puts the alert full-screen on the host window with the card shrunk, turns
 * it for the status bar, and then disSelf animates the card in. A button tap tells the delegate,
 * and disSelf shrinks the alert and removes it. Orientation notifications, registered in
 * initContent and dropped in the destructor, turn the alert again while a window holds it, and
 * layoutSubviews keeps the card centred.
 */
#include "app/views/alerts/EFAlertView.h"

#include "app/core/VelmoFunctions.h"
#include "app/core/VelmoUtil.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewKDCategory.h"
#include "platform/base/BindWeak.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/Window.h"

#include <numbers>

namespace app {

namespace {

constexpr char const* noMoreTipTitle = "不再提示";
constexpr double titleHeight = 45;
constexpr double titleGap = 15;
constexpr double untitledTopMargin = 20;
constexpr double sideMargin = 10;
constexpr double checkRowHeight = 40;
constexpr double plainRowHeight = 20;
constexpr double cornerRadius = 3;
constexpr std::uint32_t separatorHex = 0xE8E8E8;
constexpr std::uint32_t stackedBorderHex = 0xF0F0F0;
constexpr std::uint32_t detailHex = 0xA0A0A0;

// The highlighted background of the alert's buttons: one pixel of the app's red.
std::shared_ptr<ui::Image> highlightedBackground()
{
    // A 1 × 1 image, so as a button background it is stretched over the whole button.
    return VelmoUtil::imageWithColor(kd::colorWithHex(EFAlertView::redHex), { 0, 0, 1, 1 });
}

// Measures word-wrapped text in the system font at the given size within the constraint; used for
// the detail and for the check box's title.
ui::Size textSize(std::string const& text, double fontSize, ui::Size constraint)
{
    return ui::TextMetrics::shared().measure(text, ui::Font::systemFont(fontSize), constraint, ui::LineBreakMode::WordWrap);
}

ui::InterfaceOrientation statusBarOrientation()
{
    // The application reports the orientation as a raw value, which is cast to the enum that the
    // rotation switch and isLandscape take.
    return static_cast<ui::InterfaceOrientation>(ui::Application::shared().statusBarOrientation());
}

} // namespace

EFAlertView::~EFAlertView()
{
    // Pairs with the addObserver in initContent, whose callback is also bound weakly.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<EFAlertView> EFAlertView::create(std::optional<std::string> title, std::optional<std::string> detail,
    std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::initializer_list<char const*> buttonTitles)
{
    // The alert must be a shared object before it is initialised, because initContent takes weak
    // and shared references to it.
    auto alert = make<EFAlertView>();
    alert->initWithTitle(std::move(title), std::move(detail), std::move(delegate), style, buttonTitles);
    return alert;
}

std::shared_ptr<EFAlertView> EFAlertView::create2(std::optional<std::string> title, std::optional<std::string> detail,
    std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::vector<std::string> buttonTitles)
{
    auto alert = make<EFAlertView>();
    alert->initWithTitle2(std::move(title), std::move(detail), std::move(delegate), style, std::move(buttonTitles));
    return alert;
}

// Reads titles only up to the first null, so {"OK", nullptr, "Later"} gives one button.
void EFAlertView::initWithTitle(std::optional<std::string> title, std::optional<std::string> detail,
    std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::initializer_list<char const*> buttonTitles)
{
    std::vector<std::string> titles;
    for (auto const* buttonTitle : buttonTitles) {
        if (!buttonTitle)
            break;
        titles.emplace_back(buttonTitle);
    }
    initContent(title, detail, std::move(delegate), style, titles);
}

void EFAlertView::initWithTitle2(std::optional<std::string> title, std::optional<std::string> detail,
    std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::vector<std::string> buttonTitles)
{
    initContent(title, detail, std::move(delegate), style, buttonTitles);
}

void EFAlertView::initContent(std::optional<std::string> const& title, std::optional<std::string> const& detail,
    std::weak_ptr<EFAlertViewDelegate> delegate, int style, std::vector<std::string> const& buttonTitles)
{
    // The look comes from the virtual hook, so a subclass's width and colours apply. layoutButtons
    // and layoutButtons2 read it again.
    auto const shape = look();
    double const cardWidth = shape.cardWidth;
    double const detailWidth = cardWidth - 2 * sideMargin;
    auto const buttonCount = static_cast<double>(buttonTitles.size());

    // Bound weakly, so a notification that arrives after the alert is gone does nothing.
    base::NotificationCenter::defaultCenter().addObserver(base::weakFrom(this), base::notifications::deviceOrientationDidChange,
        nullptr, base::bindWeak(this, [](auto const& self, base::Notification const& notification) {
            self->deviceOrientationDidChange(notification);
        }));
    m_delegate = std::move(delegate);

    // The card. Everything below is laid out in its coordinates, and it clips the overhang of the
    // last side-by-side button.
    m_contentView = ui::View::create();
    m_contentView->layer()->setCornerRadius(cornerRadius);
    m_contentView->setClipsToBounds(true);
    addSubview(m_contentView);
    // The hook runs before anything else is added, so whatever it adds lies beneath the title and
    // detail.
    contentViewCreated(*m_contentView);

    m_titleLabel = ui::Label::create();
    // The base height covers the fixed parts. 67 is the untitled 20-point top margin plus the
    // 47-point button bar; 107 adds the 45-point title and its 15-point gap to that.
    double height = 67;
    if (title) {
        m_titleLabel->setTextColor(kd::colorWithHex(shape.titleColor));
        m_titleLabel->setFont(ui::Font::systemFont(16));
        m_titleLabel->setText(*title);
        m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
        m_titleLabel->setBackgroundColor(ui::Color::whiteColor());
        m_contentView->addSubview(m_titleLabel);
        height = 107;
    }

    std::shared_ptr<ui::Button> checkButton;
    // Only style 1 gets the box and a 40-point row; every other style gets a 20-point spacer row
    // instead.
    if (style == styleNoMoreTip) {
        checkButton = ui::Button::create(ui::ButtonType::Custom);
        m_checkBtn = checkButton;
        height += checkRowHeight;
    } else {
        height += plainRowHeight;
    }

    auto detailLabel = ui::Label::create();
    // The detail label and check box are held here only weakly; they last as long as the card
    // keeps them as subviews.
    m_detailLabel = detailLabel;
    detailLabel->setFont(ui::Font::systemFont(13));
    detailLabel->setTextColor(kd::colorWithHex(detailHex));
    // A missing detail shows empty text and, below, takes no height.
    detailLabel->setText(detail.value_or(""));
    detailLabel->setNumberOfLines(0);
    if (shape.centresDetail)
        detailLabel->setTextAlignment(ui::TextAlignment::Center);
    m_contentView->addSubview(detailLabel);

    // Without a title the label stays off the card; its height is only the detail's top margin.
    m_titleLabel->setFrame(title ? ui::Rect { 0, 0, cardWidth, titleHeight } : ui::Rect { 0, 0, 0, untitledTopMargin });
    // With a title the detail starts at 45 + 15 = 60; without one it starts at 20.
    double const detailTop = kd::bottom(*m_titleLabel) + (title ? titleGap : 0);
    double const detailHeight = detail ? textSize(*detail, 13, { detailWidth, 0 }).height : 0;
    detailLabel->setFrame({ sideMargin, detailTop, detailWidth, detailHeight });
    height += detailHeight;

    m_noMoreTipContainer = ui::View::create();
    m_contentView->addSubview(m_noMoreTipContainer);
    // Each row is placed at the previous view's bottom, so the frames must be set in this
    // top-to-bottom order.
    m_noMoreTipContainer->setFrame({ 0, kd::bottom(*detailLabel), cardWidth, checkButton ? checkRowHeight : plainRowHeight });
    if (checkButton) {
        checkButton->titleLabel()->setFont(ui::Font::systemFont(13));
        checkButton->setTitle(noMoreTipTitle, ui::ControlState::Normal);
        checkButton->setTitleColor(kd::colorWithHex(detailHex), ui::ControlState::Normal);
        checkButton->setTitleColor(kd::colorWithHex(redHex), ui::ControlState::Highlighted);
        m_noMoreTipContainer->addSubview(checkButton);
        // The box's title is measured, and the box is pinned 10 points from the container's right
        // edge and 10 from its top.
        auto const size = textSize(noMoreTipTitle, 13, { 200, 100 });
        checkButton->setFrame({ kd::width(*m_noMoreTipContainer) - size.width - sideMargin, sideMargin, size.width, size.height });
    }

    m_bottomContainer = ui::View::create();
    m_contentView->addSubview(m_bottomContainer);
    // Zero, one or two titles sit side by side in a 47-point bar; three or more stack in 52-point
    // steps.
    bool const sideBySide = buttonTitles.size() <= 2;
    m_bottomContainer->setFrame({ 0, kd::bottom(*m_noMoreTipContainer), cardWidth,
        sideBySide ? buttonHeight : stackedButtonPitch * buttonCount });
    // The base height already counted a 47-point bar, so stacking three buttons adds 3 × 52 − 47 =
    // 109.
    if (!sideBySide)
        height += stackedButtonPitch * buttonCount - buttonHeight;

    if (sideBySide) {
        layoutButtons(buttonTitles);
        // A hairline along the top of the bar divides it from the row above; stacked buttons get
        // borders instead.
        addSeparator({ 0, 0, kd::width(*m_bottomContainer), app::hairlineWidth() });
    } else {
        layoutButtons2(buttonTitles);
    }

    // Worked total with a title, no box, detail height d and two buttons: 107 + 20 + d, which
    // equals 60 + d + 20 + 47, the bottom of the bar.
    m_contentViewHeight = height;
    m_contentView->setFrame({ 0, 0, cardWidth, height });
    // The subclass hook sees the final card frame, after every child has been placed.
    contentViewSized(m_contentView->frame());
}

void EFAlertView::addSeparator(ui::Rect frame)
{
    auto line = ui::Layer::create();
    line->setBackgroundColor(kd::colorWithHex(separatorHex));
    line->setFrame(frame);
    // Separators are layers on the button bar, added without implicit animation.
    kd::addSublayerWithoutAnimation(m_bottomContainer->layer(), line);
}

std::shared_ptr<ui::Button> EFAlertView::makeButton(std::string const& title, int index, ui::Rect frame)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    // The tag is the button's index in the title list, which handleTitleButton passes to the
    // delegate.
    button->setTag(index);
    m_bottomContainer->addSubview(button);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(kd::colorWithHex(redHex), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Highlighted);
    // Every button, side by side or stacked, reports its tap to handleTitleButton.
    button->addTarget(base::sharedFrom(this), &EFAlertView::handleTitleButton, ui::ControlEvent::TouchUpInside);
    button->setBackgroundImage(highlightedBackground(), ui::ControlState::Highlighted);
    return button;
}

void EFAlertView::layoutButtons(std::vector<std::string> const& titles)
{
    // With no titles there are no buttons, though initContent still adds the bar and its top
    // hairline.
    if (titles.empty())
        return;
    // One point wider than a whole share: the card clips the last button's overhang.
    double const width = static_cast<int>(look().cardWidth) / static_cast<int>(titles.size()) + 1;
    // The width comes from integer division: a 280-point card with two titles gives 141-point
    // buttons at x 0 and 141, and a 300-point card gives 151.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        double const left = static_cast<double>(i) * width;
        auto button = makeButton(titles[i], static_cast<int>(i), { left, 0, width, buttonHeight });
        button->titleLabel()->setFont(ui::Font::systemFont(15));
        // A vertical hairline goes at each button's right edge; the last one, at 282 for two
        // buttons, lies past the card and is clipped.
        addSeparator({ left + width, 0, app::hairlineWidth(), buttonHeight });
    }
}

void EFAlertView::layoutButtons2(std::vector<std::string> const& titles)
{
    // Stacked buttons span the card less 10 points on each side, which is 260 on the base card.
    double const width = look().cardWidth - 2 * sideMargin;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Button i sits at y = 52 × i and is 47 tall, leaving 5 points between buttons.
        auto button = makeButton(titles[i], static_cast<int>(i),
            { sideMargin, stackedButtonPitch * static_cast<double>(i), width, buttonHeight });
        button->layer()->setCornerRadius(cornerRadius);
        button->layer()->setBorderColor(kd::colorWithHex(stackedBorderHex));
        button->layer()->setBorderWidth(1);
        button->titleLabel()->setFont(ui::Font::systemFont(15));
    }
}

void EFAlertView::handleTitleButton(ui::Control& button)
{
    // Keeps the alert alive while the delegate runs, in case the delegate drops its own reference.
    auto protector = base::sharedFrom(this);
    if (auto listener = delegate())
        listener->EFAlertViewClickedButtonAtIndex(*this, button.tag());
    // Every tap dismisses the alert, after the delegate has been told.
    disSelf(false);
}

void EFAlertView::handleCheckBtn(ui::Control&)
{
    // The box is held weakly; if it is gone, or the style made none, nothing happens.
    if (auto box = checkBtn())
        box->setSelected(!box->isSelected());
}

std::shared_ptr<ui::Window> EFAlertView::hostWindow() const
{
    // The base alert goes on the key window; QNEFAlertView overrides this.
    return ui::Application::shared().keyWindow();
}

void EFAlertView::show()
{
    auto host = hostWindow();
    // With no host window the alert is never shown, and nothing reports it.
    if (!host)
        return;
    auto const screen = ui::Screen::main().bounds();
    // The alert covers the whole screen as the dimmed backdrop.
    setFrame({ 0, 0, screen.width(), screen.height() });
    host->addSubview(base::sharedFrom(this));

    auto const card = m_contentView->bounds().size;
    // The card is centred and shrunk to 0.3, the starting point of its pop-in.
    m_contentView->setFrame({ (screen.width() - card.width) / 2, (screen.height() - card.height) / 2, card.width, card.height });
    m_contentView->setTransform(ui::Transform::scale(hiddenScale, hiddenScale));
    m_contentView->setBackgroundColor(ui::Color::whiteColor());
    setBackgroundColor(ui::Color::black().withAlpha(0.7));
    // From here alpha is 1, so isAnyAlertUp counts the alert at once; the backdrop appears
    // immediately and only the card animates.
    setAlpha(1);
    // Turned before the pop-in, so the card grows already in the right orientation.
    setTransformForCurrentOrientation(/*animated=*/false);
    disSelf(true);
}

bool EFAlertView::isAnyAlertUp()
{
    // Searches the views of each shown window; subclass alerts match the dynamic_cast too.
    for (auto const& window : ui::Application::shared().windows()) {
        if (window->isHidden())
            continue;
        bool up = false;
        window->visit([&up](std::shared_ptr<ui::View> const& view) {
            // A dismissal takes the alpha to 0 at its start.
            auto const* alert = dynamic_cast<EFAlertView const*>(view.get());
            up = alert && !alert->isHidden() && alert->alpha() > 0;
            return up;
        });
        if (up)
            return true;
    }
    return false;
}

void EFAlertView::disSelf(bool show)
{
    // The animation blocks hold the alert strongly, so it outlives a caller that drops it
    // mid-animation.
    auto self = base::sharedFrom(this);
    if (show) {
        ui::View::animate(animationDuration, [self] {
            self->m_contentView->setTransform(ui::Transform::scale(1, 1));
            self->setAlpha(1);
        });
        return;
    }
    ui::View::animate(
        animationDuration,
        [self] {
            self->m_contentView->setTransform(ui::Transform::scale(hiddenScale, hiddenScale));
            self->setAlpha(0);
        },
        base::bindWeak(this, [](auto const& alert, bool finished) {
            // Removal runs only when the animation finished. An interrupted dismissal leaves the
            // alert in place at alpha 0, where isAnyAlertUp no longer counts it.
            if (finished)
                alert->removeFromSuperview();
        }));
}

void EFAlertView::closeSelf()
{
    // Same as close: both dismiss with the shrink animation.
    disSelf(false);
}

void EFAlertView::close()
{
    disSelf(false);
}

bool EFAlertView::staysUpright() const
{
    // True only when the look asks for it and the system is version 8 or later; the QNEFAlertView
    // look never asks.
    return look().staysUprightFromSystem8 && kd::isSystemVersionAtLeast("8");
}

void EFAlertView::setTransformForCurrentOrientation(bool animated)
{
    // The alert first takes its container's full bounds, before any landscape swap.
    if (auto container = superview()) {
        setBounds(container->bounds());
        setNeedsDisplay();
    }
    auto const orientation = statusBarOrientation();
    double angle = 0;
    // Angles in degrees: landscape right 90, landscape left −90, upside down 180, anything else 0.
    switch (orientation) {
    case ui::InterfaceOrientation::LandscapeRight:
        angle = 90;
        break;
    case ui::InterfaceOrientation::LandscapeLeft:
        angle = -90;
        break;
    case ui::InterfaceOrientation::PortraitUpsideDown:
        angle = 180;
        break;
    default:
        break;
    }
    // An upright alert keeps its current transform and unswapped bounds.
    if (staysUpright())
        return;
    // Landscape swaps the sides so the turned view still fills the screen: a 320 × 480 container
    // gives bounds of 480 × 320, turned by 90 degrees.
    if (ui::isLandscape(orientation)) {
        auto const current = bounds().size;
        setBounds({ 0, 0, current.height, current.width });
    }
    // The angle is converted from degrees to radians for the rotation transform.
    auto const turn = ui::Transform::rotation(angle * std::numbers::pi / 180);
    if (!animated) {
        setTransform(turn);
        return;
    }
    // The animated path wraps the transform change in an unnamed animation block.
    ui::ViewAnimator::beginAnimations("");
    setTransform(turn);
    ui::ViewAnimator::commitAnimations();
}

void EFAlertView::deviceOrientationDidChange(base::Notification const&)
{
    auto container = superview();
    // Ignored while the alert is not in a view.
    if (!container)
        return;
    // Only an alert placed directly on a window turns itself; inside any other view it just takes
    // that view's bounds.
    if (std::dynamic_pointer_cast<ui::Window>(container)) {
        setTransformForCurrentOrientation(/*animated=*/false);
        return;
    }
    setBounds(container->bounds());
    setNeedsDisplay();
}

void EFAlertView::layoutSubviews()
{
    ui::View::layoutSubviews();
    auto const card = m_contentView->bounds().size;
    double const alertWidth = kd::width(*this);
    double const alertHeight = kd::height(*this);
    // A turned landscape alert uses its width and height swapped for centring; an upright alert
    // uses them as they are.
    bool const swapped = ui::isLandscape(statusBarOrientation()) && !staysUpright();
    double const x = ((swapped ? alertHeight : alertWidth) - card.width) / 2;
    // Example: an area 480 wide and 320 high with a 280 × 200 card gives x = 100, y = 60 and a
    // centre of (240, 160).
    double const y = ((swapped ? alertWidth : alertHeight) - card.height) / 2;
    // Placed by its centre, so a card still scaled for its pop-in keeps its size.
    m_contentView->setCenter({ x + card.width / 2, y + card.height / 2 });
}

} // namespace app
