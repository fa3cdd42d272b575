#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Image;
class ImageView;
class PanGesture;
}

namespace kd {

// The app's navigation controller. On a phone the user goes back by dragging the top screen to
// the right: every push first keeps a screenshot of what shows, and a drag slides the top
// screen out while the last screenshot slides in from the left under a fading black mask;
// released more than dragThreshold points to the right it pops, otherwise it slides back. A pop
// on a phone also runs the back callback of a pushed KDBaseViewCTL that leaves, so its opener
// hears of the return however the screen went. On a tablet it pushes and pops plainly and its
// pan recogniser does nothing.
//
// It is the delegate of its own pan recogniser, which refuses to start while the app holds drags
// back (see setSlipQuery), for a rightward flick of maxStartVelocity or more, or for a movement
// that is not mostly horizontal. Main thread only.
class KDUINavigationController : public ui::NavigationController
    , public ui::GestureRecognizerDelegate {
    BASE_CLASS(KDUINavigationController)
public:
    static constexpr double dragThreshold = 50;
    static constexpr double slideDistance = 320;
    static constexpr double screenshotStartX = -200;
    static constexpr double maxStartVelocity = 600;
    static constexpr double slideDuration = 0.3;
    static constexpr double maskAlpha = 0.4;

    static std::shared_ptr<KDUINavigationController> create(std::shared_ptr<ui::ViewController> root)
    {
        return make<KDUINavigationController>(std::move(root));
    }
    ~KDUINavigationController() override;

    // Whether the app holds drags back at the moment; the app state installs it.
    using SlipQuery = std::function<bool()>;
    static void setSlipQuery(SlipQuery query);

    void initWithNibName(std::optional<std::string> nibName) override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void viewDidLoad() override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    void pushViewController(std::shared_ptr<ui::ViewController> const& controller, bool animated) override;
    std::shared_ptr<ui::ViewController> popViewController(bool animated) override;
    // The controller's view rendered into a picture of its bounds at the screen's scale.
    std::shared_ptr<ui::Image> capture();
    void moveViewWithX(double x);
    bool isBlurryImg(double) const { return true; }
    void paningGestureReceive(ui::PanGesture& pan);

    bool canDragBack() const { return m_canDragBack; }
    void setCanDragBack(bool on) { m_canDragBack = on; }
    bool isMoving() const { return m_isMoving; }
    void setIsMoving(bool moving) { m_isMoving = moving; }
    std::shared_ptr<ui::PanGesture> const& recognizer() const { return m_recognizer; }
    std::vector<std::shared_ptr<ui::Image>> const& screenShotsList() const { return m_screenShotsList; }
    std::shared_ptr<ui::View> const& backgroundView() const { return m_backgroundView; }
    // The drag's parts, for tests.
    std::shared_ptr<ui::ImageView> const& lastScreenShotView() const { return m_lastScreenShotView; }
    std::shared_ptr<ui::View> const& blackMask() const { return m_blackMask; }

private:
    void setUpDragBack();
    void beginDrag(ui::Point touch);
    void endDrag(double dx);
    void slideBack();

    bool m_canDragBack = false;
    bool m_isMoving = false;
    std::shared_ptr<ui::PanGesture> m_recognizer;
    std::vector<std::shared_ptr<ui::Image>> m_screenShotsList;
    std::shared_ptr<ui::View> m_backgroundView;
    double m_startBackViewX = screenshotStartX;
    ui::Point m_startTouch;
    std::shared_ptr<ui::ImageView> m_lastScreenShotView;
    std::shared_ptr<ui::View> m_blackMask;
};

} // namespace kd
