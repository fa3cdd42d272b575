/*
 * Runs the controller stack. Each push, pop or replacement updates m_stack and the parent links,
 * then transition syncs the bar's items and sends the will-calls. It installs the new top view
 * beneath the bar and either finishes at once or parks the finish in m_pending for a delayed
 * main-loop task. At most one step is pending, and any new step, or a refused pop, completes it
 * first. Content placement is redone on loadView, layout passes, bar hiding and each install.
 */
#include "platform/ui/NavigationController.h"

#include "platform/base/DeviceProfile.h"
#include "platform/base/Log.h"
#include "platform/base/ThreadCheck.h"
#include "platform/ui/Application.h"
#include "platform/ui/Motion.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace ui {

void NavigationController::initWithRootViewController(std::shared_ptr<ViewController> root)
{
    // A null root leaves the stack empty after the code initialiser has run.
    initWithNibName(std::nullopt);
    if (root)
        pushViewController(root, /*animated=*/false);
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    auto top = topViewController();
    if (!top)
        return nullptr;
    // Only one level: whatever the presented controller presents in turn is not followed.
    if (auto presented = top->presentedViewController())
        return presented;
    return top;
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation)
{
    auto top = topViewController();
    // With an empty stack the base class answers.
    return top ? top->shouldAutorotateToInterfaceOrientation(orientation) : ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

bool NavigationController::shouldAutorotate()
{
    auto top = topViewController();
    return top ? top->shouldAutorotate() : ViewController::shouldAutorotate();
}

unsigned NavigationController::supportedInterfaceOrientations()
{
    auto top = topViewController();
    return top ? top->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

// The view ------------------------------------------------------------------------------------

std::shared_ptr<NavigationBar> NavigationController::navigationBar()
{
    // Made on first use. It copies the hidden flag and gets the items of any controllers pushed
    // before it existed. The back action holds this controller weakly, since the controller owns
    // the bar.
    if (!m_bar) {
        m_bar = NavigationBar::create();
        m_bar->setAutoresizingMask(Autoresizing::FlexibleWidth);
        // From system 7 the bar is translucent unless told otherwise.
        m_bar->setTranslucent(base::DeviceProfile::current()->systemVersionNumber() >= 7);
        m_bar->setHidden(m_barHidden);
        m_bar->setBackAction([weak = base::weakFrom(this)] {
            if (auto self = weak.lock())
                self->popViewController(/*animated=*/true);
        });
        syncBarItems();
    }
    return m_bar;
}

void NavigationController::loadView()
{
    auto container = View::create(Screen::main().applicationFrame());
    container->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setView(container);
    // The bar's y is topBarsBottom minus its height: on system 7 with a 20-tall status bar it is
    // 64 − 44 = 20, and before system 7 it is 44 − 44 = 0. Hidden, the same y results (20 or 0).
    auto bar = navigationBar();
    // From system 7 the content runs under the status bar, with the bar just below it.
    bar->setFrame({ 0, topBarsBottom() - (m_barHidden ? 0 : NavigationBar::height), container->bounds().width(), NavigationBar::height });
    container->addSubview(bar);
    // A controller pushed before the view loaded is installed here, since install is a no-op until
    // then.
    if (auto controller = topViewController())
        install(controller);
}

void NavigationController::ownedViewWillLayoutSubviews()
{
    ViewController::ownedViewWillLayoutSubviews();
    layoutContent();
}

double NavigationController::topBarsBottom()
{
    // Before system 7 the status bar lies outside this view; from 7 it is counted: 20 + 44 = 64
    // with both shown.
    if (base::DeviceProfile::current()->systemVersionNumber() < 7)
        return m_barHidden ? 0 : NavigationBar::height;
    double statusBar = Application::shared().isStatusBarHidden() ? 0 : Screen::main().statusBarHeight();
    return m_barHidden ? statusBar : statusBar + NavigationBar::height;
}

Rect NavigationController::contentFrame(ViewController& controller)
{
    // An unloaded view gives empty bounds, so every frame is empty too.
    Rect bounds = isViewLoaded() ? view()->bounds() : Rect {};
    if (m_barHidden)
        return bounds;
    bool extends = base::DeviceProfile::current()->systemVersionNumber() >= 7
        && (controller.edgesForExtendedLayout() & RectEdge::Top)
        && (navigationBar()->isTranslucent() || controller.extendedLayoutIncludesOpaqueBars());
    if (extends)
        return bounds;
    double top = topBarsBottom();
    // Example before system 7 with a 320 by 480 view and the bar shown: {0, 44, 320, 436}.
    return { 0, top, bounds.width(), bounds.height() - top };
}

void NavigationController::placeContent(ViewController& controller)
{
    auto content = controller.view();
    Rect frame = contentFrame(controller);
    content->setFrame(frame);
    if (base::DeviceProfile::current()->systemVersionNumber() < 7)
        return;
    // Only the content view itself or its first subview is checked; deeper scroll views get no
    // inset.
    auto scroll = std::dynamic_pointer_cast<ScrollView>(content);
    if (!scroll && !content->subviews().empty())
        scroll = std::dynamic_pointer_cast<ScrollView>(content->subviews().front());
    if (!scroll)
        return;
    // How far the bars overlap the frame's top: 64 for a frame starting at 0 under 64 of bars, 0
    // for one starting below them. With automatic adjusting off it is 0 even when covered.
    double covered = controller.automaticallyAdjustsScrollViewInsets() ? std::max(0.0, topBarsBottom() - frame.minY()) : 0;
    scroll->setAutomaticTopInset(covered);
}

void NavigationController::install(std::shared_ptr<ViewController> const& controller)
{
    if (!isViewLoaded())
        return;
    auto content = controller->view();
    content->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    placeContent(*controller);
    // Inserted beneath the bar so the bar stays in front of the content.
    view()->insertSubviewBelow(content, m_bar);
}

void NavigationController::layoutContent()
{
    if (!isViewLoaded())
        return;
    // Only the top controller's content is placed; lower controllers' views are left as they are.
    if (auto top = topViewController(); top && top->isViewLoaded())
        placeContent(*top);
}

void NavigationController::syncBarItems()
{
    // Before the bar exists nothing is synced; navigationBar syncs when it creates the bar.
    if (!m_bar)
        return;
    std::vector<std::shared_ptr<NavigationItem>> items;
    for (auto const& controller : m_stack)
        items.push_back(controller->navigationItem());
    m_bar->setItems(std::move(items));
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    // Every call is logged, even one that changes nothing.
    m_barLog.push_back({ hidden, animated });
    m_barHidden = hidden;
    if (m_bar)
        m_bar->setHidden(hidden);
    layoutContent();
}

// Transitions ------------------------------------------------------------------------------------

void NavigationController::completePending()
{
    // m_pending is cleared before finish runs, so a step started from an appearance callback
    // doesn't complete this one again. Cancelling the delayed task keeps finish from running
    // twice.
    auto pending = std::move(m_pending);
    if (!pending)
        return;
    base::RunLoop::main().cancel(pending->token);
    pending->finish();
}

// Shows `to` in place of `from`: appearance calls while this controller shows, the view swap,
// then `after` (the parent links of controllers that joined or left).
void NavigationController::transition(std::shared_ptr<ViewController> const& from, std::shared_ptr<ViewController> const& to, bool animated, std::function<void()> after)
{
    // Keeps this controller alive while callbacks run, even if one drops the last outside
    // reference.
    auto protector = base::sharedFrom(this);
    syncBarItems();
    // Captured now so the did-calls are sent exactly when the will-calls were.
    bool visible = isVisible();
    // Loads the new view first, so its did-load precedes will-appear.
    if (to && isViewLoaded())
        to->view();
    if (visible && from != to) {
        if (from)
            from->notifyWillDisappear(animated);
        if (to)
            to->notifyWillAppear(animated);
    }
    if (to && from != to)
        install(to);

    auto finish = [weak = base::weakFrom(this), from, to, animated, visible, after = std::move(after)] {
        auto self = weak.lock();
        if (!self)
            return;
        // The old view is removed only if it is still inside this controller's view; one moved
        // elsewhere meanwhile is left alone.
        if (from && from != to && from->isViewLoaded() && self->isViewLoaded() && from->view()->isDescendantOf(self->view().get()))
            from->view()->removeFromSuperview();
        if (visible && from != to) {
            if (from)
                from->notifyDidDisappear(animated);
            if (to)
                to->notifyDidAppear(animated);
        }
        if (after)
            after();
    };
    // Without animation everything, the after step included, happens before this returns.
    if (!animated)
        return finish();
    auto pending = std::make_shared<Pending>();
    pending->finish = std::move(finish);
    m_pending = pending;
    pending->token = postMotionEnd(
        transitionDuration, [weak = base::weakFrom(this), pending] {
            auto self = weak.lock();
            // A task whose step was already completed or replaced finds a different m_pending and
            // does nothing.
            if (!self || self->m_pending != pending)
                return;
            self->m_pending.reset();
            pending->finish();
        });
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> const& controller, bool animated)
{
    BASE_ASSERT_MAIN_THREAD();
    // Null and already-stacked controllers are refused with a log line and no state change.
    if (!controller || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end()) {
        base::logLine("NavigationController: cannot push a controller that is null or already in the stack");
        return;
    }
    // The earlier step is completed first, so `from` is the settled top.
    completePending();
    auto from = topViewController();
    addChildViewController(controller);
    m_stack.push_back(controller);
    recordTransition("push", animated, controller.get());
    transition(from, controller, animated, [weak = base::weakFrom(this), controller] {
        if (auto self = weak.lock())
            controller->notifyDidMoveToParent(self.get());
    });
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    BASE_ASSERT_MAIN_THREAD();
    completePending();
    // The root is never popped; a refused pop still completes any pending step.
    if (m_stack.size() < 2)
        return nullptr;
    auto from = m_stack.back();
    m_stack.pop_back();
    // will-move goes out now, and the parent link is cut in the after step once the view has gone.
    from->notifyWillMoveToParent(nullptr);
    recordTransition("pop", animated, from.get());
    transition(from, m_stack.back(), animated, [from] { from->removeFromParentViewController(); });
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(std::shared_ptr<ViewController> const& controller, bool animated)
{
    completePending();
    auto it = std::find(m_stack.begin(), m_stack.end(), controller);
    // Asking for the current top, or for a controller not in the stack, pops nothing.
    if (!controller || it == m_stack.end() || controller == m_stack.back())
        return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, m_stack.end());
    auto from = m_stack.back();
    m_stack.erase(it + 1, m_stack.end());
    for (auto const& c : popped)
        c->notifyWillMoveToParent(nullptr);
    // Logged as "popToRoot" when the target is the bottom controller.
    recordTransition(controller == m_stack.front() ? "popToRoot" : "popTo", animated, controller.get());
    transition(from, controller, animated, [popped] {
        for (auto const& c : popped)
            c->removeFromParentViewController();
    });
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated)
{
    if (m_stack.empty())
        return {};
    // With a single controller the target is also the top, so nothing is popped.
    return popToViewController(m_stack.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    BASE_ASSERT_MAIN_THREAD();
    // Nulls and repeats are dropped, keeping first occurrences: [A, null, B, A] becomes [A, B].
    std::vector<std::shared_ptr<ViewController>> stack;
    for (auto const& c : controllers) {
        if (c && std::find(stack.begin(), stack.end(), c) == stack.end())
            stack.push_back(c);
    }
    completePending();
    auto from = topViewController();
    // Controllers in both the old and new stack are in neither list and get no move calls.
    std::vector<std::shared_ptr<ViewController>> removed, added;
    for (auto const& c : m_stack) {
        if (std::find(stack.begin(), stack.end(), c) == stack.end())
            removed.push_back(c);
    }
    for (auto const& c : stack) {
        if (std::find(m_stack.begin(), m_stack.end(), c) == m_stack.end())
            added.push_back(c);
    }
    for (auto const& c : removed)
        c->notifyWillMoveToParent(nullptr);
    for (auto const& c : added)
        addChildViewController(c);
    m_stack = std::move(stack);
    // An emptied stack shows nothing until the next push.
    auto to = m_stack.empty() ? nullptr : m_stack.back();
    recordTransition("setStack", animated, to.get());
    // Removed controllers leave before added ones get did-move. If this controller is gone by
    // then, they get a null parent.
    transition(from, to, animated, [weak = base::weakFrom(this), removed, added] {
        for (auto const& c : removed)
            c->removeFromParentViewController();
        auto self = weak.lock();
        for (auto const& c : added)
            c->notifyDidMoveToParent(self.get());
    });
}

} // namespace ui
