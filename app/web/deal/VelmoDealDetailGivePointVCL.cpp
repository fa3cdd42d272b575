/*
 * Builds and styles the give-points popup. Parameters produce a fresh model holding the deal.
 * buildSceneViews creates the views in code and keeps weak references to them. viewDidLoad then
 * styles the views and fills in the points figure from the model. The get-points button dismisses
 * without animation and runs the stored block once dismissal completes, while cancel dismisses
 * with animation and runs nothing.
 */
#include "app/web/deal/VelmoDealDetailGivePointVCL.h"

#include "app/records/catalogue/VelmoDealVo.h"
#include "app/views/buttons/VelmoRectangleBorderButton.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/MarkupLabel.h"

namespace app {

void VelmoDealDetailGivePointVCL::initWithParams(base::Value const& params)
{
    // Both parameter entry points replace the model with a new one, so viewDidLoad shows the deal
    // from the latest parameters.
    QNBaseVCL::initWithParams(params);
    setModelDeal(params);
}

void VelmoDealDetailGivePointVCL::setParameters(base::Value const& params)
{
    QNBaseVCL::setParameters(params);
    setModelDeal(params);
}

void VelmoDealDetailGivePointVCL::setModelDeal(base::Value const& params)
{
    auto model = kd::KDModel::make<VelmoDealDetailGivePointModel>();
    model->dealVo = params["deal"].objectAs<VelmoDealVo>();
    setModel(model);
}

void VelmoDealDetailGivePointVCL::buildSceneViews()
{
    // The views are built only once: a live head view means they already exist, so a second call
    // adds nothing.
    if (topBackgroundView())
        return;
    auto root = view();
    double const width = root->bounds().width();
    auto head = ui::View::create({ 0, 0, width, 60 });
    root->addSubview(head);
    // The root view owns each subview and the controller keeps only weak references, so a getter
    // returns null once its view is gone.
    m_topBackgroundView = head;
    auto headText = ui::Label::create({ 10, 10, width - 20, 40 });
    headText->setText("购买此商品可获得积分");
    headText->setTextColor(ui::Color::whiteColor());
    head->addSubview(headText);
    m_topTipLabel = headText;
    // The picture is centred: with width 320, its x is (320 − 160) / 2 = 80. The figure label at y
    // 110 lies over the picture's lower half.
    auto picture = kd::KDImageView::create({ (width - 160) / 2, 80, 160, 100 });
    root->addSubview(picture);
    m_centerImageView = picture;
    auto figure = ui::MarkupLabel::create({ 0, 110, width, 50 });
    root->addSubview(figure);
    m_pointShowHtml = figure;
    auto bottom = ui::Label::create({ 10, 200, width - 20, 40 });
    bottom->setText("登录后购买，积分自动到账");
    root->addSubview(bottom);
    m_bottomTipLabel = bottom;
    // The buttons target the controller through shared_from_this, so the controller must already
    // be owned by a shared_ptr when the views are built.
    auto self = std::static_pointer_cast<VelmoDealDetailGivePointVCL>(shared_from_this());
    auto get = ui::Button::create(ui::ButtonType::Custom, { 20, 260, width - 40, 44 });
    get->setTitle("登录领积分", ui::ControlState::Normal);
    get->addTarget(self, &VelmoDealDetailGivePointVCL::getPointAction, ui::ControlEvent::TouchUpInside);
    root->addSubview(get);
    m_getPointButon = get;
    auto cancel = VelmoRectangleBorderButton::create({ 20, 314, width - 40, 44 });
    cancel->setTitle("取消", ui::ControlState::Normal);
    cancel->addTarget(self, &VelmoDealDetailGivePointVCL::cancelAction, ui::ControlEvent::TouchUpInside);
    root->addSubview(cancel);
    m_cancelButton = cancel;
}

void VelmoDealDetailGivePointVCL::viewDidLoad()
{
    buildSceneViews();
    QNBaseVCL::viewDidLoad();
    auto cache = kd::KDURLCache::sharedCache();
    // Each styling step runs only while its view is alive; a missing view is skipped.
    if (auto picture = centerImageView()) {
        picture->setDefaultImage(cache->imageForURL("bundle://tip_give_point_bg@2x.png"));
        picture->setBackgroundColor(ui::Color::whiteColor());
    }
    if (auto head = topBackgroundView())
        head->setBackgroundColor(ui::Color::hex(0xE63955));
    if (auto bottom = bottomTipLabel())
        bottom->setTextColor(ui::Color::hex(0xA0A0A0));
    if (auto cancel = cancelButton())
        cancel->redBorderButtonStyle();
    if (auto get = getPointButon())
        get->setBackgroundImage(cache->imageForURL("bundle://tip_red_bg_btn@2x.png"), ui::ControlState::Normal);
    view()->setBackgroundColor(ui::Color::whiteColor());
    if (auto figure = pointShowHtml()) {
        figure->setTextAlignment(ui::TextAlignment::Center);
        auto popup = std::dynamic_pointer_cast<VelmoDealDetailGivePointModel>(model());
        // A deal without a points figure shows an empty one.
        auto points = popup && popup->dealVo ? popup->dealVo->scores["z0"].toText() : std::string();
        figure->setMarkup(base::format(pointsMarkup, points));
    }
}

void VelmoDealDetailGivePointVCL::getPointAction()
{
    // The block runs in the dismissal's completion, after the popup is gone, and only if the
    // controller still exists then. An unset block does nothing.
    dismissViewController(false, base::bindWeak(this, [](auto const& self) {
        if (self->m_givePointBlock)
            self->m_givePointBlock();
    }));
}

void VelmoDealDetailGivePointVCL::cancelAction()
{
    // Cancel dismisses with animation and runs nothing afterwards.
    dismissViewController(true);
}

} // namespace app
