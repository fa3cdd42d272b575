/*
 * Runs a view controller's life cycle: lazy loading of its view (scene builder, nib, or a plain
 * view), appearance callbacks passed on to children whose views sit inside this view, child
 * containment, modal presentation and dismissal, rotation and the responder chain. Appearance is a
 * four-state machine (Appearing, Appeared, Disappearing, Disappeared); each notify* method checks
 * the current state and answers false when the step does not apply, so duplicate calls do nothing.
 * A presentation links the root ancestor's m_presented to the presented controller, which holds a
 * weak m_presenting and a Presentation noting where the presenter's view was, so the dismissal can
 * put it back. Most entry points hold a shared pointer to this so a hook that drops the last owner
 * cannot destroy the controller mid-call.
 */
#include "platform/ui/ViewController.h"

#include "platform/base/DeviceProfile.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ThreadCheck.h"
#include "platform/ui/Motion.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Segue.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <utility>

namespace ui {

// Kept by a presented controller: where the presenter's view was before the presentation took
// it off the screen, and whether a dismissal is under way.
struct ViewController::Presentation {
    std::weak_ptr<View> presenterSuperview;
    // Position among the old superview's subviews, passed back to insertSubviewAt on dismissal.
    std::size_t presenterIndex = 0;
    // Set only when finishPresentation actually took the presenter's view out of a superview.
    bool presenterViewRemoved = false;
    // Set by startDismissal; blocks a second dismissal and keeps appearAsWindowRoot from placing
    // the view again.
    bool dismissing = false;
};

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    // Removed only when didInitialize registered, since the observer closure captures a raw this.
    if (m_observing)
        base::NotificationCenter::defaultCenter().removeObserver(this);
}

void ViewController::initWithNibName(std::optional<std::string> nibName)
{
    m_nibName = std::move(nibName);
}

void ViewController::initWithCoder(SceneCoder const& coder)
{
    m_coder = coder;
}

void ViewController::didInitialize()
{
    // The m_observing guard makes repeated calls register a single observer.
    if (m_observing)
        return;
    m_observing = true;
    base::NotificationCenter::defaultCenter().addObserver(base::weakFrom(this), base::notifications::applicationDidReceiveMemoryWarning, nullptr,
        [this](base::Notification const&) { receiveMemoryWarning(); });
}

void ViewController::notifyAwakeFromNib()
{
    log("awakeFromNib");
    awakeFromNib();
}

// The view ------------------------------------------------------------------------------------

std::shared_ptr<View> ViewController::view()
{
    BASE_ASSERT_MAIN_THREAD();
    // While loadView runs, a nested view() returns the current m_view, possibly null, instead of
    // loading again.
    if (m_view || m_loading)
        return m_view;
    auto protector = base::sharedFrom(this);
    m_loading = true;
    log("loadView");
    loadView();
    // A loadView override that sets no view gets a plain view of the application frame, without
    // the autoresizing mask that the base loadView sets.
    if (!m_view)
        setView(View::create(Screen::main().applicationFrame()));
    // m_loading is cleared before viewDidLoad, so view() inside viewDidLoad returns the loaded
    // view.
    m_loading = false;
    log("viewDidLoad");
    viewDidLoad();
    return m_view;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    if (m_view == view)
        return;
    // The old view loses its link to this controller, so it no longer routes responder calls here.
    if (m_view)
        m_view->setController({});
    m_view = std::move(view);
    if (m_view)
        m_view->setController(base::weakFrom(this));
}

void ViewController::loadView()
{
    // A scene builder takes precedence over a nib; even when it returns null the method ends here
    // and view() supplies a plain view.
    if (m_sceneViewBuilder) {
        auto view = m_sceneViewBuilder(*this);
        if (view) {
            // The visitor answers false, so awakeFromNib reaches every view of the built tree.
            view->visit([](std::shared_ptr<View> const& v) {
                v->awakeFromNib();
                return false;
            });
        }
        setView(view);
        return;
    }
    if (m_nibName) {
        auto& nibs = NibRegistry::shared();
        // A missing nib, or a nib that yields no view, falls through to the plain full-screen view
        // below.
        if (!nibs.exists(*m_nibName)) {
            base::logLine("ViewController: no nib named " + *m_nibName);
        } else {
            auto objects = nibs.load(*m_nibName, base::sharedFrom(this));
            // The nib may have connected the view itself; otherwise its first top-level view.
            if (!m_view) {
                if (auto first = NibRegistry::first<View>(objects))
                    setView(first);
            }
            if (m_view)
                return;
        }
    }
    auto view = View::create(Screen::main().applicationFrame());
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setView(view);
}

void ViewController::receiveMemoryWarning()
{
    auto protector = base::sharedFrom(this);
    log("didReceiveMemoryWarning");
    didReceiveMemoryWarning();
    // Before system 6 the views of controllers off the screen are let go.
    if (base::DeviceProfile::current()->systemVersionNumber() >= 6)
        return;
    // The view is kept while it is in a window or a superview; after it is released, the next
    // view() call loads it again.
    if (!m_view || m_view->window() || m_view->superview())
        return;
    setView(nullptr);
    log("viewDidUnload");
    viewDidUnload();
}

// Appearance ------------------------------------------------------------------------------------

bool ViewController::notifyWillAppear(bool animated)
{
    // Loads the view first so viewWillAppear can rely on it; children are gathered after the hook,
    // so children whose views were added there also get it.
    if (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)
        return false;
    auto protector = base::sharedFrom(this);
    view();
    m_appearance = Appearance::Appearing;
    log("viewWillAppear");
    viewWillAppear(animated);
    for (auto const& child : shownChildren())
        child->notifyWillAppear(animated);
    return true;
}

bool ViewController::notifyDidAppear(bool animated)
{
    // A did-appear without a preceding will-appear is ignored.
    if (m_appearance != Appearance::Appearing)
        return false;
    auto protector = base::sharedFrom(this);
    m_appearance = Appearance::Appeared;
    log("viewDidAppear");
    viewDidAppear(animated);
    for (auto const& child : shownChildren())
        child->notifyDidAppear(animated);
    return true;
}

bool ViewController::notifyWillDisappear(bool animated)
{
    // An appearance still in progress can be turned into a disappearance.
    if (m_appearance != Appearance::Appeared && m_appearance != Appearance::Appearing)
        return false;
    auto protector = base::sharedFrom(this);
    m_appearance = Appearance::Disappearing;
    log("viewWillDisappear");
    viewWillDisappear(animated);
    for (auto const& child : shownChildren())
        child->notifyWillDisappear(animated);
    return true;
}

bool ViewController::notifyDidDisappear(bool animated)
{
    if (m_appearance != Appearance::Disappearing)
        return false;
    tellDidDisappear(animated, &ViewController::notifyDidDisappear);
    return true;
}

// `forward` passes the same variant down: notifyDidDisappear requires each child to be
// Disappearing, notifyDidDisappearWithoutWill accepts any child for which isVisible() holds.
void ViewController::tellDidDisappear(bool animated, bool (ViewController::*forward)(bool))
{
    auto protector = base::sharedFrom(this);
    m_appearance = Appearance::Disappeared;
    log("viewDidDisappear");
    viewDidDisappear(animated);
    for (auto const& child : shownChildren())
        ((*child).*forward)(animated);
}

void ViewController::appearAsWindowRoot()
{
    auto protector = base::sharedFrom(this);
    notifyWillAppear(false);
    notifyDidAppear(false);
    // Handles a presentation made before the window showed this controller: the presented view is
    // placed first, then the appearance pair runs without animation.
    auto presented = m_presented;
    if (!presented || presented->m_presentation->presenterViewRemoved || presented->m_presentation->dismissing || presented->isVisible())
        return;
    placePresentedView(*presented);
    notifyWillDisappear(false);
    presented->notifyWillAppear(false);
    // Its completion ran when it was presented.
    finishPresentation(presented, false, nullptr);
}

void ViewController::placePresentedView(ViewController& presented)
{
    // Loads the presented view; it takes the presenter's frame and goes on top of the presenter's
    // siblings, and is not added twice if it already has a superview.
    auto presentedView = presented.view();
    if (!m_view || !presentedView || presentedView->superview())
        return;
    if (auto superview = m_view->superview()) {
        presentedView->setFrame(m_view->frame());
        superview->addSubview(presentedView);
    }
}

bool ViewController::notifyDidDisappearWithoutWill(bool animated)
{
    if (!isVisible())
        return false;
    tellDidDisappear(animated, &ViewController::notifyDidDisappearWithoutWill);
    return true;
}

bool ViewController::childViewIsShown(ViewController const& child) const
{
    // The child's view must lie strictly inside this view; a child sharing this controller's view
    // does not count.
    return m_view && child.m_view && child.m_view.get() != m_view.get() && child.m_view->isDescendantOf(m_view.get());
}

std::vector<std::shared_ptr<ViewController>> ViewController::shownChildren() const
{
    std::vector<std::shared_ptr<ViewController>> shown;
    for (auto const& child : m_children) {
        if (childViewIsShown(*child))
            shown.push_back(child);
    }
    return shown;
}

void ViewController::ownedViewWillMoveToSuperview(View const* superview)
{
    auto parent = m_parent.lock();
    // Only an Appeared child of a parent with a view reacts; moves within the parent's own subtree
    // are ignored.
    if (!parent || m_appearance != Appearance::Appeared || !parent->m_view)
        return;
    View const* parentView = parent->m_view.get();
    if (superview && (superview == parentView || superview->isDescendantOf(parentView)))
        return;
    // Told while the view is still where it was, in its window: a controller that gives up first
    // responder here can (the window holds it).
    auto protector = base::sharedFrom(this);
    // The flag tells ownedViewDidMoveToSuperview to complete this disappearance with
    // did-disappear.
    m_leavingParentView = true;
    notifyWillDisappear(false);
}

void ViewController::ownedViewDidMoveToSuperview()
{
    // The flag is cleared on every call, whichever case below applies.
    bool const leaving = std::exchange(m_leavingParentView, false);
    auto parent = m_parent.lock();
    auto protector = base::sharedFrom(this);
    bool shown = parent && parent->childViewIsShown(*this);
    if (leaving && !shown && m_appearance == Appearance::Disappearing) {
        notifyDidDisappear(false);
        return;
    }
    if (!parent)
        return;
    // Coming back into a visible parent: did-appear is sent now only when the parent has fully
    // appeared; a parent still Appearing forwards it from its own notifyDidAppear.
    if (shown && m_appearance == Appearance::Disappeared && parent->isVisible()) {
        notifyWillAppear(false);
        if (parent->appearance() == Appearance::Appeared)
            notifyDidAppear(false);
        return;
    }
    // Appeared but no longer inside the parent's view without passing through the will path: both
    // disappearance steps run at once.
    if (!shown && m_appearance == Appearance::Appeared) {
        notifyWillDisappear(false);
        notifyDidDisappear(false);
    }
}

void ViewController::ownedViewWillLayoutSubviews()
{
    viewWillLayoutSubviews();
}

void ViewController::ownedViewDidLayoutSubviews()
{
    viewDidLayoutSubviews();
}

// Containment ------------------------------------------------------------------------------------

void ViewController::addChildViewController(std::shared_ptr<ViewController> const& child)
{
    // Null, self and an existing child are ignored; a controller that has another parent is first
    // removed from it, which sends its did-leave.
    if (!child || child.get() == this)
        return;
    if (child->parentViewController().get() == this)
        return;
    if (child->parentViewController())
        child->removeFromParentViewController();
    // Only the will-move hook is sent by this method.
    child->notifyWillMoveToParent(this);
    m_children.push_back(child);
    child->m_parent = base::weakFrom(this);
}

void ViewController::removeFromParentViewController()
{
    auto parent = m_parent.lock();
    if (!parent)
        return;
    // The protector keeps this alive after the parent's vector, possibly its last owner, drops it.
    auto protector = base::sharedFrom(this);
    auto& siblings = parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), protector), siblings.end());
    m_parent.reset();
    notifyDidMoveToParent(nullptr);
}

void ViewController::notifyWillMoveToParent(ViewController* parent)
{
    log(parent ? "willMoveToParent" : "willLeaveParent");
    willMoveToParentViewController(parent);
}

void ViewController::notifyDidMoveToParent(ViewController* parent)
{
    log(parent ? "didMoveToParent" : "didLeaveParent");
    didMoveToParentViewController(parent);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    // Starts at the parent, so a NavigationController never finds itself.
    for (auto ancestor = parentViewController(); ancestor; ancestor = ancestor->parentViewController()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(ancestor))
            return navigation;
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::rootAncestor()
{
    auto root = base::sharedFrom(this);
    while (auto parent = root->parentViewController())
        root = parent;
    return root;
}

// Presentation ------------------------------------------------------------------------------------

void ViewController::recordTransition(std::string kind, bool animated, ViewController const* controller)
{
    // An empty class name stands for no controller.
    m_transitions.push_back({ std::move(kind), animated, controller ? controller->className() : std::string() });
}

void ViewController::presentViewController(std::shared_ptr<ViewController> const& controller, bool animated, std::function<void()> completion)
{
    BASE_ASSERT_MAIN_THREAD();
    if (!controller)
        return;
    // Presentations hang off the root ancestor, so a child presents on behalf of its top
    // container.
    auto presenter = rootAncestor();
    if (presenter->m_presented) {
        base::logLine("ViewController: " + presenter->className() + " is already presenting; " + controller->className() + " not presented");
        return;
    }
    // Rejected presentations are only logged; their completion never runs.
    if (controller->m_presenting.lock() || controller->parentViewController() || controller == presenter) {
        base::logLine("ViewController: " + controller->className() + " is already shown elsewhere");
        return;
    }
    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    controller->m_presentation = std::make_unique<Presentation>();
    presenter->recordTransition("present", animated, controller.get());

    // A presenter that no window shows yet (one presenting from its own viewDidLoad, before the
    // window is up) leaves the presented controller unloaded: it loads once the window shows the
    // presenter, so what it does as it loads follows what the presenter does as it appears.
    if (auto presenterView = presenter->m_view; presenterView && presenterView->window())
        presenter->placePresentedView(*controller);
    // A presenter that is not visible sends no appearance callbacks now.
    if (presenter->isVisible()) {
        presenter->notifyWillDisappear(animated);
        controller->notifyWillAppear(animated);
    }
    if (!animated)
        return presenter->finishPresentation(controller, animated, completion);
    // The delayed finish is dropped if either controller is gone or the presentation was replaced
    // or dismissed meanwhile; the completion then never runs.
    postMotionEnd(
        presentationDuration, [weakPresenter = base::weakFrom(presenter.get()), weakPresented = std::weak_ptr<ViewController>(controller), animated, completion] {
            auto presenter = weakPresenter.lock();
            auto presented = weakPresented.lock();
            if (presenter && presented && presenter->m_presented == presented)
                presenter->finishPresentation(presented, animated, completion);
        });
}

void ViewController::finishPresentation(std::shared_ptr<ViewController> const& presented, bool animated, std::function<void()> const& completion)
{
    auto protector = base::sharedFrom(this);
    // The presenter's view leaves the screen; the dismissal puts it back where it was.
    if (m_view) {
        if (auto superview = m_view->superview()) {
            auto const& siblings = superview->subviews();
            auto& presentation = *presented->m_presentation;
            presentation.presenterSuperview = superview;
            // The index is found before the removal and later feeds insertSubviewAt.
            presentation.presenterIndex = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), m_view) - siblings.begin());
            presentation.presenterViewRemoved = true;
            m_view->removeFromSuperview();
        }
    }
    // notifyDidDisappear acts only on a Disappearing presenter, so one that never began to
    // disappear gets no call here.
    notifyDidDisappear(animated);
    presented->notifyDidAppear(animated);
    if (completion)
        completion();
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const
{
    // Walks up from this controller; the first controller in the parent chain that presents
    // something answers.
    for (auto c = base::sharedFrom(this); c; c = c->parentViewController()) {
        if (c->m_presented)
            return c->m_presented;
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const
{
    for (auto c = base::sharedFrom(this); c; c = c->parentViewController()) {
        if (auto presenting = c->m_presenting.lock())
            return presenting;
    }
    return nullptr;
}

bool ViewController::isBeingDismissed() const
{
    return m_presentation && m_presentation->dismissing;
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    BASE_ASSERT_MAIN_THREAD();
    // A controller in this parent chain that presents something dismisses what it presents;
    // otherwise the controller that presented this chain is asked to dismiss it.
    for (auto c = base::sharedFrom(this); c; c = c->parentViewController()) {
        if (c->m_presented)
            return c->startDismissal(animated, std::move(completion));
    }
    for (auto c = base::sharedFrom(this); c; c = c->parentViewController()) {
        if (auto presenting = c->m_presenting.lock())
            return presenting->startDismissal(animated, std::move(completion));
    }
}

void ViewController::startDismissal(bool animated, std::function<void()> completion)
{
    auto presented = m_presented;
    // A repeated call while dismissing does nothing.
    if (!presented || presented->m_presentation->dismissing)
        return;
    auto protector = base::sharedFrom(this);
    presented->m_presentation->dismissing = true;
    recordTransition("dismiss", animated, presented.get());

    // Everything presented on top goes with it; only the top-most one is on the screen.
    auto top = presented;
    while (top->m_presented)
        top = top->m_presented;
    auto const& presentation = *presented->m_presentation;
    // The presenter's view goes back at its recorded index before will-appear, which is sent only
    // once that view is in a window.
    if (auto superview = presentation.presenterSuperview.lock(); superview && presentation.presenterViewRemoved && m_view)
        superview->insertSubviewAt(m_view, presentation.presenterIndex);
    if (top->isVisible())
        top->notifyWillDisappear(animated);
    if (m_view && m_view->window())
        notifyWillAppear(animated);

    auto finish = [weakSelf = base::weakFrom(this), weakPresented = std::weak_ptr<ViewController>(presented), weakTop = std::weak_ptr<ViewController>(top), animated, completion] {
        auto self = weakSelf.lock();
        auto presented = weakPresented.lock();
        // Dropped when the presenter now presents something else or either side is gone.
        if (!self || !presented || self->m_presented != presented)
            return;
        auto top = weakTop.lock();
        // The views of the whole chain leave the screen, but only the top-most controller gets
        // did-disappear.
        for (auto c = presented; c; c = c->m_presented) {
            if (c->m_view)
                c->m_view->removeFromSuperview();
        }
        // Unlink the chain from the top down.
        std::vector<std::shared_ptr<ViewController>> chain;
        for (auto c = presented; c; c = c->m_presented)
            chain.push_back(c);
        self->m_presented.reset();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            (*it)->m_presented.reset();
            (*it)->m_presenting.reset();
            (*it)->m_presentation.reset();
        }
        if (top)
            top->notifyDidDisappear(animated);
        self->notifyDidAppear(animated);
        if (completion)
            completion();
    };
    if (!animated)
        return finish();
    postMotionEnd(presentationDuration, std::move(finish));
}

// Segues, titles, orientation --------------------------------------------------------------------

void ViewController::performSegue(std::shared_ptr<Segue> const& segue, std::shared_ptr<base::Object> const& sender)
{
    if (!segue)
        return;
    // prepareForSegue always runs before the segue performs.
    prepareForSegue(*segue, sender);
    segue->perform();
}

std::string ViewController::title() const
{
    return m_title;
}

void ViewController::setTitle(std::string title)
{
    m_title = title;
    // The navigation item is created if needed, so the title reaches it either way.
    navigationItem()->setTitle(std::move(title));
}

std::shared_ptr<NavigationItem> ViewController::navigationItem()
{
    // Created lazily with whatever title is set at that moment.
    if (!m_navigationItem)
        m_navigationItem = NavigationItem::create(m_title);
    return m_navigationItem;
}

unsigned ViewController::supportedInterfaceOrientations()
{
    // Pads allow every orientation; other devices all but upside down.
    return base::DeviceProfile::current()->isPad() ? OrientationMask::All : OrientationMask::AllButUpsideDown;
}

bool ViewController::rotate(InterfaceOrientation orientation, double duration)
{
    if (orientation == m_orientation || orientation == InterfaceOrientation::Unknown)
        return false;
    // Before system 6 the single per-orientation hook decides; from 6 on both shouldAutorotate and
    // the supported mask must agree.
    bool allowed = base::DeviceProfile::current()->systemVersionNumber() < 6
        ? shouldAutorotateToInterfaceOrientation(orientation)
        : shouldAutorotate() && (supportedInterfaceOrientations() & maskFor(orientation));
    if (!allowed)
        return false;
    auto protector = base::sharedFrom(this);
    auto from = m_orientation;
    forwardRotation(orientation, duration, /*did=*/false, from);
    // The root view is turned only when this controller's view sits directly in a Window whose
    // root is this controller, between the will and did phases.
    if (auto window = m_view ? std::dynamic_pointer_cast<Window>(m_view->superview()) : nullptr; window && window->rootViewController().get() == this)
        window->rotateRootView(orientation);
    forwardRotation(orientation, duration, /*did=*/true, from);
    return true;
}

void ViewController::forwardRotation(InterfaceOrientation orientation, double duration, bool did, InterfaceOrientation from)
{
    if (did) {
        log("didRotate");
        didRotateFromInterfaceOrientation(from);
    } else {
        log("willRotate");
        willRotateToInterfaceOrientation(orientation, duration);
        // The orientation changes in the will phase; children and the presented controller are
        // driven through forwardRotation, bypassing their own rotate checks, and all receive this
        // controller's `from`.
        m_orientation = orientation;
    }
    auto targets = shownChildren();
    if (m_presented)
        targets.push_back(m_presented);
    for (auto const& child : targets)
        child->forwardRotation(orientation, duration, did, from);
}

// Responder chain ------------------------------------------------------------------------------------

std::shared_ptr<Responder> ViewController::nextResponder() const
{
    if (!m_view)
        return nullptr;
    // Without a superview the window is the next responder; without a view the chain ends here.
    if (auto superview = m_view->superview())
        return superview;
    return m_view->window();
}

std::shared_ptr<Window> ViewController::responderWindow() const
{
    return m_view ? m_view->window() : nullptr;
}

} // namespace ui
