#pragma once

#include "framework/KDUI/KDModel.h"
#include "framework/KDUI/KDPageChromeViews.h"
#include "framework/Network/KDBaseNetworkDelegate.h"
#include "platform/base/Value.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class NavigationController;
}

namespace kd {

class KDNavigatorView;
struct KDErrorDescription;

// Optional operations of a screen, asked for with dynamic_cast by the operations that need them:
// loading the page again after the user retried from a page tip (the model is back at page 1),
// and leaving the list's loading state after a load failed.
class KDLoadItemsHook {
public:
    virtual ~KDLoadItemsHook() = default;
    virtual void loadItems() = 0;
};
class KDResetLoadStateHook {
public:
    virtual ~KDResetLoadStateHook() = default;
    virtual void resetLoadState() = 0;
};

// The view controller every screen of the app derives from. It keeps the parameters the screen
// was opened with (paramDict; the key isModelKey makes it modal, whatever its value), goes back
// in one way (goBack: pop, or dismiss when modal) handing goBackParams to the opener's
// goBackBlock, posts didAppearNotification and didDisappearNotification (object the screen,
// userInfo paramDict) after every appearance and disappearance, makes its custom navigation bar
// on first use and holds the screen's list model.
//
// Made in code with makeWithParams (initWithParams passes through initWithNibName, so
// subclass overrides of that initialiser run) or from a storyboard scene, after which the router
// sends setParameters. Register subclasses with the class registry
// (base::registerClass<T, Parent>() in their library's register...Classes()) to open them by
// class name. Main thread only.
//
// The page chrome (first group below) shows the screen's states: the back button and title of
// the custom bar, the status view, the full-page tip with its retry, the in-page and popup
// loading views and short error texts. The views it adds carry fixed tags, by which the
// operations that hide them find them again. The tip and loading views are the app's, made by
// the installed KDPageChromeViews; the app state answers the feedback page's values and the
// app's router follows each screen's navigation controller, both through the seams below.
class KDBaseViewCTL : public ui::ViewController
    , public KDBaseNetworkDelegate
    , public KDModelDelegate
    , public KDScreenTipDelegate {
    BASE_CLASS(KDBaseViewCTL)
public:
    static constexpr char const* isModelKey = "KDNavigationCTLIsModelKey";
    static constexpr char const* didAppearNotification = "KDBaseViewCTLDidAppearNotifyCation";
    static constexpr char const* didDisappearNotification = "KDBaseViewCTLDidDisappearNotifyCation";

    // What the opener wants done when the screen goes back: (modal, a copy of goBackParams).
    using GoBackBlock = std::function<void(bool modal, base::Value const& params)>;

    template<typename T = KDBaseViewCTL>
    static std::shared_ptr<T> makeWithParams(base::Value const& params)
    {
        auto screen = base::allocate<T>();
        screen->initWithParams(params);
        screen->didInitialize();
        return screen;
    }
    template<typename T>
    static std::shared_ptr<T> makeForRegistry() { return makeWithParams<T>({}); }
    // A screen of the registered class `name` (a T) made with the parameters; null with one log
    // line when there is none.
    template<typename T = KDBaseViewCTL>
    static std::shared_ptr<T> makeNamedWithParams(std::string const& name, base::Value const& params)
    {
        auto screen = base::ClassRegistry::shared().allocateAs<T>(name);
        if (!screen)
            return nullptr;
        screen->initWithParams(params);
        screen->didInitialize();
        return screen;
    }
    static std::shared_ptr<KDBaseViewCTL> create(base::Value const& params = {}) { return makeWithParams<KDBaseViewCTL>(params); }

    virtual void initWithParams(base::Value const& params);
    // Sets paramDict and the modal flag; subclasses read their own keys after calling this one.
    virtual void setParameters(base::Value const& params);
    // Sets paramDict alone.
    void assignParamDict(base::Value const& params) { m_paramDict = params; }

    ui::InterfaceOrientation currentOrientation() const;
    // Runs first whenever the screen goes back, also when a drag-back pops it.
    virtual void preBackBlock() { }
    // Returns the popped controller, or null for a modal screen (the callback then runs after
    // the dismissal, while the screen still exists).
    virtual std::shared_ptr<ui::ViewController> goBack(bool animated);

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Made on first read and held by the screen's view: once it is gone, the next read makes a
    // new one.
    std::shared_ptr<KDNavigatorView> kdNavigatorView();

    // Where page tips and in-page loading views go; screens that show them answer the area.
    virtual ui::Rect getLoadingRect() { return {}; }

    base::Value const& paramDict() const { return m_paramDict; }
    void setParamDict(base::Value params) { m_paramDict = std::move(params); }
    // Nil unless the screen or its opener fills it.
    base::Value& goBackParams() { return m_goBackParams; }
    void setGoBackParams(base::Value params) { m_goBackParams = std::move(params); }
    std::shared_ptr<KDModel> const& model() const { return m_model; }
    void setModel(std::shared_ptr<KDModel> model) { m_model = std::move(model); }
    bool isModelViewCTL() const { return m_isModelViewCTL; }
    void setIsModelViewCTL(bool modal) { m_isModelViewCTL = modal; }
    ui::Rect viewRectPad() const { return m_viewRectPad; }
    void setViewRectPad(ui::Rect rect) { m_viewRectPad = rect; }
    GoBackBlock const& goBackBlock() const { return m_goBackBlock; }
    void setGoBackBlock(GoBackBlock block) { m_goBackBlock = std::move(block); }

    // Page chrome. Tags of the views it adds: the back button and the title label live in the
    // custom bar, the status view and the page tip in the screen's view; the loading views use
    // loadingHudTag and pageLoadingTag (UIViewControllerTip.h).
    static constexpr int backButtonTag = 7248;
    static constexpr int naviTitleLabelTag = 556677888;
    static constexpr int statusViewTag = 8009;
    static constexpr int pageTipTag = 22341122;

    // What the feedback page's parameters take from the app state; missing values are left out.
    struct PageValues {
        std::optional<std::string> platform;
        std::optional<std::string> version;
        std::optional<std::string> channelId;
        std::optional<std::string> deviceId;
        std::optional<std::string> inviteCode;
        std::optional<std::string> cityId;
    };
    using PageValuesQuery = std::function<PageValues()>;
    // The app state installs it; with none every value is missing.
    static void setPageValuesQuery(PageValuesQuery query);
    // Called with the navigation controller of each screen that appears (viewWillAppearDeal);
    // the app's router installs it to keep the current one.
    using NavigationHandOver = std::function<void(std::shared_ptr<ui::NavigationController> const&)>;
    static void setNavigationHandOver(NavigationHandOver handOver);

    // Brings `bar` (a screen's own bar), when it lies in `container`, in front of what was added
    // there last (a tip, a loading view), so its back button still takes the finger. Views that
    // lay in front of the bar and within its frame (a page's own buttons over its bar) stay in
    // front of it.
    static void bringNavigatorToFront(ui::View& container, std::shared_ptr<ui::View> const& bar);
    // Brings the screen's bubble views to the front, the last main-touch one above the rest.
    void bringBubbleViewToFront();
    // The custom back button's action: goBack(animated).
    virtual void goBackFromNavigator();
    // The custom bar's picture, font and width.
    void layoutNavigatorView();
    // Puts the back button into the view (normally the custom bar), then layoutNavigatorView.
    void resetNavigatorView(std::shared_ptr<ui::View> const& view);
    void addBackButtonToNavigator();
    // From system 7 on: no extended layout, and a 20-point status view unless there is one or
    // the screen is a page of a pager (showsInsidePager).
    void resetStyleForIOS7();
    // A page of another screen's horizontal pager: the screen around it has the status bar, so
    // the page draws no status view of its own over its content.
    bool showsInsidePager() const;
    // An empty title label in the custom bar; it has a frame only on a tablet in landscape.
    void addNaviTextLabel();
    void naviTitleTextLabel(std::string const& text);
    // The screen's own status view; null when there is none.
    std::shared_ptr<ui::View> fetchStatusBar();
    // The text as a text-only tip HUD.
    void alertShow(std::string const& text);
    // alertShow with the text for the HTTP status.
    void dealWithHttpStatusCode(int code);
    // Removes the popup loading box (in the window, else in the view) at once.
    void hideLoadingView();
    // A failed delegate-style request: hides the popup box and reports the request's error.
    void didNetworkError(base::Dictionary const& userInfo) override;
    // The full-page tip over getLoadingRect, replacing any earlier one: the title, else the
    // detail, else nothing. Types: 0 no network, 2 server error, 3 page not found, 4 network
    // error, 5 no data (no retry button); any other shows the network-error picture.
    void showPageTip(std::optional<std::string> const& title, std::optional<std::string> const& detail, int tipType);
    void hidePageTip();
    // The popup loading box over the window (full screen) or the screen's view; one at a time.
    // Outside full screen the custom bar, when there is one, stays above it.
    void showPopupLoadingView(std::optional<std::string> const& text, std::optional<std::string> const& subText, bool fullScreen);
    void showPopupLoadingView(std::optional<std::string> const& text, bool fullScreen);
    void hidePopupLoadingView();
    // Adds the in-page loading label over getLoadingRect (or brings it to the front); NO removes it.
    void showPageLoading(bool show);
    // Any load failure: the loading label goes, the list leaves its loading state and the
    // network-error page tip shows.
    virtual void dealError(KDErrorDescription const& error);
    // The page tip's retry: the model back at page 1, then loadItems.
    void didClickScreenTipView(std::shared_ptr<ui::View> const& tip, std::shared_ptr<ui::View> const& sender) override;
    void addTopHorizontalLine();
    // The web-page URL with the app's page parameters, each value encoded on its own; outbound
    // links (the "dealOutLink" host) are returned as they are.
    std::string serverFeedBackUrlString(std::string const& url, std::optional<std::string> const& dealId, int cType,
        std::optional<std::string> const& cId);
    // The page shown in place of a web page that failed to load.
    static std::string getNoNetworkHtml();
    // When the screen is in a navigation controller: places that controller's own bar
    // (placePlatformBar) and hands the controller to the app's router.
    void viewWillAppearDeal(bool animated);
    // The navigation controller's own bar shows where the screen's own bar lies clear of the top
    // (addBackButton moved it to the foot): the system bar is then the screen's only top bar and
    // carries its title. Everywhere else it stays hidden, since it would lie over the screen's
    // own bar at the top (or the bars of the screen around it) and take their touches.
    void placePlatformBar(ui::NavigationController& navigation);
    // The custom back button for a screen that also shows the system bar: the system back button
    // is hidden and the custom bar lies along the bottom of the view.
    void addBackButton();
    // The custom bar laid along the foot of the view, one bar high (20 points higher before
    // system 7): the last step of addBackButton and of the web pages' qnAddBackButton.
    void placeNavigatorAtFoot();
    // The system bar's back items give way: no left items, no back item, an empty custom button
    // on the left (the first step of every screen's addBackButton).
    void emptySystemBackItems();

private:
    void postAppearance(char const* name);
    // The custom bar when the screen has one; never makes it.
    std::shared_ptr<KDNavigatorView> existingNavigatorView() const { return m_kdNavigatorView.lock(); }
    // The screen's own bar lies in its view below the place of the system bar.
    bool navigatorLiesBelowTop();

    base::Value m_paramDict;
    base::Value m_goBackParams;
    std::shared_ptr<KDModel> m_model;
    bool m_isModelViewCTL = false;
    std::weak_ptr<KDNavigatorView> m_kdNavigatorView;
    ui::Rect m_viewRectPad;
    GoBackBlock m_goBackBlock;
};

} // namespace kd
