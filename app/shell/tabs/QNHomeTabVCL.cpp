/*
 * Runs the root tab page. It builds the bar of three tab buttons and the red mark in code, loads
 * one controller per tab from its storyboard in viewDidLoad, and swaps the chosen page into the
 * container as a child controller. The tab buttons call handleBrand, handleHome and
 * handlePersonal, which select the button and switch pages through selectTab. The mark's
 * visibility lives in user defaults under brandMarkKey and brandMarkDateKey. These keys are
 * written when the deal-area tab opens and checked on each appearance and each return to the
 * foreground.
 */
#include "app/shell/tabs/QNHomeTabVCL.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/views/Picture.h"
#include "app/views/buttons/VelmoTabButton.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/BindWeak.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"

namespace app {

namespace {

// Gives the day stamp in year-month-day form, compared as text with the stored mark date, so the
// mark comes back on a new calendar day.
std::string today()
{
    return base::DateFormatter("yyyy-MM-dd").format(base::Date::now());
}

} // namespace

std::shared_ptr<ui::View> QNHomeTabVCL::buildSceneView(QNHomeTabVCL& controller)
{
    // Laid out at a fixed 320 by 568 size and left to autoresizing to fit the real screen, which
    // puts the bar at y 568 - 65 = 503.
    auto root = ui::View::create({ 0, 0, 320, 568 });
    root->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    auto container = ui::View::create(root->bounds());
    container->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    root->addSubview(container);
    auto bar = ui::View::create({ 0, root->frame().height() - tabBarHeight, 320, tabBarHeight });
    // Pinned to the bottom of the page, as wide as it.
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleWidth);
    container->addSubview(bar);
    // Each tab pairs its title with the action its button fires and the weak member that remembers
    // the button.
    struct Tab {
        char const* title;
        void (QNHomeTabVCL::*action)();
        std::weak_ptr<ui::Button> QNHomeTabVCL::*outlet;
    };
    Tab const tabs[] = {
        { "特卖", &QNHomeTabVCL::handleBrand, &QNHomeTabVCL::m_brandButton },
        { "摇红包", &QNHomeTabVCL::handleHome, &QNHomeTabVCL::m_homeButton },
        { "我的", &QNHomeTabVCL::handlePersonal, &QNHomeTabVCL::m_personalButton },
    };
    // shared_from_this needs the controller to be owned by a shared_ptr already when the view is
    // built, because the buttons target that owner.
    auto self = std::static_pointer_cast<QNHomeTabVCL>(controller.shared_from_this());
    for (auto const& tab : tabs) {
        // Created with zero width; layoutTabBar below gives each button its x and width.
        auto button = VelmoTabButton::create({ 0, 0, 0, tabBarHeight });
        button->setVerticalLayout(true);
        button->setTitle(tab.title, ui::ControlState::Normal);
        button->addTarget(self, tab.action, ui::ControlEvent::TouchUpInside);
        bar->addSubview(button);
        // The outlet is a weak pointer, so it does not keep the button alive.
        controller.*tab.outlet = button;
    }
    // Only the mark's y of 8 and its 8 by 8 size stay from here; layoutTabBar sets its x.
    auto mark = ui::ImageView::create(picture("bundle://tab_red_point@2x.png"));
    mark->setFrame({ 0, 8, 8, 8 });
    bar->addSubview(mark);
    controller.m_tabView = bar;
    controller.m_brandMark = mark;
    controller.m_containerView = container;
    // Spreads the buttons now, so the bar is laid out even before the first layout pass.
    controller.layoutTabBar();
    return root;
}

void QNHomeTabVCL::layoutTabBar()
{
    auto bar = tabView();
    if (!bar)
        return;
    // On a 320-wide bar each tab is 106.67 wide, placed at x 0, 106.67 and 213.33; a missing
    // button still takes its slot, so the others keep their places.
    double const width = bar->bounds().width() / 3;
    double x = 0;
    for (auto const& button : { brandButton(), homeButton(), personalButton() }) {
        if (button)
            button->setFrame({ x, 0, width, tabBarHeight });
        x += width;
    }
    if (auto mark = brandMark()) {
        auto const frame = mark->frame();
        // Puts the mark 30 points left of the first tab's right edge, at x 76.67 on a 320-wide
        // bar, keeping its y and size.
        mark->setFrame({ width - 30, frame.y(), frame.width(), frame.height() });
    }
}

QNHomeTabVCL::~QNHomeTabVCL()
{
    // Drops the foreground observer registered in initWithCoder.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void QNHomeTabVCL::initWithCoder(ui::SceneCoder const& coder)
{
    VelmoVCL::initWithCoder(coder);
    m_showEntry = false;
    m_showMark = false;
    m_viewLoadDict = base::Dictionary();
    // Checks the mark again each time the app returns to the foreground, but only once the view is
    // loaded, since the mark lives in it; the weak capture does not keep the page alive.
    base::NotificationCenter::defaultCenter().addObserver(base::weakFrom(this), base::notifications::applicationDidBecomeActive,
        nullptr, [weak = base::weakFrom(this)](base::Notification const&) {
            if (auto self = weak.lock(); self && self->isViewLoaded())
                self->showAreaPoint();
        });
}

void QNHomeTabVCL::viewDidLoad()
{
    VelmoVCL::viewDidLoad();
    // Forces the bar to the standard height at the foot of the loaded view, whatever height the
    // scene gave it.
    if (auto bar = tabView()) {
        auto frame = bar->frame();
        frame.size.height = tabBarHeight;
        frame.origin.y = view()->frame().height() - tabBarHeight;
        bar->setFrame(frame);
    }
    // The shake page must load as a QNHomeCenterVCL; otherwise m_homeVCL stays null and the home
    // tab switches to no page.
    m_homeVCL = std::dynamic_pointer_cast<QNHomeCenterVCL>(VelmoForwardSegue::LoadViewControllerFromStoryboard("Main", "QNHomeCenterVCL"));
    if (m_homeVCL) {
        m_homeVCL->setHomeTabVCL(std::static_pointer_cast<ui::ViewController>(shared_from_this()));
        // When the shake page's slide ends, it hands back the page that stayed beneath. That page
        // is detached here, and the bar takes touches again after switchPage blocked them.
        m_homeVCL->setUpAnimation(base::bindWeak(this, [](auto const& self, std::shared_ptr<ui::ViewController> const& page) {
            if (!page)
                return;
            self->hideContentController(page);
            if (auto bar = self->tabView())
                bar->setUserInteractionEnabled(true);
        }));
    }
    m_personalHomeVCL = VelmoForwardSegue::LoadViewControllerFromStoryboard("QNPersonalCenter", "QNPersonalCenterVCL");
    m_fendraMainVCL = VelmoForwardSegue::LoadViewControllerFromStoryboard("QNAreaContainer", std::nullopt);
    // The order matches the bar's buttons from left to right: deal area, shake screen, personal
    // centre.
    m_tabControllers = { m_fendraMainVCL, m_homeVCL, m_personalHomeVCL };
    // The shake page is the first one shown.
    handleHome();
}

void QNHomeTabVCL::resetTabButtonStyle(std::shared_ptr<ui::Button> const& button, char const* image, char const* selectedImage)
{
    if (!button)
        return;
    button->setBackgroundColor(ui::Color::clear());
    button->setImage(picture(image), ui::ControlState::Normal);
    button->setImage(picture(selectedImage), ui::ControlState::Highlighted);
    button->setImage(picture(selectedImage), ui::ControlState::Selected);
    button->setTitleColor(kd::colorWithHex(0x6C6C6C), ui::ControlState::Normal);
    button->setTitleColor(kd::colorWithHex(0xE63955), ui::ControlState::Highlighted);
    button->setTitleColor(kd::colorWithHex(0xE63955), ui::ControlState::Selected);
    if (auto tab = std::dynamic_pointer_cast<VelmoTabButton>(button))
        tab->setVGap(-16);
}

void QNHomeTabVCL::viewWillLayoutSubviews()
{
    VelmoVCL::viewWillLayoutSubviews();
    layoutTabBar();
    if (auto bar = tabView())
        bar->layer()->setContents(picture("bundle://tab_middle_bg@2x.png"));
    // Called on every layout pass, so all three buttons are styled again each time.
    resetTabButtonStyle(homeButton(), "bundle://tab_shake@2x.png", "bundle://tab_shake_selected@2x.png");
    resetTabButtonStyle(brandButton(), "bundle://tab_area@2x.png", "bundle://tab_area_selected@2x.png");
    resetTabButtonStyle(personalButton(), "bundle://tab_person@2x.png", "bundle://tab_person_selected@2x.png");
}

void QNHomeTabVCL::viewDidAppear(bool animated)
{
    VelmoVCL::viewDidAppear(animated);
    showAreaPoint();
}

void QNHomeTabVCL::showAreaPoint()
{
    auto& defaults = base::UserDefaults::standard();
    auto mark = brandMark();
    auto show = [&](bool shown) {
        if (mark)
            mark->setHidden(!shown);
    };
    auto state = VelmoDataModelSingleton::sharedInstance();
    // oldCurrVersion is the version recorded as seen. When it is missing, empty or differs from
    // the running version, the mark shows and both stored keys are cleared, which also makes the
    // date check below show it.
    auto const& seen = state->versions().oldCurrVersion;
    if (!seen || seen->empty() || seen != state->versions().currentVersion) {
        show(true);
        defaults.remove(brandMarkKey);
        defaults.remove(brandMarkDateKey);
    }
    auto const opened = defaults.object(brandMarkKey);
    auto const date = defaults.object(brandMarkDateKey);
    // A missing date, or one from another day, clears the opened flag, so the deal-area tab counts
    // as unopened today.
    if (!date.isText() || date.text().empty() || date.text() != today()) {
        show(true);
        defaults.remove(brandMarkKey);
        return;
    }
    // The mark hides only when a non-empty opened flag was stored with today's date.
    show(!(opened.isText() && !opened.text().empty()));
}

void QNHomeTabVCL::toHomePage()
{
    handleHome();
}

void QNHomeTabVCL::selectTab(std::shared_ptr<ui::Button> const& button, std::shared_ptr<ui::ViewController> const& page)
{
    selectButton(button);
    // With no page loaded for the tab, the button is still selected.
    if (!page)
        return;
    switchPage(page);
    // The page is stretched to this view's full height, so its foot lies under the tab bar.
    auto frame = page->view()->frame();
    frame.size.height = view()->frame().height();
    page->view()->setFrame(frame);
}

void QNHomeTabVCL::handleHome()
{
    selectTab(homeButton(), m_homeVCL);
}

void QNHomeTabVCL::handleBrand()
{
    auto& defaults = base::UserDefaults::standard();
    // Records only the first open: it hides the mark and stores the flag with today's date. Once
    // the key exists, later taps write nothing until showAreaPoint clears it.
    if (!defaults.contains(brandMarkKey)) {
        if (auto mark = brandMark())
            mark->setHidden(true);
        defaults.set(brandMarkKey, "YES");
        defaults.set(brandMarkDateKey, today());
        defaults.synchronize();
    }
    selectTab(brandButton(), m_fendraMainVCL);
}

void QNHomeTabVCL::handlePersonal()
{
    selectTab(personalButton(), m_personalHomeVCL);
}

void QNHomeTabVCL::displayContentController(std::shared_ptr<ui::ViewController> const& page)
{
    auto container = containerView();
    // Adds the page as a child, sets its view at the container's top, and only then notifies that
    // the move has finished.
    addChildViewController(page);
    auto frame = page->view()->frame();
    frame.origin.y = 0;
    page->view()->setFrame(frame);
    if (container)
        container->addSubview(page->view());
    page->notifyDidMoveToParent(this);
}

void QNHomeTabVCL::hideContentController(std::shared_ptr<ui::ViewController> const& page)
{
    // Undoes displayContentController, announcing the removal before the view and the child link
    // go.
    page->notifyWillMoveToParent(nullptr);
    page->view()->removeFromSuperview();
    page->removeFromParentViewController();
}

void QNHomeTabVCL::switchPage(std::shared_ptr<ui::ViewController> const& page)
{
    // Records each page's class name the first time it is shown; a repeat is not added again.
    auto const name = page->className();
    if (!m_viewLoadDict.contains(name))
        m_viewLoadDict.set(name, name);
    auto previous = selectedVCL();
    // Selecting the current page again stops here, after only its name has been recorded.
    if (previous == page)
        return;
    // Switching to the shake page keeps the old page attached; the shake page's slide-end callback
    // detaches it later.
    bool const toShake = std::dynamic_pointer_cast<QNHomeCenterVCL>(page) != nullptr;
    displayContentController(page);
    if (!page->view()->superview()) {
        if (auto container = containerView())
            container->addSubview(page->view());
    }
    if (previous && !toShake)
        hideContentController(previous);
    // The shake page is told of every switch away from a previous page, along with whether it is
    // the new page itself; a move to it also blocks the bar until the slide ends.
    if (previous && m_homeVCL) {
        m_homeVCL->showFendraHongView(previous, toShake);
        if (toShake) {
            if (auto bar = tabView())
                bar->setUserInteractionEnabled(false);
        }
    }
    m_selectedVCL = page;
    // Keeps the tab bar above the page view just added to the container.
    if (auto container = containerView(); container && tabView())
        container->bringSubviewToFront(tabView());
}

void QNHomeTabVCL::selectButton(std::shared_ptr<ui::Button> const& button)
{
    if (auto bar = tabView()) {
        // Deselects every button in the bar before selecting the given one, so at most one stays
        // selected.
        for (auto const& subview : bar->subviews()) {
            if (auto other = std::dynamic_pointer_cast<ui::Button>(subview))
                other->setSelected(false);
        }
    }
    if (button)
        button->setSelected(true);
}

} // namespace app
