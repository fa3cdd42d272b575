/*
 * Shows a coupon's shop picture above its rules text. setParameters stores the two optional
 * strings. viewDidLoad builds the views in code, runs the base setup and fills the views. It then
 * adds the navigator's back button and title and moves the picture and the text below the
 * navigator bar. The views are held weakly, so the root view keeps them alive.
 */
#include "app/envelopes/mine/QNCouponRuleVCL.h"

#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"

#include <algorithm>

namespace app {

void QNCouponRuleVCL::setParameters(base::Value const& params)
{
    auto text = [&params](char const* key) -> std::optional<std::string> {
        auto value = params.get(key);
        // A missing or null value stays nullopt, so the rules text then shows as empty.
        if (value.isNilOrNull())
            return std::nullopt;
        return value.toText();
    };
    m_picUrl = text("shop_pic_url");
    m_rulesText = text("coupon_rules_text");
}

void QNCouponRuleVCL::buildSceneViews()
{
    // A picture view that is already there means the views exist, so a second call adds no second
    // set.
    if (shopImageView())
        return;
    auto root = view();
    auto const width = root->bounds().width();
    auto picture = kd::KDImageView::create({ 0, 0, width, pictureHeight });
    picture->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    root->addSubview(picture);
    m_shopImageView = picture;
    // The text fills the rest of the root with 10-point margins: on a 320 by 480 root it starts at
    // y 160 and is 300 wide and 310 high.
    auto rules = ui::TextView::create({ 10, pictureHeight + 10, width - 20, root->bounds().height() - pictureHeight - 20 });
    rules->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    root->addSubview(rules);
    m_couponRulesTextView = rules;
    auto back = ui::Button::create(ui::ButtonType::Custom, { 0, 0, 44, 44 });
    root->addSubview(back);
    m_goBackButton = back;
}

void QNCouponRuleVCL::viewDidLoad()
{
    buildSceneViews();
    // buildSceneViews runs first so that the later lookups of the picture, the text and the button
    // find views.
    QNTableVCL::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    auto self = std::static_pointer_cast<QNCouponRuleVCL>(shared_from_this());
    goBackButton()->addTarget(self, &QNCouponRuleVCL::justGoBackToLastPage, ui::ControlEvent::TouchUpInside);
    auto picture = shopImageView();
    picture->setDefaultImage(kd::KDURLCache::sharedCache()->imageForURL(defaultPictureUrl));
    picture->setUrlPath(m_picUrl);
    auto rules = couponRulesTextView();
    rules->setFont(ui::Font::systemFont(17));
    rules->setTextColor(ui::Color::orange());
    rules->setText(m_rulesText.value_or(std::string()));
    rules->setEditable(false);
    qnAddBackButton();
    qnNaviTitleTextLabel(titleText);
    // Runs last, after the back button and the title are on the navigator bar, whose bottom it
    // reads.
    layBelowNavigator();
}

void QNCouponRuleVCL::layBelowNavigator()
{
    // The picture and the rules start below the bar, which would hide the picture's top.
    double const top = kdNavigatorView()->frame().maxY();
    auto picture = shopImageView();
    auto rules = couponRulesTextView();
    picture->setFrame({ picture->frame().x(), top, picture->frame().width(), pictureHeight });
    auto const frame = rules->frame();
    double const rulesTop = top + pictureHeight + 10;
    // Example: with the bar ending at 64, the picture moves to y 64 and the text to y 224. A text
    // bottom at 470 stays put, giving a height of 246, and the height never drops below 0.
    rules->setFrame({ frame.x(), rulesTop, frame.width(), std::max(0.0, frame.maxY() - rulesTop) });
    // The bar's back button goes back; this page's own, which shows nothing, would lie under the
    // bar and take no touch there.
    goBackButton()->setHidden(true);
}

void QNCouponRuleVCL::justGoBackToLastPage()
{
    // Without a navigation controller the tap does nothing.
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

} // namespace app
