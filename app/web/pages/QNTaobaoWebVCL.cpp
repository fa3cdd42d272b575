/*
 * Adds a tip strip along the bottom of the base web page and shows it with the sign-in hint when
 * the loaded page reports a marketplace sign-in form. buildSceneViews makes the strip once and
 * viewDidLoad hides it. displayBottomTips styles the strip whenever it is shown from hidden and
 * sets its text, and webViewDidFinishLoad decides after every load whether to show or hide it. The
 * strip's parts are held only weakly; removeTipFromWebView takes the strip out of the view.
 */
#include "app/web/pages/QNTaobaoWebVCL.h"

#include "app/core/VelmoUtil.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace app {

void QNTaobaoWebVCL::buildSceneViews()
{
    // An existing web view means the scene is already built; returning keeps a second strip from
    // being added.
    if (webView())
        return;
    QNBaseWebVCL::buildSceneViews();
    auto web = webView();
    auto frame = web->frame();
    // The strip is 50 high and full width at y = web view frame height − 50, e.g. a 480-high web
    // view puts it at y 430. FlexibleTopMargin keeps it at the bottom as the view resizes.
    auto strip = ui::View::create({ 0, frame.height() - stripHeight, frame.width(), stripHeight });
    strip->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    auto background = ui::ImageView::create(strip->bounds());
    background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    strip->addSubview(background);
    auto icon = kd::KDImageView::create({ 5, 5, 40, 40 });
    strip->addSubview(icon);
    // The label fills the space between the icon area and the close button area: the frame width
    // minus 100, starting at x 50.
    auto label = ui::Label::create({ 50, 0, frame.width() - 100, stripHeight });
    label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    strip->addSubview(label);
    auto close = ui::Button::create(ui::ButtonType::Custom, { frame.width() - 45, 5, 40, 40 });
    close->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    strip->addSubview(close);
    view()->addSubview(strip);
    m_cheapenView = strip;
    m_cheapenBGImageView = background;
    m_cheapenIcon = icon;
    m_cheapLabel = label;
    m_cheapenButton = close;
}

void QNTaobaoWebVCL::viewDidLoad()
{
    QNBaseWebVCL::viewDidLoad();
    qnAddBackButtonToNavigator();
    if (auto strip = cheapenView())
        strip->setHidden(true);
}

void QNTaobaoWebVCL::displayBottomTips(std::string const& text)
{
    auto strip = cheapenView();
    if (!strip)
        return;
    // Pictures and colours are set only when the strip is shown from hidden; a strip already
    // showing just gets its new text.
    if (strip->isHidden()) {
        auto cache = kd::KDURLCache::sharedCache();
        if (auto background = cheapenBGImageView()) {
            auto picture = cache->imageForURL("bundle://tip_border_bg@2x.png");
            // A missing picture leaves the background without an image. The 10-point insets keep
            // the picture's edges fixed while its middle stretches.
            background->setImage(picture ? picture->resizable({ 10, 10, 10, 10 }) : nullptr);
        }
        if (auto icon = cheapenIcon()) {
            icon->setDefaultImage(cache->imageForURL("bundle://tip_give_point_left_octopus@2x.png"));
            icon->setBackgroundColor(ui::Color::clear());
        }
        if (auto close = cheapenButton()) {
            close->setImage(cache->imageForURL("bundle://tip_give_point_close_btn@2x.png"), ui::ControlState::Normal);
            close->addTarget(std::static_pointer_cast<QNTaobaoWebVCL>(shared_from_this()), &QNTaobaoWebVCL::removeTipFromWebView,
                ui::ControlEvent::TouchUpInside);
            close->setBackgroundColor(ui::Color::clear());
        }
        strip->setBackgroundColor(ui::Color::clear());
        if (auto label = cheapLabel())
            label->setTextColor(ui::Color::darkGray());
    }
    strip->setHidden(false);
    if (auto label = cheapLabel())
        label->setText(text);
}

void QNTaobaoWebVCL::removeTipFromWebView()
{
    if (auto strip = cheapenView())
        strip->removeFromSuperview();
}

void QNTaobaoWebVCL::webViewDidFinishLoad(ui::WebView& web)
{
    QNBaseWebVCL::webViewDidFinishLoad(web);
    // The page's answer is compared with the text "true"; any other answer counts as no sign-in
    // form.
    if (VelmoUtil::addTaobaoLoginTip(webView()) == "true") {
        displayBottomTips(loginTip);
        return;
    }
    auto label = cheapLabel();
    auto strip = cheapenView();
    // The strip is hidden only while it still shows the sign-in hint, so a strip showing other
    // text stays visible.
    if (strip && !strip->isHidden() && label && label->text() == loginTip)
        strip->setHidden(true);
}

} // namespace app
