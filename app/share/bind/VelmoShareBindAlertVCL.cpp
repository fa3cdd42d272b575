/*
 * Builds and animates the unbind confirmation sheet. Its views are made in code and held weakly;
 * the view tree owns them. show() puts the sheet just below the screen and then slides it up.
 * Cancelling or dismissView() slides it down or drops it at once, and once it is hidden the sheet
 * removes itself from its parent. OK only hands the account tag and the sheet to the finish block,
 * so that block must dismiss the sheet itself.
 */
#include "app/share/bind/VelmoShareBindAlertVCL.h"

#include "app/share/bind/VelmoShareBindItem.h"
#include "app/views/buttons/VelmoRectangleBorderButton.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace app {

void VelmoShareBindAlertVCL::setParameters(base::Value const& params)
{
    QNBaseVCL::setParameters(params);
    // A missing or non-number "tag" gives a tag that matches neither account, and the sheet then
    // shows no question or icon.
    m_shareTag = static_cast<std::int32_t>(params["tag"].toInt());
}

void VelmoShareBindAlertVCL::buildSceneViews()
{
    // A background view that already exists means the views are built, for example when they came
    // from a storyboard. Building them again would stack a second set.
    if (backgroundView())
        return;
    auto root = view();
    double const width = root->bounds().width();
    // The sheet sits on the bottom of the root view: with a root 568 high it starts at y = 308.
    auto sheet = ui::View::create({ 0, root->bounds().height() - sheetHeight, width, sheetHeight });
    root->addSubview(sheet);
    m_backgroundView = sheet;
    // The white panel is 2 points shorter than the black sheet, so a 2-point black strip stays at
    // the sheet's bottom edge.
    auto panel = ui::View::create({ 0, 0, width, sheetHeight - 2 });
    sheet->addSubview(panel);
    m_outView = panel;
    auto icon = kd::KDImageView::create({ (width - 50) / 2, 25, 50, 50 });
    panel->addSubview(icon);
    m_imageView = icon;
    auto question = ui::Label::create({ 15, 90, width - 30, 40 });
    question->setTextAlignment(ui::TextAlignment::Center);
    question->setNumberOfLines(0);
    panel->addSubview(question);
    m_titleLabel = question;
    auto self = std::static_pointer_cast<VelmoShareBindAlertVCL>(shared_from_this());
    auto ok = VelmoRectangleBorderButton::create({ 20, 145, width - 40, 40 });
    ok->setTitle("确定", ui::ControlState::Normal);
    ok->addTarget(self, &VelmoShareBindAlertVCL::okAction, ui::ControlEvent::TouchUpInside);
    panel->addSubview(ok);
    m_okButton = ok;
    auto cancel = VelmoRectangleBorderButton::create({ 20, 197, width - 40, 40 });
    cancel->setTitle("取消", ui::ControlState::Normal);
    cancel->addTarget(self, &VelmoShareBindAlertVCL::cancelAction, ui::ControlEvent::TouchUpInside);
    panel->addSubview(cancel);
    m_cancelButton = cancel;
}

void VelmoShareBindAlertVCL::viewDidLoad()
{
    buildSceneViews();
    QNBaseVCL::viewDidLoad();
    // The height is reset on every load, so later animations use 260 whatever value was set
    // before.
    m_frameHeight = sheetHeight;
    view()->setBackgroundColor(ui::Color::hex(0x000000, 0.6));
    if (auto sheet = backgroundView())
        sheet->setBackgroundColor(ui::Color::black());
    if (auto panel = outView())
        panel->setBackgroundColor(ui::Color::whiteColor());
    char const* question = nullptr;
    char const* icon = nullptr;
    // A tag other than Sina or QQ leaves the label and icon empty.
    if (m_shareTag == VelmoShareBindAccount::sina) {
        question = "确定取消绑定新浪微博吗？";
        icon = "bundle://v6_personal_bindshare_weibo.png";
    } else if (m_shareTag == VelmoShareBindAccount::qq) {
        question = "确定取消绑定腾讯微博、QQ账号及空间吗？";
        icon = "bundle://v6_personal_bindshare_qqweibo.png";
    }
    if (question) {
        titleLabel()->setText(question);
        imageView()->setDefaultImage(kd::cachedImageForURL(icon));
    }
    cancelButton()->redBorderButtonStyle();
    okButton()->setBackgroundImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://tip_red_bg_btn.png"), ui::ControlState::Normal);
}

void VelmoShareBindAlertVCL::show()
{
    // The page is made fully opaque and the sheet is parked just below the screen, so the slide-up
    // starts from off screen.
    auto const screen = ui::Screen::main().bounds();
    view()->setFrame(screen);
    if (auto sheet = backgroundView())
        sheet->setFrame({ 0, screen.height(), screen.width(), m_frameHeight });
    view()->setAlpha(1);
    disSelf(/*show=*/true, animationDuration);
}

void VelmoShareBindAlertVCL::disSelf(bool show, double duration)
{
    auto const screen = ui::Screen::main().bounds();
    // Before iOS 7 the view sits 20 points lower, under the status bar, so the shown position is
    // lifted by 20.
    double const offset = kd::isIOS7OrLater() ? 0 : -20;
    auto page = view();
    auto sheet = backgroundView();
    double const height = m_frameHeight;
    // The animation keeps the sheet alive until it has gone.
    auto self = std::static_pointer_cast<VelmoShareBindAlertVCL>(shared_from_this());
    ui::View::animate(
        duration,
        [page, sheet, show, screen, height, offset] {
            if (sheet)
                sheet->setFrame({ 0, show ? screen.height() - height + 2 + offset : screen.height(), screen.width(), height });
            page->setAlpha(show ? 1 : 0);
        },
        [self, show](bool) {
            // Only hiding ends with the sheet leaving its parent; after a show it stays in place.
            if (show)
                return;
            self->view()->removeFromSuperview();
            self->removeFromParentViewController();
        });
}

void VelmoShareBindAlertVCL::okAction()
{
    // Without a finish block OK does nothing and the sheet stays up.
    if (m_finishBlock)
        m_finishBlock(m_shareTag, std::static_pointer_cast<VelmoShareBindAlertVCL>(shared_from_this()));
}

void VelmoShareBindAlertVCL::cancelAction()
{
    disSelf(/*show=*/false, animationDuration);
}

void VelmoShareBindAlertVCL::dismissView()
{
    // A duration of zero applies the hidden frame and alpha, then runs the removal without any
    // visible motion.
    disSelf(/*show=*/false, 0);
}

} // namespace app
