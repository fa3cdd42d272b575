/*
 * Extends the deal detail web page with a points tip above the toolbar and a buy button moved into
 * the navigator bar. New parameters clear the model's TaoBao WAP flag and reload the page.
 * viewDidLoad shows the tip only to a signed-out user on a deal with a "z0" points figure.
 * Otherwise it removes the tip, as a sign-in and the close button also do. The buy button reopens
 * the deal detail marked "_toTaoBao". When this page stands alone on a stack of at least 3, it
 * then drops itself from the navigation.
 */
#include "app/web/deal/VelmoDealDetailLocalWebVCL.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoUtil.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/Picture.h"
#include "app/views/buttons/VelmoUnderlinedButton.h"
#include "app/web/deal/VelmoDealDetailVCL.h"
#include "app/web/deal/VelmoDealDetailWebModel.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "platform/base/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace app {

namespace {

// This single red is used by both the tip's link title and the buy button's background.
constexpr std::uint32_t tipRed = 0xE63955;

} // namespace

void VelmoDealDetailLocalWebVCL::initWithParams(base::Value const& params)
{
    VelmoDealDetailWebVCL::initWithParams(params);
    // This runs after the base applies the parameters, so the reload happens with the WAP flag
    // already cleared.
    useDetailUrl();
}

void VelmoDealDetailLocalWebVCL::setParameters(base::Value const& params)
{
    VelmoDealDetailWebVCL::setParameters(params);
    useDetailUrl();
}

void VelmoDealDetailLocalWebVCL::useDetailUrl()
{
    if (auto pageModel = dealModel())
        pageModel->setIsTaoBaoWap(false);
    reloadUrl();
}

void VelmoDealDetailLocalWebVCL::buildSceneViews()
{
    VelmoDealDetailWebVCL::buildSceneViews();
    // The base class builds its views first. The tip and buy button here are built only when no
    // tip view is alive, so repeated calls add nothing.
    if (tipView())
        return;
    auto root = view();
    double const width = root->bounds().width();
    auto self = std::static_pointer_cast<VelmoDealDetailLocalWebVCL>(shared_from_this());
    // The tip sits directly above the toolbar: with root height H, its bottom edge is at H −
    // toolbarHeight.
    auto tip = ui::View::create({ 0, root->bounds().height() - toolbarHeight - tipHeight, width, tipHeight });
    auto background = ui::ImageView::create({ 0, 0, width, tipHeight });
    auto icon = kd::KDImageView::create({ 10, 5, 30, 30 });
    // With width 320, the label spans x 45 to 215, the link 220 to 280, and the close button 280
    // to 310.
    auto label = ui::Label::create({ 45, 0, width - 150, tipHeight });
    label->setFont(ui::Font::systemFont(13));
    auto link = VelmoUnderlinedButton::create({ width - 100, 5, 60, 30 });
    link->setTitle(std::string("登录领取"), ui::ControlState::Normal);
    link->addTarget(self, &VelmoDealDetailLocalWebVCL::getPointAction, ui::ControlEvent::TouchUpInside);
    auto close = ui::Button::create(ui::ButtonType::Custom, { width - 40, 5, 30, 30 });
    close->addTarget(self, &VelmoDealDetailLocalWebVCL::tipCloseAction, ui::ControlEvent::TouchUpInside);
    for (auto const& part : std::initializer_list<std::shared_ptr<ui::View>> { background, icon, label, link, close })
        tip->addSubview(part);
    root->addSubview(tip);
    auto onward = ui::Button::create(ui::ButtonType::Custom, { width - 124, barTop(), 80, 44 });
    onward->setTitle(std::string("去购买"), ui::ControlState::Normal);
    onward->addTarget(self, &VelmoDealDetailLocalWebVCL::gotoTaoBaoAction, ui::ControlEvent::TouchUpInside);
    root->addSubview(onward);
    m_tipView = tip;
    m_tipBackgroundView = background;
    m_givePointLeftIcon = icon;
    m_tipLabel = label;
    m_getPointButton = link;
    m_closePointTipButton = close;
    m_gotoTaoBaoButton = onward;
}

void VelmoDealDetailLocalWebVCL::viewDidLoad()
{
    VelmoDealDetailWebVCL::viewDidLoad();
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    auto deal = dealModel() ? dealModel()->deal() : nullptr;
    // The tip is for deals that give points back; one without a points figure shows none.
    auto const& points = deal ? deal->scores["z0"] : base::Value();
    // The tip is removed when there is a session user whose userId is set, when no deal is known,
    // or when the deal's scores lack "z0".
    if ((user && user->userId) || !deal || points.isNilOrNull()) {
        removeTip();
    } else {
        // Without the border image, the tip's background is left unset.
        if (auto image = picture("bundle://tip_border_bg@2x.png"))
            tipBackgroundView()->setImage(image->stretchable(10, 10));
        // These getters are dereferenced unchecked, so this branch needs the views from
        // buildSceneViews to still be alive.
        closePointTipButton()->setImage(picture("bundle://tip_give_point_close_btn@2x.png"), ui::ControlState::Normal);
        givePointLeftIcon()->setDefaultImage(picture("bundle://tip_give_point_left_octopus@2x.png"));
        for (auto const& part : std::initializer_list<std::shared_ptr<ui::View>> { tipView(), givePointLeftIcon(), closePointTipButton(), tipBackgroundView() })
            part->setBackgroundColor(ui::Color::clear());
        getPointButton()->setTitleColor(ui::Color::hex(tipRed), ui::ControlState::Normal);
        tipLabel()->setText(base::format(pointsTipFormat, points));
    }
    // The buy button is styled in every case, whether or not the tip is shown.
    auto onward = gotoTaoBaoButton();
    onward->setBackgroundColor(ui::Color::clear());
    // A 1 × 1 image in the tip red serves as its normal background.
    onward->setBackgroundImage(VelmoUtil::imageWithColor(ui::Color::hex(tipRed), { 0, 0, 1, 1 }), ui::ControlState::Normal);
    auto frame = onward->frame();
    auto bar = kdNavigatorView();
    // The button keeps its x and y but takes the bar's full height.
    frame.size.height = bar->frame().height();
    // The button is one of the bar's: it goes into the bar at the same place, so the bar's
    // background, brought to the front with the bar, never hides it from a finger.
    bar->addSubview(onward);
    onward->setFrame(view()->convertRectToView(frame, bar.get()));
}

void VelmoDealDetailLocalWebVCL::removeTip()
{
    if (auto tip = tipView())
        tip->removeFromSuperview();
}

void VelmoDealDetailLocalWebVCL::tipCloseAction()
{
    removeTip();
}

void VelmoDealDetailLocalWebVCL::getPointAction()
{
    // The login page opens with null parameters; removing the tip is left to loginNotify.
    QNForwardSingleton::sharedInstance()->openLoginPage(base::Value());
}

void VelmoDealDetailLocalWebVCL::loginNotify()
{
    VelmoDealDetailWebVCL::loginNotify();
    // After the base handles the sign-in, the tip goes, since it is meant only for signed-out
    // users.
    removeTip();
}

bool VelmoDealDetailLocalWebVCL::isEmbedded() const
{
    // The page counts as embedded when its parent is a VelmoDealDetailVCL; such a parent also
    // takes over back navigation in goBackFromNavigator.
    return std::dynamic_pointer_cast<VelmoDealDetailVCL>(parentViewController()) != nullptr;
}

void VelmoDealDetailLocalWebVCL::gotoTaoBaoAction()
{
    // A local dictionary, built from this page's parameters or from an empty one, gains
    // "_toTaoBao" before the deal detail opens.
    auto params = paramDict().isDictionary() ? paramDict() : base::Value::emptyDictionary();
    params.set("_toTaoBao", "");
    // The strong pointer and the navigation are taken before the deal page opens, so the removal
    // below targets this page.
    auto self = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    auto navigation = navigationController();
    QNForwardSingleton::sharedInstance()->openDealDetailPage(params);
    if (isEmbedded() || !navigation)
        return;
    auto stack = navigation->viewControllers();
    // An embedded page, a missing navigation or a stack of fewer than 3 is left alone. Otherwise
    // every entry equal to this page goes, so [A, this, B] becomes [A, B].
    if (stack.size() < 3)
        return;
    std::erase(stack, self);
    navigation->setViewControllers(stack, /*animated=*/false);
}

void VelmoDealDetailLocalWebVCL::goBackFromNavigator()
{
    // An embedding VelmoDealDetailVCL handles back for this page; only a stand-alone page uses the
    // base behaviour.
    if (auto dispatcher = std::dynamic_pointer_cast<VelmoDealDetailVCL>(parentViewController())) {
        dispatcher->goBackFromNavigator();
        return;
    }
    VelmoDealDetailWebVCL::goBackFromNavigator();
}

} // namespace app
