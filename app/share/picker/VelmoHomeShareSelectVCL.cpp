/*
 * Builds and animates the shake screen's share popup on top of the sheet picker it extends.
 * buildSceneViews makes a full-page panel with a white card, a picture, two labels, four channel
 * buttons and a close button, plus a hidden panel given to the base as its outView, so the base's
 * own buttons are made there and stay unseen. viewDidLoad then styles the four popup buttons by
 * whether WeChat or QQ is installed and wires them to the base's handleShare. readyForShow places
 * the panel off screen, showViewWithAnimation slides it to zero, and dismissViewWithAnimation
 * drops it and removes the page's view.
 */
#include "app/share/picker/VelmoHomeShareSelectVCL.h"

#include "app/records/share/VelmoShareVo.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/share/KDShareQQBaseModel.h"
#include "framework/share/KDShareWeixinModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

// The card's rectangle in the page's coordinates; every popup view is placed relative to it.
constexpr double cardX = 20;
constexpr double cardY = 90;
constexpr double cardWidth = 280;
constexpr double cardHeight = 300;
// Side of each square channel button on the card.
constexpr double popupButtonSide = 50;

// One popup channel: its share tag, its picture name without suffix, and whether it needs WeChat
// (true) or QQ (false) installed.
struct PopupButton {
    int tag;
    char const* picture;
    bool weixin;
};

// Matched by index to the outlets filled in buildSceneViews and read in viewDidLoad: WeChat chat,
// moments, QQ friend, QZone.
constexpr PopupButton popupButtons[] = {
    { VelmoShareChannel::weixinChat, "home_share_weixin", true },
    { VelmoShareChannel::weixinMoments, "home_share_pengyouquan", true },
    { VelmoShareChannel::qqFriend, "home_share_qq", false },
    { VelmoShareChannel::qZone, "home_share_qqkongjian", false },
};

// Shifts a view vertically by dy; an expired outlet comes in as null and is skipped.
void moveBy(std::shared_ptr<ui::View> const& view, double dy)
{
    if (!view)
        return;
    auto frame = view->frame();
    frame.origin.y += dy;
    view->setFrame(frame);
}

} // namespace

void VelmoHomeShareSelectVCL::buildSceneViews()
{
    // Returns early once the panel exists, so a second call builds nothing twice.
    if (realView())
        return;
    auto root = view();
    auto const page = root->bounds();
    // The panel covers the whole page and is the view the show and dismiss animations move.
    auto panel = ui::View::create(page);
    root->addSubview(panel);
    m_realView = panel;
    auto card = ui::View::create({ cardX, cardY, cardWidth, cardHeight });
    card->setBackgroundColor(ui::Color::whiteColor());
    card->layer()->setCornerRadius(6);
    panel->addSubview(card);
    // Centred on the card horizontally: 20 + (280 - 80) / 2 = 120.
    auto picture = ui::ImageView::create({ cardX + (cardWidth - 80) / 2, cardY + 20, 80, 60 });
    panel->addSubview(picture);
    m_outImageView1 = picture;
    auto title = ui::Label::create({ cardX + 10, cardY + 95, cardWidth - 20, 24 });
    title->setText("分享给好友");
    title->setTextAlignment(ui::TextAlignment::Center);
    panel->addSubview(title);
    m_outLabel1 = title;
    auto detail = ui::Label::create({ cardX + 10, cardY + 122, cardWidth - 20, 20 });
    detail->setText("每天首次分享，多一次摇红包机会");
    detail->setTextAlignment(ui::TextAlignment::Center);
    detail->setTextColor(ui::Color::hex(0xA0A0A0));
    panel->addSubview(detail);
    m_outLabel2 = detail;

    std::weak_ptr<ui::Button>* outlets[] = { &m_shareWithWX, &m_shareWithPYQ, &m_shareWithQQ, &m_shareWithQQKJ };
    // Five equal gaps around four buttons: (280 - 4 * 50) / 5 = 16, so the buttons start at x 36,
    // 102, 168 and 234.
    double const gap = (cardWidth - 4 * popupButtonSide) / 5;
    for (int i = 0; i < 4; ++i) {
        auto button = ui::Button::create(ui::ButtonType::Custom,
            { cardX + gap + i * (popupButtonSide + gap), cardY + 165, popupButtonSide, popupButtonSide });
        panel->addSubview(button);
        *outlets[i] = button;
    }
    auto close = ui::Button::create(ui::ButtonType::Custom, { cardX + 20, cardY + cardHeight - 60, cardWidth - 40, 40 });
    close->setTitle("下次再说", ui::ControlState::Normal);
    close->setTitleColor(ui::Color::hex(0xE63955), ui::ControlState::Normal);
    // Bound to closePopup, which both animates the panel out and detaches the picker from its
    // parent.
    close->addTarget(std::static_pointer_cast<VelmoHomeShareSelectVCL>(shared_from_this()), &VelmoHomeShareSelectVCL::closePopup,
        ui::ControlEvent::TouchUpInside);
    panel->addSubview(close);
    m_outButton = close;
    // The sheet's own channel buttons live in a panel this scene doesn't show, after the
    // popup's own, so that a search by tag finds those first.
    auto hidden = ui::View::create({ 0, 0, page.width(), 180 });
    hidden->setHidden(true);
    panel->addSubview(hidden);
    // As the base's outView, this hidden panel receives the buttons from the base's
    // createShareButtons and the colour from layoutCancelBtn.
    setOutView(hidden);
}

void VelmoHomeShareSelectVCL::viewDidLoad()
{
    // The base builds the scene through the overridden buildSceneViews and adds its own buttons to
    // the hidden panel before the popup's buttons are styled below.
    VelmoShareSelectVCL::viewDidLoad();
    std::shared_ptr<ui::Button> const buttons[] = { shareWithWX(), shareWithPYQ(), shareWithQQ(), shareWithQQKJ() };
    // Cast to the base so that handleShare binds as the base's member function.
    auto self = std::static_pointer_cast<VelmoShareSelectVCL>(shared_from_this());
    for (int i = 0; i < 4; ++i) {
        auto const& button = buttons[i];
        if (!button)
            continue;
        auto const& channel = popupButtons[i];
        bool const installed = channel.weixin ? kd::KDShareWeixinModel::isWeixinInstalled() : kd::KDShareQQBaseModel::isQQInstalled();
        std::string const name = std::string("bundle://") + channel.picture + (installed ? "@2x.png" : "_no@2x.png");
        button->setBackgroundImage(kd::cachedImageForURL(name), ui::ControlState::Normal);
        // A missing app's button takes no touches rather than looking disabled.
        button->setUserInteractionEnabled(installed);
        button->addTarget(self, &VelmoShareSelectVCL::handleShare, ui::ControlEvent::TouchUpInside);
        // handleShare reads this tag to pick the channel.
        button->setTag(channel.tag);
    }
    // Runs after the buttons are styled and only moves frames.
    suitFor480Height();
}

void VelmoHomeShareSelectVCL::suitFor480Height()
{
    auto window = ui::Application::shared().keyWindow();
    // Nothing moves without a key window or on a window taller than 480; at exactly 480 the
    // outlets do move.
    if (!window || window->bounds().height() > shortWindowHeight)
        return;
    // The picture and labels move up by different amounts, the WeChat pair moves up 10 and the QQ
    // pair down 15, so the four buttons no longer share one row, and the close button moves down
    // 30.
    moveBy(outImageView1(), -30);
    moveBy(outLabel1(), -25);
    moveBy(outLabel2(), -22);
    moveBy(shareWithWX(), -10);
    moveBy(shareWithPYQ(), -10);
    moveBy(outButton(), 30);
    moveBy(shareWithQQ(), 15);
    moveBy(shareWithQQKJ(), 15);
}

void VelmoHomeShareSelectVCL::layoutCancelBtn()
{
    // Replaces the base's cancel-button styling entirely; only the hidden panel's white backing is
    // cleared.
    if (auto panel = outView())
        panel->setBackgroundColor(ui::Color::clear());
}

void VelmoHomeShareSelectVCL::viewWillLayoutSubviews()
{
    // Skips VelmoShareSelectVCL's layout and goes straight to QNBaseVCL, so this 40-point grid
    // replaces the base's 65-point one.
    QNBaseVCL::viewWillLayoutSubviews();
    constexpr double side = 40;
    constexpr double firstX = 55;
    // Three gaps share the width less 270; on a 320-wide page the gap is 50 / 3 ≈ 16.7, giving x
    // 55, 111.7, 168.3 and 225.
    double const gap = (view()->bounds().width() - 270) / 3;
    double x = firstX;
    double y = 60;
    int count = 0;
    for (auto const& button : buttons()) {
        button->setFrame({ x, y, side, side });
        x += side + gap;
        // Every fourth button starts a new row 65 lower.
        if (++count % 4 == 0) {
            x = firstX;
            y += 65;
        }
    }
}

void VelmoHomeShareSelectVCL::readyForShow(std::shared_ptr<ui::View> const& view)
{
    // The show-mask callback runs before the panel is positioned.
    if (m_showMaskView)
        m_showMaskView();
    // Held strongly; this is the view whose touches are cut while the panel moves.
    m_superView = view;
    if (auto panel = realView()) {
        // Start position: one page width to the right for showStyle YES, one page height above
        // otherwise.
        auto frame = this->view()->frame();
        if (m_showStyle)
            frame.origin.x = frame.width();
        else
            frame.origin.y = -frame.height();
        panel->setFrame(frame);
    }
    // readyForShow and viewDidAppear both start the slide-in; a second run animates to the same
    // frame.
    showViewWithAnimation();
}

void VelmoHomeShareSelectVCL::viewDidAppear(bool animated)
{
    VelmoShareSelectVCL::viewDidAppear(animated);
    showViewWithAnimation();
}

void VelmoHomeShareSelectVCL::showViewWithAnimation()
{
    auto panel = realView();
    if (!panel)
        return;
    // Touches come back in the completion, whether or not the animation finished.
    if (m_superView)
        m_superView->setUserInteractionEnabled(false);
    auto frame = view()->frame();
    if (m_showStyle)
        frame.origin.x = 0;
    else
        frame.origin.y = 0;
    ui::AnimationOptions options;
    options.curve = ui::AnimationCurve::EaseOut;
    // The completion holds the picker strongly, so it lives until the move ends.
    auto self = std::static_pointer_cast<VelmoHomeShareSelectVCL>(shared_from_this());
    ui::View::animate(
        moveDuration, 0, options, [panel, frame] { panel->setFrame(frame); },
        [self](bool) {
            if (self->m_superView)
                self->m_superView->setUserInteractionEnabled(true);
        });
}

void VelmoHomeShareSelectVCL::dismissViewWithAnimation()
{
    auto panel = realView();
    if (!panel)
        return;
    if (m_superView)
        m_superView->setUserInteractionEnabled(false);
    auto frame = view()->frame();
    // Drops the panel to y 1000 whatever showStyle is, unlike the show, which follows it.
    frame.origin.y = 1000;
    ui::AnimationOptions options;
    options.curve = ui::AnimationCurve::EaseInOut;
    // The animation keeps the picker alive until its end, when the page's view leaves.
    auto self = std::static_pointer_cast<VelmoHomeShareSelectVCL>(shared_from_this());
    ui::View::animate(
        moveDuration, 0, options, [panel, frame] { panel->setFrame(frame); },
        [self](bool) {
            // The page's view leaves before touches return and before the dismiss-mask callback
            // runs.
            self->view()->removeFromSuperview();
            if (self->m_superView)
                self->m_superView->setUserInteractionEnabled(true);
            if (self->m_dismissMaskView)
                self->m_dismissMaskView();
        });
}

// Overrides the base's sheet animation: showing only sets full opacity, and hiding always takes
// the popup's drop.
void VelmoHomeShareSelectVCL::disSelf(bool show, double)
{
    if (show) {
        view()->setAlpha(1);
        return;
    }
    dismissViewWithAnimation();
}

void VelmoHomeShareSelectVCL::closePopup()
{
    dismissViewWithAnimation();
    // The controller leaves its parent at once while its view stays until the drop ends, kept
    // alive by the completion's strong reference.
    removeFromParentViewController();
}

void VelmoHomeShareSelectVCL::removeSelf()
{
    auto parent = parentViewController();
    // With no parent, or with a parent that has no children, the page stays where it is.
    if (!parent || parent->childViewControllers().empty())
        return;
    view()->removeFromSuperview();
    removeFromParentViewController();
}

} // namespace app
