/*
 * Builds the About screen in code. buildSceneViews places the logo, three centred labels and a
 * feedback button at fixed offsets, then settingSubviewContent sets the image, colours and
 * navigation bar. The controller keeps only weak references to these views, and the root view
 * holds them. viewDidLoad runs the build before the base class and the styling after it, because
 * the styling dereferences the views the build creates.
 */
#include "app/account/centre/QNAboutAppCTL.h"

#include "app/account/centre/QNFeedbackViewCTL.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace app {

namespace {

// Creates a centred, transparent label in the system font and adds it to parent, which then holds
// it.
std::shared_ptr<ui::Label> addLabel(ui::View& parent, ui::Rect frame, double size, std::string text)
{
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(size));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(std::move(text));
    parent.addSubview(label);
    return label;
}

} // namespace

void QNAboutAppCTL::buildSceneViews()
{
    auto root = view();
    // An existing logo means the views were already built, so a second call adds nothing.
    if (appLogoImageView())
        return;
    auto const width = root->bounds().width();
    // Centred horizontally: with a 320-point width, the 80-point logo starts at x 120.
    auto logo = ui::ImageView::create({ (width - 80) / 2, 100, 80, 80 });
    root->addSubview(logo);
    m_appLogoImageView = logo;
    m_textLabel = addLabel(*root, { 15, 195, width - 30, 20 }, 14, "Mirelle 摇红包，购物更省钱");
    m_iPhoneLabel = addLabel(*root, { 15, 330, width - 30, 18 }, 12, "客服电话：400-820-6688");
    m_qqLabel = addLabel(*root, { 15, 350, width - 30, 18 }, 12, "客服QQ：2880096688");
    // The button is 120 points wide, so with a 320-point width it starts at x 100.
    auto feedback = ui::Button::create(ui::ButtonType::Custom, { (width - 120) / 2, 380, 120, 30 });
    feedback->setTitle("意见反馈", ui::ControlState::Normal);
    feedback->titleLabel()->setFont(ui::Font::systemFont(13));
    feedback->addTarget(base::sharedFrom(this), &QNAboutAppCTL::clickFeedBackButton, ui::ControlEvent::TouchUpInside);
    root->addSubview(feedback);
    m_feedbackButton = feedback;
}

void QNAboutAppCTL::viewDidLoad()
{
    buildSceneViews();
    QNTableVCL::viewDidLoad();
    settingSubviewContent();
}

void QNAboutAppCTL::settingSubviewContent()
{
    view()->setBackgroundColor(ui::Color::whiteColor());
    appLogoImageView()->setImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://personal_app_icon.png"));
    qnAddBackButton();
    qnNaviTitleTextLabel(titleText);
    iPhoneLabel()->setTextColor(kd::colorWithHex(0x999999));
    qqLabel()->setTextColor(kd::colorWithHex(0x999999));
    textLabel()->setTextColor(kd::colorWithHex(0x808080));
    feedbackButton()->setTitleColor(kd::colorWithHex(0xCCCCCC), ui::ControlState::Normal);
}

// Does nothing when the screen is not inside a navigation controller.
void QNAboutAppCTL::clickFeedBackButton()
{
    if (auto navigation = navigationController())
        navigation->pushViewController(QNFeedbackViewCTL::create(), true);
}

} // namespace app
