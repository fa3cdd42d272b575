#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class NavigationBar;

// A stack of controllers of which the top one shows, under a navigation bar. Made in code with a
// root controller (passing through the code initialiser, so subclass overrides of it run) or
// from a storyboard scene. The stack operations are virtual so that subclasses can add to them.
//
// Order of a push: the new controller's did-load when needed, the old one's will-disappear, the
// new one's will-appear, then (0.35 s later on the clock when animated, at once otherwise) the
// old one's did-disappear and the new one's did-appear. A pop mirrors it. Appearance calls are
// made only while the navigation controller itself shows. A step started while another is under
// way completes the earlier one first. Each step is added to transitionLog().
//
// Layout of the top controller's view: before system 7 it lies below the bar (or fills the view
// when the bar is hidden). From system 7 the bar sits below the status bar and the view extends
// under both as the controller's flags say: it starts at the top when its edges for extended
// layout include the top and the bar is hidden, translucent or opaque bars are included;
// otherwise it starts below the bar. When the view extends under the bars and the controller
// adjusts scroll insets automatically, the first scroll view (the view itself, else its first
// subview) gets the bars' height as an automatic top inset. The layout is redone by every
// transition, by hiding or showing the bar and by each layout pass of the view.
class NavigationController : public ViewController {
    BASE_CLASS(NavigationController)
public:
    static constexpr double transitionDuration = 0.35;

    template<typename T = NavigationController>
    static std::shared_ptr<T> make(std::shared_ptr<ViewController> root)
    {
        auto controller = std::make_shared<T>();
        controller->initWithRootViewController(std::move(root));
        controller->didInitialize();
        return controller;
    }
    static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root) { return make<NavigationController>(std::move(root)); }
    virtual void initWithRootViewController(std::shared_ptr<ViewController> root);

    std::vector<std::shared_ptr<ViewController>> const& viewControllers() const { return m_stack; }
    std::shared_ptr<ViewController> topViewController() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    // The top controller, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    virtual void pushViewController(std::shared_ptr<ViewController> const& controller, bool animated);
    // Null when only the root is left.
    virtual std::shared_ptr<ViewController> popViewController(bool animated);
    // The controllers taken off, bottom first; empty when `controller` is not in the stack.
    virtual std::vector<std::shared_ptr<ViewController>> popToViewController(std::shared_ptr<ViewController> const& controller, bool animated);
    virtual std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    virtual void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    bool isTransitioning() const { return m_pending != nullptr; }

    std::shared_ptr<NavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    struct BarVisibilityRecord {
        bool hidden = false;
        bool animated = false;
        friend bool operator==(BarVisibilityRecord const&, BarVisibilityRecord const&) = default;
    };
    std::vector<BarVisibilityRecord> const& barVisibilityLog() const { return m_barLog; }

    // Orientation questions are answered by the top controller.
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) override;
    bool shouldAutorotate() override;
    unsigned supportedInterfaceOrientations() override;

    void loadView() override;
    void ownedViewWillLayoutSubviews() override;

private:
    struct Pending {
        base::RunLoop::Token token = 0;
        std::function<void()> finish;
    };
    void transition(std::shared_ptr<ViewController> const& from, std::shared_ptr<ViewController> const& to, bool animated, std::function<void()> after);
    void completePending();
    void install(std::shared_ptr<ViewController> const& controller);
    // The bottom of the bars over the content, in this controller's view.
    double topBarsBottom();
    Rect contentFrame(ViewController& controller);
    void placeContent(ViewController& controller);
    void layoutContent();
    void syncBarItems();

    std::vector<std::shared_ptr<ViewController>> m_stack;
    std::shared_ptr<NavigationBar> m_bar;
    bool m_barHidden = false;
    std::vector<BarVisibilityRecord> m_barLog;
    std::shared_ptr<Pending> m_pending;
};

} // namespace ui
