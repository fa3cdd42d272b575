/*
 * Implements going back on a phone by dragging the top screen. Each push keeps a screenshot of the
 * screen being covered, and each pop drops the newest one and runs the back callback of a leaving
 * KDBaseViewCTL. A pan recogniser installed in viewDidLoad feeds paningGestureReceive, which calls
 * beginDrag, then moveViewWithX on each move, then endDrag or slideBack. The background view,
 * holding the screenshot's image view and the black mask, is built at the first drag below the
 * controller's view in its superview, and is removed by a pop or by the destructor. m_isMoving is
 * set from Began until the closing animation completes.
 */
#include "framework/KDUI/KDUINavigationController.h"

#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kd {

namespace {

KDUINavigationController::SlipQuery& slipQuery()
{
    // A function-local static, so every controller shares one query. An empty function means drags
    // are never held back.
    static KDUINavigationController::SlipQuery query;
    return query;
}

} // namespace

void KDUINavigationController::setSlipQuery(SlipQuery query)
{
    // Applies to all controllers at once; an empty function turns the check off.
    slipQuery() = std::move(query);
}

KDUINavigationController::~KDUINavigationController()
{
    m_screenShotsList.clear();
    // The background view lives in the superview of the controller's view, not under it, so it has
    // to be detached by hand.
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView.reset();
}

void KDUINavigationController::setUpDragBack()
{
    // Runs from both init paths, so a controller made in code or from an archive starts with no
    // screenshots and dragging on.
    m_screenShotsList.clear();
    m_screenShotsList.reserve(2);
    m_canDragBack = true;
}

void KDUINavigationController::initWithNibName(std::optional<std::string> nibName)
{
    ui::NavigationController::initWithNibName(std::move(nibName));
    setUpDragBack();
}

void KDUINavigationController::initWithCoder(ui::SceneCoder const& coder)
{
    ui::NavigationController::initWithCoder(coder);
    setUpDragBack();
}

void KDUINavigationController::viewDidLoad()
{
    ui::NavigationController::viewDidLoad();
    auto self = base::sharedFrom(this);
    m_recognizer = ui::PanGesture::create();
    // The action holds the controller weakly, so the recogniser attached to the view does not keep
    // its controller alive.
    m_recognizer->actions().add(self, [weak = std::weak_ptr<KDUINavigationController>(self)](ui::GestureRecognizer& recognizer) {
        auto owner = weak.lock();
        if (auto* pan = dynamic_cast<ui::PanGesture*>(&recognizer); owner && pan)
            owner->paningGestureReceive(*pan);
    });
    m_recognizer->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(self));
    view()->addGestureRecognizer(m_recognizer);
}

bool KDUINavigationController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer)
{
    // The app-wide query is checked first. A recogniser that is not a pan passes.
    if (auto const& slip = slipQuery(); slip && slip())
        return false;
    auto* pan = dynamic_cast<ui::PanGesture*>(&recognizer);
    if (!pan)
        return true;
    auto* own = view().get();
    auto translation = pan->translationInView(own);
    auto velocity = pan->velocityInView(own);
    // Any leftward velocity passes this test; a rightward one of 600 points/s or more refuses.
    // Written as a negation, so a NaN velocity refuses too.
    if (!(velocity.x < maxStartVelocity))
        return false;
    // NOTE: a ratio, so a zero vertical movement passes any horizontal one and no movement at all
    // (0 / 0) fails.
    return std::sqrt(translation.x * translation.x) / std::sqrt(translation.y * translation.y) > 1.0;
}

// The stack ----------------------------------------------------------------------------------------

void KDUINavigationController::pushViewController(std::shared_ptr<ui::ViewController> const& controller, bool animated)
{
    auto const& stack = viewControllers();
    // Only a non-null controller not already on the stack counts, so pushing one that is already
    // there takes no screenshot.
    bool const joins = controller && std::find(stack.begin(), stack.end(), controller) == stack.end();
    // The root shows nothing below it: the first screenshot is of the root, taken when the
    // second screen comes.
    if (joins && !isPad() && !stack.empty())
        m_screenShotsList.push_back(capture());
    // The capture above comes before the base push so that it pictures the outgoing screen.
    ui::NavigationController::pushViewController(controller, animated);
}

std::shared_ptr<ui::ViewController> KDUINavigationController::popViewController(bool animated)
{
    // Nothing leaves the root: no screenshot goes and no callback runs.
    if (isPad() || viewControllers().size() < 2)
        return ui::NavigationController::popViewController(animated);

    // Keeps the controller alive while the back callback runs, even if the callback drops other
    // references to it.
    auto protector = base::sharedFrom(this);
    // One screenshot per level above the root. With the stack A, B, C and screenshots of A and B,
    // popping C drops B's, so a drag on B reveals A's.
    if (!m_screenShotsList.empty())
        m_screenShotsList.pop_back();
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    // The next drag rebuilds the background lazily in beginDrag.
    m_backgroundView.reset();

    // A screen that went back through goBack has cleared its callback already: it runs once.
    if (auto screen = std::dynamic_pointer_cast<KDBaseViewCTL>(topViewController()); screen && !screen->isModelViewCTL()) {
        base::Value const params = screen->goBackParams();
        if (auto block = screen->goBackBlock()) {
            screen->preBackBlock();
            // modal is passed as false because this is a navigation pop; preBackBlock runs before
            // the callback.
            block(/*modal=*/false, params);
        }
    }
    return ui::NavigationController::popViewController(animated);
}

std::shared_ptr<ui::Image> KDUINavigationController::capture()
{
    auto own = view();
    // The context is sized to the bounds at the screen scale: a 320×480 view on a scale-2 screen
    // gives a 640×960-pixel image. end() comes after the image is taken.
    ui::ImageContext::begin(own->bounds().size, own->isOpaque(), ui::Screen::main().scale());
    own->layer()->renderInContext(ui::ImageContext::current()->recording());
    auto image = ui::ImageContext::imageFromCurrent();
    ui::ImageContext::end();
    // The image is PNG-encoded only to log its size in bytes, KB and MB.
    auto const length = image ? static_cast<long long>(image->pngData().size()) : 0LL;
    base::logLine(base::format("\n>>>>>------->>>>>>rm size len= %d mk=%d m2%d\n", length, length / 1024, length / 1024 / 1024));
    return image;
}

// The drag --------------------------------------------------------------------------------------

void KDUINavigationController::moveViewWithX(double x)
{
    // Clamped to 0–320: a leftward drag keeps the view at 0, and a drag past 320 stops there.
    x = std::clamp(x, 0.0, slideDistance);
    auto own = view();
    auto frame = own->frame();
    frame.origin.x = x;
    own->setFrame(frame);
    if (m_blackMask)
        m_blackMask->setAlpha(maskAlpha - x / 800);
    if (!m_lastScreenShotView)
        return;
    double const screenWidth = ui::Screen::main().bounds().width();
    // The screenshot moves toward 0 in proportion to the drag over the screen width. With a start
    // of −200 and a width of 320, x = 160 gives −200 + 160·200/320 = −100, and x = 320 gives 0.
    double const shotX = m_startBackViewX + x * std::abs(static_cast<int>(m_startBackViewX)) / screenWidth;
    double const shotHeight = m_lastScreenShotView->frame().height();
    auto superview = m_lastScreenShotView->superview();
    double const superHeight = superview ? superview->frame().height() : 0;
    // Bottom-aligned in its superview and as wide as the screen.
    m_lastScreenShotView->setFrame({ shotX, superHeight - shotHeight, screenWidth, shotHeight });
}

void KDUINavigationController::beginDrag(ui::Point touch)
{
    m_isMoving = true;
    m_startTouch = touch;
    auto own = view();
    if (!m_backgroundView) {
        // Built once, the size of the controller's view. If that view has no superview, the
        // background is made but placed nowhere.
        ui::Rect const frame { 0, 0, own->frame().width(), own->frame().height() };
        m_backgroundView = ui::View::create(frame);
        if (auto superview = own->superview())
            superview->insertSubviewBelow(m_backgroundView, own);
        m_blackMask = ui::View::create(frame);
        m_blackMask->setBackgroundColor(ui::Color::black());
        m_backgroundView->addSubview(m_blackMask);
    }
    m_backgroundView->setHidden(false);
    if (m_lastScreenShotView)
        m_lastScreenShotView->removeFromSuperview();
    // Each drag makes a fresh image view from the newest screenshot, or with no image when the
    // list is empty.
    m_lastScreenShotView = ui::ImageView::create(m_screenShotsList.empty() ? nullptr : m_screenShotsList.back());
    m_startBackViewX = screenshotStartX;
    auto frame = m_lastScreenShotView->frame();
    m_lastScreenShotView->setFrame({ m_startBackViewX, frame.y(), frame.width(), frame.height() });
    // Goes below the mask so the mask darkens it.
    m_backgroundView->insertSubviewBelow(m_lastScreenShotView, m_blackMask);
}

void KDUINavigationController::slideBack()
{
    ui::View::animate(
        slideDuration, [this] { moveViewWithX(0); }, base::bindWeak(this, [](auto const& self, bool) {
        self->m_isMoving = false;
        if (self->m_backgroundView)
            self->m_backgroundView->setHidden(true); }));
}

void KDUINavigationController::endDrag(double dx)
{
    // A release at 50 points or less slides back; at 51 it pops.
    if (dx <= dragThreshold)
        return slideBack();
    ui::View::animate(
        slideDuration, [this] { moveViewWithX(slideDistance); }, base::bindWeak(this, [](auto const& self, bool) {
        // This class's pop, so the leaving screen's back callback runs; the slide was the animation.
        self->popViewController(/*animated=*/false);
        // The slide left the view at x = 320; it returns to 0 for the screen now on top.
        auto frame = self->view()->frame();
        frame.origin.x = 0;
        self->view()->setFrame(frame);
        self->m_isMoving = false; }));
}

void KDUINavigationController::paningGestureReceive(ui::PanGesture& pan)
{
    if (isPad())
        return;
    auto keyWindow = ui::Application::shared().keyWindow();
    // Measured in the key window, so the touch does not shift as the controller's own view moves
    // under the finger.
    auto const touch = pan.locationInView(keyWindow.get());
    bool const finished = pan.state() == ui::GestureState::Ended || pan.state() == ui::GestureState::Cancelled;
    if (viewControllers().size() < 2 || !m_canDragBack) {
        // The end of a drag that began always settles the view, also when the stack dropped to
        // its root (or dragging back was turned off) while the finger was down: nothing to pop,
        // so it slides back.
        if (finished && m_isMoving)
            slideBack();
        return;
    }
    // Began sets up the drag and then falls through to a move of 0. Changed and other states only
    // move. Ended and Cancelled finish the drag.
    switch (pan.state()) {
    case ui::GestureState::Began:
        beginDrag(touch);
        break;
    case ui::GestureState::Ended:
        return endDrag(touch.x - m_startTouch.x);
    case ui::GestureState::Cancelled:
        return slideBack();
    default:
        break;
    }
    // The check skips moves of a drag whose Began was ignored, such as one that began at the root.
    if (m_isMoving)
        moveViewWithX(touch.x - m_startTouch.x);
}

} // namespace kd
