/*
 * Shows a plain web view below a custom bar that holds a back button and a fixed title label.
 * setParameters reads the optional address and resource-file name. viewDidLoad then builds the web
 * view if none is alive, lays the band or bar, places the web view below the navigator, and loads
 * the address, or else the bundled HTML file. The web view and title label are held only weakly,
 * so the view tree owns them.
 */
#include "app/web/pages/QNSimpleWebVCL.h"

#include "app/core/VelmoUtil.h"
#include "app/navigation/QNScreenChrome.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

constexpr double barHeight = 44;

// Nil or null gives no value rather than empty text, so a missing parameter leaves urlString or
// htmlFileName unset and viewDidLoad skips it.
std::optional<std::string> pageTextOf(base::Value const& value)
{
    if (value.isNilOrNull())
        return std::nullopt;
    return value.toText();
}

} // namespace

void QNSimpleWebVCL::setParameters(base::Value const& params)
{
    QNBaseVCL::setParameters(params);
    m_urlString = pageTextOf(params.get("urlString"));
    m_htmlFileName = pageTextOf(params.get("htmlFileName"));
}

void QNSimpleWebVCL::viewDidLoad()
{
    // A web view is created only when none is alive, so a repeated load does not add a second one.
    if (!webView()) {
        auto web = ui::WebView::create(view()->bounds());
        web->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        view()->addSubview(web);
        m_webView = web;
    }
    QNBaseVCL::viewDidLoad();
    ui::Application::shared().setStatusBarHidden(false);
    auto shownIn = ui::Application::shared().keyWindow();
    // The band and bar span the key window's width when there is a key window, else the view's own
    // width.
    double width = shownIn ? shownIn->bounds().width() : view()->bounds().width();
    // On system 7 and later a 20-point band in bandColor covers the status bar area. Earlier
    // systems instead set the bar's frame at the top, 44 high.
    if (kd::isIOS7OrLater()) {
        auto band = ui::View::create({ 0, 0, width, 20 });
        band->setBackgroundColor(kd::colorWithHex(bandColor));
        view()->addSubview(band);
    } else {
        kdNavigatorView()->setFrame({ 0, 0, width, barHeight });
    }
    qnAddBackButtonToNavigator();
    // The page starts below its bar, as the other web pages do: under the band and the bar its
    // heading would be hidden.
    auto web = webView();
    qnchrome::placeBelowNavigator(*this, *web);
    // An address wins over a file name: with both set, the file is never read.
    if (m_urlString) {
        web->loadRequest(net::UrlRequest(net::Url::parse(*m_urlString)));
        return;
    }
    if (!m_htmlFileName)
        return;
    auto path = base::Bundle::main()->pathForResource(*m_htmlFileName, "html");
    // A missing resource or an unreadable file loads an empty string, so the page shows blank
    // instead of failing.
    auto html = path ? base::FileManager::readText(*path) : std::nullopt;
    web->loadHtml(html.value_or(""));
}

void QNSimpleWebVCL::qnAddBackButton()
{
    emptySystemBackItems();
    qnAddBackButtonToNavigator();
    placeNavigatorAtFoot();
}

void QNSimpleWebVCL::qnAddBackButtonToNavigator()
{
    // The button is tagged only when the reset returns one, but the layout runs either way.
    if (auto back = qnResetNavigatorView(kdNavigatorView()))
        back->setTag(backButtonTag);
    layoutNavigatorView();
}

void QNSimpleWebVCL::layoutNavigatorView()
{
    auto navigator = kdNavigatorView();
    // A 1×1 image in colour F4F4F4 becomes the layer's contents, and the background colour is
    // cleared, so that image is what shows behind the bar.
    navigator->layer()->setContents(imageWithColor(kd::colorWithHex(0xF4F4F4), { 0, 0, 1, 1 }));
    navigator->setDisplayShadow(false);
    navigator->setTitleFont(ui::Font::systemFont(17));
    navigator->setBackgroundColor(ui::Color::clear());
    // Each call adds another title label at x 107, 107 wide and 40 high, and m_titleLabel then
    // points at the newest one.
    auto label = ui::Label::create({ 107, 0, 107, 40 });
    label->setText(titleText);
    label->setFont(ui::Font::systemFont(17));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(kd::colorWithHex(0x444444));
    label->setBackgroundColor(kd::colorWithHex(0xF4F4F4));
    navigator->addSubview(label);
    m_titleLabel = label;
}

std::shared_ptr<ui::Image> QNSimpleWebVCL::imageWithColor(ui::Color const& color, ui::Rect bounds)
{
    return VelmoUtil::imageWithColor(color, bounds);
}

} // namespace app
