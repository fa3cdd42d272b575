#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/shell/ShellStoryboards.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dispatch.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTaps.h"
#include "tests/support/TestFixture.h"
#include "tests/support/framework/FrameworkTestSupport.h"

#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Every screen the app's storyboards hold, opened as a person reaches it (pushed onto the
// navigation, signed in), left to settle, then looked at as a person sees it: each control a
// person can see takes a touch at its centre, nothing of the screen hides under a bar, nothing
// shown lies outside the window.
class ScreenSweep : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
        app::QNForwardSingleton::resetForTesting();
        auto user = std::make_shared<app::KDUserVo>();
        user->userId = "20001";
        user->phone = "13800138000";
        user->name = "小红";
        app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
    }
    void TearDown() override
    {
        app::QNForwardSingleton::resetForTesting();
        MirelleTest::TearDown();
    }

    // Runs what is due for a few seconds of the clock: replies (failures here: no server answers)
    // come back and the toasts they bring go, as a person would wait before touching.
    void settle()
    {
        for (int pass = 0; pass < 5; ++pass) {
            base::drainGlobal();
            base::RunLoop::main().runUntilIdle();
            clock().advance(1);
        }
        base::drainGlobal();
        base::RunLoop::main().runUntilIdle();
    }
};

// A bar in front of the screen: the platform's navigation bar, the page's own navigator, or the
// status bar (no view).
bool isBar(ui::View const* view, ui::View const* ownBar)
{
    for (auto const* v = view; v; v = v->superview().get()) {
        if (dynamic_cast<ui::NavigationBar const*>(v) || v == ownBar)
            return true;
    }
    return false;
}

// The page's own navigator, when it has one.
ui::View const* ownBarOf(ui::View const& view)
{
    if (dynamic_cast<kd::KDNavigatorView const*>(&view))
        return &view;
    for (auto const& subview : view.subviews()) {
        if (auto const* bar = ownBarOf(*subview))
            return bar;
    }
    return nullptr;
}

bool isInside(ui::View const& view, ui::View const* around)
{
    return around && (&view == around || view.isDescendantOf(around));
}

// Whether a scroll view inside the window holds the view: scrolling (or pulling, for a refresh
// header above the content) brings it out, wherever it lies now.
bool scrollsIntoView(ui::View const& view)
{
    for (auto v = view.superview(); v; v = v->superview()) {
        if (dynamic_cast<ui::ScrollView const*>(v.get()))
            return ui::visibilityOf(*v).unseen != ui::Unseen::OutsideWindow;
    }
    return false;
}

bool takesTouches(ui::View const& view)
{
    for (auto const* v = &view; v; v = v->superview().get()) {
        if (!v->isUserInteractionEnabled())
            return false;
    }
    return true;
}

// What is wrong with the screen on show, one line per fault.
std::vector<std::string> faultsOf(ui::Window& window, ui::ViewController& screen)
{
    std::vector<std::string> faults;
    auto screenView = screen.view();
    ui::View const* ownBar = ownBarOf(*screenView);
    ui::Rect const windowBounds = window.bounds();
    for (auto const& [view, visibility] : ui::surveyScreen()) {
        if (!isInside(*view, screenView.get()) || isInside(*view, ownBar))
            continue;
        auto const name = ui::nameOfView(*view);
        auto const* control = dynamic_cast<ui::Control const*>(view.get());
        bool const shows = control || view->displayedText().has_value();
        // Under a bar: a text or a control of the screen behind the navigation bar, the page's
        // own navigator or the status bar.
        if (shows) {
            bool const underBar = (visibility.unseen == ui::Unseen::Covered && (!visibility.by || isBar(visibility.by.get(), ownBar)))
                || (visibility.seen() && visibility.partlyCoveredBy && isBar(visibility.partlyCoveredBy.get(), ownBar));
            if (underBar)
                faults.push_back(name + " lies under a bar");
        }
        // Outside the window: the window, not a clipping view, cuts off what the view shows (a view a
        // scroll view holds comes out as it scrolls; a text or control cut off at the edge doesn't).
        if (visibility.unseen == ui::Unseen::OutsideWindow && !scrollsIntoView(*view))
            faults.push_back(name + " lies outside the window");
        else if (visibility.seen()) {
            auto const frame = view->convertRectToView(view->bounds(), &window);
            auto const inWindow = frame.intersection(windowBounds);
            bool const cutByWindow = visibility.visibleRect == inWindow;
            if (shows && cutByWindow
                && (frame.minX() < windowBounds.minX() - 0.5 || frame.minY() < windowBounds.minY() - 0.5
                    || frame.maxX() > windowBounds.maxX() + 0.5 || frame.maxY() > windowBounds.maxY() + 0.5))
                faults.push_back(name + " reaches outside the window");
        }
        // A control a person sees takes the touch at its centre.
        if (control && visibility.seen() && control->isEnabled() && takesTouches(*control)) {
            auto hit = window.hitTest(visibility.touchPoint, nullptr);
            if (!hit || (hit.get() != control && !hit->isDescendantOf(control)))
                faults.push_back(name + ": the touch goes to " + (hit ? ui::nameOfView(*hit) : std::string("nothing")));
        }
    }
    return faults;
}

// Scenes the sweep can't open this way, with the reason.
std::set<std::string> const notSweptHere {};

// What the sweep finds and is laid out so on purpose, as "Storyboard@Scene: fault", each with why
// a person loses nothing by it: listed when seen, and a note when one has gone (take it off
// then). Any other fault fails.
std::set<std::string> const accepted {
    // The rules page's storyboard back button lies under the page's own bar, whose back button
    // does the same; it shows nothing (no title, no picture).
    "QNCouponRule@QNCouponRuleVCL: Button: the touch goes to View",
    // The marketplace page's own back button lies under the custom bar, whose back button does
    // the same.
    "VelmoDealDetail@VelmoDealDetailTaoBaoWebVCL: Button wap_backbutton@2x.png lies under a bar",
};

TEST_F(ScreenSweep, EveryScreenCanBeSeenAndTouched)
{
    std::vector<std::string> opened;
    std::set<std::string> seen;
    for (auto const& name : app::shellSceneNames()) {
        auto const at = name.find('@');
        if (at == std::string::npos || notSweptHere.contains(name))
            continue;
        auto const storyboard = name.substr(0, at);
        auto const scene = name.substr(at + 1);
        SCOPED_TRACE(name);
        auto controller = ui::StoryboardRegistry::shared().instantiate(storyboard, scene);
        ASSERT_TRUE(controller) << name << " doesn't open";
        std::shared_ptr<ui::Window> window;
        std::shared_ptr<kd::KDNavigationViewCTL> navigation;
        testing_support::openNavigationWindow(window, navigation);
        // The router hands every page its parameters (none here) before it shows.
        if (auto page = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(controller))
            page->setParameters(base::Value::emptyDictionary());
        else if (auto nested = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
            if (auto root = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(nested->topViewController()))
                root->setParameters(base::Value::emptyDictionary());
        }
        std::cerr << "sweep: " << name << "\n";
        std::shared_ptr<ui::ViewController> screen = controller;
        if (auto nested = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
            navigation->presentViewController(controller, false);
            screen = nested->topViewController();
        } else
            navigation->pushViewController(controller, false);
        settle();
        opened.push_back(name);
        if (screen) {
            auto const faults = faultsOf(*window, *screen);
            bool fresh = false;
            for (auto const& fault : faults) {
                auto const line = name + ": " + fault;
                seen.insert(line);
                if (accepted.contains(line))
                    std::cout << "accepted: " << line << "\n";
                else {
                    ADD_FAILURE() << line;
                    fresh = true;
                }
            }
            if (fresh)
                std::cerr << name << ":\n"
                          << testing_support::screenText() << "\n";
        }
        testing_support::closeNavigationWindow(window, navigation);
        settle();
    }
    std::string list;
    for (auto const& name : opened)
        list += name + "\n";
    for (auto const& line : accepted) {
        if (!seen.contains(line))
            std::cout << "mended (take it off the list): " << line << "\n";
    }
    RecordProperty("opened", list);
    std::cout << "swept " << opened.size() << " screens:\n"
              << list;
}

} // namespace
