#pragma once

#include "platform/ui/Color.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
class NavigationController;
class View;
}

namespace kd {
class KDBaseViewCTL;
class KDNavigatorView;
struct KDErrorDescription;
}

namespace app {

// The app's look and page states for its base screens (the plain and the list base screen share
// it): the red background, the light custom bar with its back button, title and hairline, the
// popup and in-page loading views, the full-area page tip and the no-network banner. Views are
// found again by their tags. Main thread only.
namespace qnchrome {

constexpr int popupLoadingTag = 103900;
constexpr int pageLoadingTag = 103901;
constexpr int statusBarTag = 8009;
constexpr int pageTipTag = 22341122;
constexpr int titleLabelTag = 556677889;

constexpr char const* unstableNetworkText = "当前网络不稳定，请稍后再试";
constexpr char const* serverTroubleText = "工程师们正在抢修，请稍后再试";
constexpr char const* noNetworkText = "当前处于无网络连接，请检查设置";
constexpr char const* loadingText = "努力加载中...";

// What differs between the two base screens.
struct Look {
    long statusBarColour;
    // The popup loading view keeps its sub-text.
    bool popupSubText;
};
inline constexpr Look plainScreenLook { 0xF4F4F4, true };
inline constexpr Look listScreenLook { 0xF05044, false };

void showPopupLoadingView(kd::KDBaseViewCTL& screen, Look look, std::optional<std::string> const& text,
    std::optional<std::string> const& subText, bool fullScreen);
// The popup loading view, looked for in the screen's window first, then in its view.
void hideLoadingView(kd::KDBaseViewCTL& screen);
void showPageLoading(kd::KDBaseViewCTL& screen, bool show);
// Replaces any page tip: the title, else the detail, else no text; the picture by tip type
// (0 no network, 2 server error, 3 not found, 4 and others network error, 5 no data without retry).
void showPageTip(kd::KDBaseViewCTL& screen, std::optional<std::string> const& title,
    std::optional<std::string> const& detail, int tipType);
void hidePageTip(kd::KDBaseViewCTL& screen);
// From system 7: no extended layout, and a new 20-point status-bar view in the look's colour,
// except on a page of a pager, which lies below the status bar of the screen around it.
void resetStyleForIOS7(kd::KDBaseViewCTL& screen, Look look);
// Adds a back button to the custom bar and gives the bar the look and the place of the app's
// bars (44 points high at the top, below the status bar from system 7 on); answers the back
// button (null without a bar).
std::shared_ptr<ui::Button> resetNavigatorView(kd::KDBaseViewCTL& screen, std::shared_ptr<kd::KDNavigatorView> const& navigator);
void addNaviTextLabel(kd::KDBaseViewCTL& screen);
// The bar's title label (tagged titleLabelTag, a direct subview of the bar), when it has one.
std::shared_ptr<ui::Label> naviTitleLabel(kd::KDBaseViewCTL& screen);
void naviTitleTextLabel(kd::KDBaseViewCTL& screen, std::string const& text);
void addTopHorizontalLine(kd::KDBaseViewCTL& screen);
// The system back button hidden; the custom bar with back button, hairline and title label.
void addBackButton(kd::KDBaseViewCTL& screen);
// Moves `content` (a list, a page) down to start at the bottom of the screen's custom bar,
// keeping its bottom edge, so nothing of it lies under the bars.
void placeBelowNavigator(kd::KDBaseViewCTL& screen, ui::View& content);
// The navigation controller's own bar hidden: the app's screens draw their own bar.
void keepPlatformBarHidden(ui::NavigationController& navigation);
// On every appearance: the navigation controller's own bar kept hidden (the screen's custom bar
// is the one that shows) unless the screen's custom bar lies at its foot (placePlatformBar), and
// the navigation controller handed to the router.
void viewWillAppearDeal(kd::KDBaseViewCTL& screen);
// The orange banner over the window: no network.
void showNoNetworkBanner();
// The page tip's retry: the model back at page 1, then the screen's load when it has one.
void retry(kd::KDBaseViewCTL& screen);
// The page shown where a web page failed to load.
std::string getNoNetworkHtml();
// The text tip of a failed request on a plain screen: none when the network is unreachable
// (the no-network banner shows instead), server trouble for 404 and 500 and above, else an
// unstable network.
std::optional<std::string> plainScreenFailureMessage(kd::KDErrorDescription const& error);
// What a failed request shows on a plain screen: the no-network banner, or a text tip (server
// trouble for 404 and 500 and above, else an unstable network), and the server-error page tip
// when the screen shows page tips.
void dealPlainScreenError(kd::KDBaseViewCTL& screen, kd::KDErrorDescription const& error, bool showsPageTip);

} // namespace qnchrome

} // namespace app
