#pragma once

#include "platform/base/ClassRegistry.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ViewOwner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// How a controller came to be: from code (with a nib name or none) or from a storyboard scene.
struct SceneCoder {
    std::string storyboardName;
    std::string sceneId;
};

enum class ModalTransitionStyle { CoverVertical,
    FlipHorizontal,
    CrossDissolve,
    PartialCurl };

// Bits of ViewController::edgesForExtendedLayout().
namespace RectEdge {
enum : unsigned { None = 0,
    Top = 1,
    Left = 2,
    Bottom = 4,
    Right = 8,
    All = 15 };
}

// One step a container or presenter took, for tests: "push", "pop", "popTo", "popToRoot",
// "setStack", "present" or "dismiss", with the class of the controller it concerned.
struct TransitionRecord {
    std::string kind;
    bool animated = false;
    std::string controller;
    friend bool operator==(TransitionRecord const&, TransitionRecord const&) = default;
};

// Manages one screen's view. Two creation paths are kept apart: create()/make<T>() runs
// initWithNibName (code), a storyboard scene runs initWithCoder (createdFromStoryboard()). The view
// loads on first access: loadView (the nib's view, the scene's view, else a plain view), then
// viewDidLoad. Every hook is logged by the platform before the override runs, so an override
// that skips the base class changes nothing here.
//
// Appearance (our fixed rule): will-appear then did-appear, will-disappear then did-disappear;
// a controller's calls go to its shown children (view loaded and inside this controller's view)
// after its own; a child whose view joins a visible parent's view gets will-appear and did-appear
// then, and one whose view leaves it gets will-disappear and did-disappear. Containers that
// run transitions themselves (navigation, presentation) call the notify...() steps directly;
// a controller already in a state ignores a second call into it.
//
// Children are owned; the parent is weak. A presenting controller owns what it presents; the
// presented one refers back weakly. Main thread only.
class ViewController : public Responder
    , public ViewOwner {
    BASE_CLASS(ViewController)
    BASE_MADE_BY_FACTORY
public:
    ViewController();
    ~ViewController() override;

    // The code path.
    template<typename T>
    static std::shared_ptr<T> make(std::optional<std::string> nibName = std::nullopt)
    {
        auto controller = base::allocate<T>();
        controller->initWithNibName(std::move(nibName));
        controller->didInitialize();
        return controller;
    }
    template<typename T>
    static std::shared_ptr<T> makeForRegistry() { return make<T>(); }
    // The code path by class name: a controller of the registered class `name` (a T); null with
    // one log line when there is none.
    template<typename T = ViewController>
    static std::shared_ptr<T> makeNamed(std::string const& name, std::optional<std::string> nibName = std::nullopt)
    {
        auto controller = base::ClassRegistry::shared().allocateAs<T>(name);
        if (!controller)
            return nullptr;
        controller->initWithNibName(std::move(nibName));
        controller->didInitialize();
        return controller;
    }
    static std::shared_ptr<ViewController> create(std::optional<std::string> nibName = std::nullopt) { return make<ViewController>(std::move(nibName)); }
    virtual void initWithNibName(std::optional<std::string> nibName);
    // The storyboard path (StoryboardRegistry calls it).
    virtual void initWithCoder(SceneCoder const& coder);
    // Called by the creators after the initialiser, whatever an override of it did.
    void didInitialize();
    bool createdFromStoryboard() const { return m_coder.has_value(); }
    std::optional<SceneCoder> const& sceneCoder() const { return m_coder; }
    std::optional<std::string> const& nibName() const { return m_nibName; }
    virtual void awakeFromNib() { }
    void notifyAwakeFromNib();

    // The view, loaded on first access.
    std::shared_ptr<View> view();
    void setView(std::shared_ptr<View> view);
    bool isViewLoaded() const { return m_view != nullptr; }
    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewDidUnload() { }
    // What a storyboard scene builds as the view (it also sets the outlets).
    using ViewBuilder = std::function<std::shared_ptr<View>(ViewController&)>;
    void setSceneViewBuilder(ViewBuilder builder) { m_sceneViewBuilder = std::move(builder); }

    // Appearance and layout hooks.
    virtual void viewWillAppear(bool) { }
    virtual void viewDidAppear(bool) { }
    virtual void viewWillDisappear(bool) { }
    virtual void viewDidDisappear(bool) { }
    virtual void viewWillLayoutSubviews() { }
    virtual void viewDidLayoutSubviews() { }
    virtual void didReceiveMemoryWarning() { }
    // The steps containers run; each logs, calls the hook, then forwards to shown children.
    enum class Appearance { Disappeared,
        Appearing,
        Appeared,
        Disappearing };
    Appearance appearance() const { return m_appearance; }
    bool notifyWillAppear(bool animated);
    bool notifyDidAppear(bool animated);
    bool notifyWillDisappear(bool animated);
    bool notifyDidDisappear(bool animated);
    // The window shows this controller as its root: it appears, and then a controller it
    // presented while no window showed it yet loads and comes on over it, as that presentation
    // would have.
    void appearAsWindowRoot();
    // Did-disappear alone, from a shown state, for a controller whose owner takes it away without
    // the will-step (a page it keeps out of the containment hierarchy); its shown children are
    // told the same way.
    bool notifyDidDisappearWithoutWill(bool animated);
    // Loaded, in a window and not hidden away by a transition.
    bool isVisible() const { return m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing; }

    // Containment.
    std::shared_ptr<ViewController> parentViewController() const { return m_parent.lock(); }
    std::vector<std::shared_ptr<ViewController>> const& childViewControllers() const { return m_children; }
    void addChildViewController(std::shared_ptr<ViewController> const& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController*) { }
    virtual void didMoveToParentViewController(ViewController*) { }
    void notifyWillMoveToParent(ViewController* parent);
    void notifyDidMoveToParent(ViewController* parent);
    // The nearest navigation controller up the parent chain (the presenting chain is not searched).
    std::shared_ptr<NavigationController> navigationController() const;

    // Presentation. The controller that presents is this one's top-most ancestor; it owns the
    // presented controller until the dismissal ends. The completion runs after the transition
    // (0.4 s on the clock when animated, at once otherwise) and after the appearance calls.
    static constexpr double presentationDuration = 0.4;
    void presentViewController(std::shared_ptr<ViewController> const& controller, bool animated, std::function<void()> completion = {});
    // Dismisses what this controller (or its ancestor) presented, else the presentation this
    // controller (or its ancestor) belongs to.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    // True from the start of its dismissal until it has gone.
    bool isBeingDismissed() const;
    std::shared_ptr<ViewController> modalViewController() const { return presentedViewController(); }
    ModalTransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_transitionStyle = style; }

    // Segues: prepare is called by performSegue before the segue performs.
    virtual void prepareForSegue(Segue&, std::shared_ptr<base::Object> const&) { }
    void performSegue(std::shared_ptr<Segue> const& segue, std::shared_ptr<base::Object> const& sender = nullptr);

    // Title and navigation item (made on first use; the title is the item's).
    std::string title() const;
    void setTitle(std::string title);
    std::shared_ptr<NavigationItem> navigationItem();

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool on) { m_hidesBottomBar = on; }
    unsigned edgesForExtendedLayout() const { return m_edges; }
    void setEdgesForExtendedLayout(unsigned edges) { m_edges = edges; }
    bool extendedLayoutIncludesOpaqueBars() const { return m_includesOpaqueBars; }
    void setExtendedLayoutIncludesOpaqueBars(bool on) { m_includesOpaqueBars = on; }
    bool automaticallyAdjustsScrollViewInsets() const { return m_adjustsInsets; }
    void setAutomaticallyAdjustsScrollViewInsets(bool on) { m_adjustsInsets = on; }
    // The older layout flag: the view is to cover the whole screen, status bar included.
    bool wantsFullScreenLayout() const { return m_wantsFullScreenLayout; }
    void setWantsFullScreenLayout(bool on) { m_wantsFullScreenLayout = on; }

    // Orientation. rotate() is how a test turns the device under this (root) controller: it asks
    // should-autorotate-to (system below 6) or should-autorotate and the supported mask, then runs
    // will-rotate, the new orientation and did-rotate, down through the shown children. A window's
    // root controller turns the window's root view in between (see Window::rotateRootView).
    InterfaceOrientation interfaceOrientation() const { return m_orientation; }
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) { return orientation == InterfaceOrientation::Portrait; }
    virtual bool shouldAutorotate() { return true; }
    virtual unsigned supportedInterfaceOrientations();
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation, double) { }
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation) { }
    bool rotate(InterfaceOrientation orientation, double duration = 0.4);

    // Every hook the platform ran on this controller, in order ("viewDidLoad", "viewWillAppear",
    // "willMoveToParent", "willLeaveParent", ...).
    std::vector<std::string> const& lifeCycleLog() const { return m_log; }
    // Presentations and dismissals this controller ran; containers add their own steps.
    std::vector<TransitionRecord> const& transitionLog() const { return m_transitions; }

    std::shared_ptr<Responder> nextResponder() const override;
    std::shared_ptr<Window> responderWindow() const override;

    // ViewOwner.
    void ownedViewWillMoveToSuperview(View const* superview) override;
    void ownedViewDidMoveToSuperview() override;
    void ownedViewWillLayoutSubviews() override;
    void ownedViewDidLayoutSubviews() override;

protected:
    void log(std::string entry) { m_log.push_back(std::move(entry)); }
    void recordTransition(std::string kind, bool animated, ViewController const* controller);
    // The children that take this controller's appearance and rotation calls: those whose view
    // is loaded and inside this controller's view.
    std::vector<std::shared_ptr<ViewController>> shownChildren() const;

private:
    friend class StoryboardRegistry;
    struct Presentation;
    void receiveMemoryWarning();
    std::shared_ptr<ViewController> rootAncestor();
    bool childViewIsShown(ViewController const& child) const;
    // The did-disappear step: this controller is gone, then its shown children are told by `forward`.
    void tellDidDisappear(bool animated, bool (ViewController::*forward)(bool));
    void finishPresentation(std::shared_ptr<ViewController> const& presented, bool animated, std::function<void()> const& completion);
    // Loads what this controller presents and lays its view over this one's, in the same superview.
    void placePresentedView(ViewController& presented);
    void startDismissal(bool animated, std::function<void()> completion);
    void forwardRotation(InterfaceOrientation orientation, double duration, bool did, InterfaceOrientation from);

    std::optional<std::string> m_nibName;
    std::optional<SceneCoder> m_coder;
    ViewBuilder m_sceneViewBuilder;
    std::shared_ptr<View> m_view;
    bool m_loading = false;
    Appearance m_appearance = Appearance::Disappeared;
    // Told it will disappear as its view moves out of its parent's; the move's end tells it did.
    bool m_leavingParentView = false;
    std::weak_ptr<ViewController> m_parent;
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    std::unique_ptr<Presentation> m_presentation;
    ModalTransitionStyle m_transitionStyle = ModalTransitionStyle::CoverVertical;
    std::string m_title;
    std::shared_ptr<NavigationItem> m_navigationItem;
    bool m_hidesBottomBar = false;
    unsigned m_edges = RectEdge::All;
    bool m_includesOpaqueBars = false;
    bool m_adjustsInsets = true;
    bool m_wantsFullScreenLayout = false;
    InterfaceOrientation m_orientation = InterfaceOrientation::Portrait;
    bool m_observing = false;
    std::vector<std::string> m_log;
    std::vector<TransitionRecord> m_transitions;
};

} // namespace ui
