/*
 * Tests touch, gesture, first-responder and shake delivery on a 320 by 568 key window that SetUp
 * makes for each test. Listener views append their name and each event to the fixture's shared
 * log, and they stop an event only when their handles flag is set, so each expected log spells out
 * the exact path an event took up the responder chain. Gestures are driven either through Input's
 * touch helpers, which go through hit-testing, or by calling fire on a recogniser directly, which
 * skips hit-testing but still asks the delegate and the view. The last test puts system alerts up,
 * and they take every touch and shake while they are shown.
 */
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/SwipeGesture.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace ui;

// Logs what reaches it; handles touches and motions only when asked to, passing them on otherwise.
class InputListener : public View {
public:
    // Prefix for every log line, so one shared log can tell the views apart.
    std::string name;
    // Points at the fixture's log, which note writes through, so it must be set before any event
    // arrives.
    std::vector<std::string>* log = nullptr;
    // When true, the event is logged and stops here; when false, the base View handler runs and
    // passes it on up the chain.
    bool handles = false;
    // Answers becomeFirstResponder; resigning is allowed by default, so a test only has to opt out
    // of it.
    bool canBecome = false;
    bool canResign = true;

    void touchesBegan(Touches const& t, Event const& e) override
    {
        note("began", [&] { View::touchesBegan(t, e); });
    }
    void touchesEnded(Touches const& t, Event const& e) override
    {
        // The location is in this view's own coordinates, so nested listeners log different points
        // for one touch: a tap at 20,30 in the window shows as 10,20 in a view whose frame starts
        // at 10,10.
        note("ended " + describePoint(t.front()->locationInView(this)), [&] { View::touchesEnded(t, e); });
    }
    void touchesCancelled(Touches const& t, Event const& e) override
    {
        note("cancelled", [&] { View::touchesCancelled(t, e); });
    }
    void motionBegan(EventSubtype m, Event const& e) override
    {
        note("shake began", [&] { View::motionBegan(m, e); });
    }
    void motionEnded(EventSubtype m, Event const& e) override
    {
        note("shake ended", [&] { View::motionEnded(m, e); });
    }
    bool canBecomeFirstResponder() const override { return canBecome; }
    bool canResignFirstResponder() const override { return canResign; }

private:
    // Logs first and only then decides whether to pass the event on, so a handling view still
    // shows in the log while the chain stops with it.
    template<typename F>
    void note(std::string what, F passOn)
    {
        log->push_back(name + " " + what);
        if (!handles)
            passOn();
    }
};

// Plays a view controller in the responder chain: it follows its view and hands over to that
// view's superview, so a shake ended at a view goes to the view, then the controller, then the
// superview.
class ControllerStandIn : public Responder {
public:
    std::vector<std::string>* log = nullptr;
    // Held weakly; once the view is gone, nextResponder returns null and the chain ends at the
    // controller.
    std::weak_ptr<View> view;
    std::shared_ptr<Responder> nextResponder() const override
    {
        auto v = view.lock();
        return v ? v->superview() : nullptr;
    }
    void motionEnded(EventSubtype m, Event const& e) override
    {
        log->push_back("controller shake ended");
        // Passes the shake on after logging it, so the superview still hears it.
        Responder::motionEnded(m, e);
    }
};

// Stands at the end of the chain as the application delegate; its motionEnded logs without calling
// the base, so the chain stops here.
class ShakeDelegate : public Responder
    , public ApplicationDelegate {
public:
    std::vector<std::string>* log = nullptr;
    void motionEnded(EventSubtype, Event const&) override { log->push_back("delegate shake ended"); }
};

class InputTest : public testing_support::MirelleTest {
protected:
    // Shared by every listener that listener() makes; tests clear it between steps.
    std::vector<std::string> log;
    std::shared_ptr<Window> window;

    void SetUp() override
    {
        MirelleTest::SetUp();
        // The 320-point width is why a tap at x 400 hits nothing.
        window = Window::create({ 0, 0, 320, 568 });
        window->makeKeyAndVisible();
    }
    // Makes an InputListener wired to this fixture's log and adds it to parent, so frame is in
    // parent's coordinates.
    std::shared_ptr<InputListener> listener(std::string name, std::shared_ptr<View> const& parent, Rect frame)
    {
        auto view = View::make<InputListener>(frame);
        view->name = std::move(name);
        view->log = &log;
        parent->addSubview(view);
        return view;
    }
};

TEST_F(InputTest, TouchesGoToTheHitViewThenUpTheChainUntilHandled)
{
    auto outer = listener("outer", window, { 0, 0, 200, 200 });
    auto inner = listener("inner", outer, { 10, 10, 50, 50 });
    auto label = Label::create({ 0, 0, 50, 50 });
    inner->addSubview(label);
    // Only outer stops events: inner logs and passes them on, outer logs and keeps them, and the
    // window never sees them.
    outer->handles = true;

    EXPECT_EQ(Input::tapAt(window, { 20, 30 }), inner) << "labels let touches through";
    EXPECT_EQ(log, (std::vector<std::string> { "inner began", "outer began", "inner ended 10,20", "outer ended 20,30" }));

    log.clear();
    // 100,100 lies inside outer but outside inner, which spans 10 to 60, so only outer logs, and
    // the cancel reaches it as touchesCancelled, not ended.
    auto touch = Input::beginTouch(window, { 100, 100 });
    Input::cancelTouch(touch);
    EXPECT_EQ(log, (std::vector<std::string> { "outer began", "outer cancelled" }));
    EXPECT_EQ(Input::tapAt(window, { 400, 10 }), nullptr);
}

TEST_F(InputTest, TapRecognisersTakeTapsAndCancelTheViewsTouch)
{
    auto view = listener("view", window, { 0, 0, 100, 100 });
    auto tap = TapGesture::create();
    std::vector<Point> taps;
    tap->actions().add(nullptr, [&](GestureRecognizer& g) { taps.push_back(g.locationInView(view.get())); });
    view->addGestureRecognizer(tap);

    // Input::tap taps the centre of the view, which is 50,50 for a 100-point square; the
    // recogniser takes the tap and turns the view's own touch into a cancel.
    EXPECT_TRUE(Input::tap(view));
    EXPECT_EQ(taps, (std::vector<Point> { { 50, 50 } }));
    EXPECT_EQ(log, (std::vector<std::string> { "view began", "view cancelled" }));

    // With the recogniser off, the tap reaches the view as a plain touch that ends, and no action
    // fires.
    tap->setCancelsTouchesInView(false);
    tap->setEnabled(false);
    Input::tapAt(window, { 5, 5 });
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_EQ(log.back(), "view ended 5,5");
}

// Answers a recogniser's two questions from its flags and records which questions were asked, in
// order.
class Gatekeeper : public GestureRecognizerDelegate {
public:
    bool receive = true;
    bool begin = true;
    std::vector<std::string> asked;
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, Touch&) override
    {
        asked.push_back("receive");
        return receive;
    }
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override
    {
        asked.push_back("begin");
        return begin;
    }
};

// Its flag decides whether gestures attached to it may begin.
class PickyView : public View {
public:
    bool allow = true;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return allow; }
};

TEST_F(InputTest, RecognisersAskTheirDelegateAndTheirViewBeforeStarting)
{
    // A refused touch ends the asking before begin is ever asked, while a view that refuses does
    // so only after both delegate answers.
    struct Case {
        char const* name;
        bool receive, begin, viewAllows;
        bool recognised;
        std::vector<std::string> asked;
    } const cases[] = {
        { "all agree", true, true, true, true, { "receive", "begin" } },
        { "touch refused", false, true, true, false, { "receive" } },
        { "begin refused", true, false, true, false, { "receive", "begin" } },
        { "view refuses", true, true, false, false, { "receive", "begin" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = View::make<PickyView>({ 0, 0, 100, 100 });
        view->allow = c.viewAllows;
        window->addSubview(view);
        auto gatekeeper = std::make_shared<Gatekeeper>();
        gatekeeper->receive = c.receive;
        gatekeeper->begin = c.begin;
        auto tap = TapGesture::create();
        tap->setDelegate(gatekeeper);
        int fired = 0;
        tap->actions().add(nullptr, [&](GestureRecognizer&) { ++fired; });
        view->addGestureRecognizer(tap);
        // fire drives the recogniser straight to Ended at 1,1 with no touch and returns whether it
        // was recognised; the action runs once in that case, or not at all.
        EXPECT_EQ(tap->fire(GestureState::Ended, Point { 1, 1 }), c.recognised);
        EXPECT_EQ(fired, c.recognised ? 1 : 0);
        EXPECT_EQ(gatekeeper->asked, c.asked);
        // Removed again, so the next case starts with a window holding only its own view.
        view->removeFromSuperview();
    }
}

TEST_F(InputTest, AButtonKeepsItsTapFromRecognisersAboveIt)
{
    auto panel = View::create({ 0, 0, 200, 200 });
    window->addSubview(panel);
    auto button = Button::create(ButtonType::Custom, { 10, 10, 80, 40 });
    panel->addSubview(button);
    int panelTaps = 0, buttonTaps = 0;
    auto tap = TapGesture::create();
    tap->actions().add(nullptr, [&](GestureRecognizer&) { ++panelTaps; });
    panel->addGestureRecognizer(tap);
    button->addTarget(
        nullptr, [&](Control&) { ++buttonTaps; }, ControlEvent::TouchUpInside);

    // The button keeps its own tap, so the panel's recogniser doesn't fire; the panel's one tap
    // comes from 150,150, outside the button's frame of 10 to 90 by 10 to 50.
    EXPECT_TRUE(Input::tap(button));
    Input::tapAt(window, { 150, 150 });
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(panelTaps, 1);
}

TEST_F(InputTest, PanStepsCarryTranslationAndVelocityAndNeedABeginning)
{
    auto view = View::create({ 0, 0, 320, 100 });
    window->addSubview(view);
    auto half = View::create({ 0, 0, 100, 100 });
    // At half scale, a distance in the window is twice as long in this view's own coordinates.
    half->setTransform(Transform::scale(0.5, 0.5));
    window->addSubview(half);
    auto pan = PanGesture::create();
    std::vector<std::string> steps;
    pan->actions().add(nullptr, [&](GestureRecognizer& g) {
        auto& p = static_cast<PanGesture&>(g);
        // Records each action as the state's number and the translation, so Began, Changed and
        // Ended show as 1, 2 and 3.
        steps.push_back(std::to_string(static_cast<int>(p.state())) + " " + describePoint(p.translationInView(view.get())));
    });
    view->addGestureRecognizer(pan);

    EXPECT_FALSE(pan->fire(GestureState::Changed, { 5, 0 })) << "never began";
    // Began takes a translation, a velocity and a location; the Changed step below gives no
    // location, so this one still stands afterwards.
    EXPECT_TRUE(pan->fire(GestureState::Began, { 0, 0 }, {}, Point { 150, 50 }));
    EXPECT_TRUE(pan->fire(GestureState::Changed, { 40, 2 }, { 300, 0 }));
    // 40,2 in the window is 80,4 in the half-scaled view.
    EXPECT_EQ(pan->translationInView(half.get()), (Point { 80, 4 }));
    EXPECT_EQ(pan->velocityInView(nullptr), (Point { 300, 0 }));
    EXPECT_EQ(pan->locationInView(nullptr), (Point { 150, 50 }));
    // Resetting the translation changes what translationInView reports but fires no action, so the
    // steps stay at three.
    pan->setTranslation({ 0, 0 }, view.get());
    EXPECT_EQ(pan->translationInView(view.get()), (Point { 0, 0 }));
    EXPECT_TRUE(pan->fire(GestureState::Ended, { 60, 0 }));
    // After Ended the gesture has to begin again, so a Changed is refused and adds no step.
    EXPECT_FALSE(pan->fire(GestureState::Changed, { 70, 0 }));
    EXPECT_EQ(steps, (std::vector<std::string> { "1 0,0", "2 40,2", "3 60,0" }));

    auto swipe = SwipeGesture::create(SwipeDirection::Left);
    int swipes = 0;
    swipe->actions().add(nullptr, [&](GestureRecognizer&) { ++swipes; });
    view->addGestureRecognizer(swipe);
    // A swipe fires on Ended alone, with no Began before it, unlike the pan.
    EXPECT_TRUE(swipe->fire(GestureState::Ended));
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(swipe->direction(), SwipeDirection::Left);
}

// Answers a pan's should-begin with a rule on its movement so far.
class PanRule : public GestureRecognizerDelegate {
public:
    explicit PanRule(std::function<bool(Point translation)> rule)
        : m_rule(std::move(rule))
    {
    }
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override
    {
        // Asks with the translation in window coordinates, that is, the finger's movement at the
        // moment the pan is asked to begin.
        return m_rule(static_cast<PanGesture&>(recognizer).translationInView(nullptr));
    }

private:
    std::function<bool(Point)> m_rule;
};

// A finger's drag reaches the pans only once it has moved, and they are asked with that movement:
// a rule that needs a movement (a mostly sideways one) sees a real one, at the finger's pace.
TEST_F(InputTest, APanBeginsOnceTheFingerHasMovedAndFollowsItAtItsPace)
{
    auto outer = listener("outer", window, { 0, 0, 320, 400 });
    auto inner = listener("inner", outer, { 0, 0, 320, 200 });
    std::vector<std::string> steps;
    auto panOn = [&](std::shared_ptr<View> const& view, std::string name, std::shared_ptr<PanRule> const& rule) {
        auto pan = PanGesture::create();
        pan->setDelegate(rule);
        pan->actions().add(nullptr, [&steps, name](GestureRecognizer& g) {
            auto& p = static_cast<PanGesture&>(g);
            steps.push_back(name + " " + std::to_string(static_cast<int>(p.state())) + " " + describePoint(p.translationInView(nullptr)) + " "
                + describePoint(p.velocityInView(nullptr)) + " at " + describePoint(p.locationInView(nullptr)));
        });
        view->addGestureRecognizer(pan);
    };
    // Outer wants a mostly sideways movement and inner a mostly vertical one, so the drag's
    // direction picks which of the nested pans begins.
    auto sideways = std::make_shared<PanRule>([](Point t) { return std::abs(t.x) > std::abs(t.y); });
    auto upAndDown = std::make_shared<PanRule>([](Point t) { return std::abs(t.y) > std::abs(t.x); });
    panOn(outer, "outer", sideways);
    panOn(inner, "inner", upAndDown);

    // 100 points at 300 a second, reported 60 times a second: 5 points a report; the pans are
    // asked at the first report past 10 points, the inner one first.
    auto const across = Input::drag(window, Input::touchDown(window, { 50, 50 }), { 50, 50 }, { 150, 50 });
    // The finger lands on inner, but inner's vertical rule refuses the sideways movement, so
    // outer's pan takes the drag.
    EXPECT_EQ(across.hit, inner);
    EXPECT_TRUE(across.taken);
    // There are 18 steps: Began at 15 points, Changed every 5 points from 20 to 95, which makes
    // 16, and Ended at 100.
    ASSERT_EQ(steps.size(), 18u);
    EXPECT_EQ(steps.front(), "outer 1 15,0 300,0 at 65,50");
    EXPECT_EQ(steps[1], "outer 2 20,0 300,0 at 70,50");
    EXPECT_EQ(steps.back(), "outer 3 100,0 300,0 at 150,50");
    EXPECT_TRUE(log.empty()) << "the pan keeps the touch from the views";

    steps.clear();
    // 60 points at 600 a second takes 0.1 s, or 6 reports of 10 points each; the first report past
    // 10 comes at 20, and inner, asked first, accepts the vertical movement at 50,70.
    auto const down = Input::drag(window, Input::touchDown(window, { 50, 50 }), { 50, 50 }, { 50, 110 }, 600);
    ASSERT_TRUE(down.pan);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "inner 1 0,20 0,600 at 50,70");
    EXPECT_EQ(Input::panForDrag(window, inner, { 50, 50 }, { 50, 110 }), down.pan) << "a look asks as the drag does";

    // A finger that never moves past the slop begins no pan: the views get its touch.
    steps.clear();
    // 8 points never gets past 10, so neither pan is asked; both listeners log the touch ending at
    // 58,50, because inner and outer both start at the window's origin.
    auto const nudge = Input::drag(window, Input::touchDown(window, { 50, 50 }), { 50, 50 }, { 58, 50 });
    EXPECT_EQ(nudge.pan, nullptr);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(log, (std::vector<std::string> { "inner began", "outer began", "inner ended 58,50", "outer ended 58,50" }));

    // A path no finger could make is reported as a minute's drag, to its end.
    steps.clear();
    Input::drag(window, Input::touchDown(window, { 50, 50 }), { 50, 50 }, { 1e308, 50 });
    // 3600 reports is 60 seconds at 60 a second; the first report is already far past 10 points,
    // so outer's pan begins on it and every report after it yields one step, the last of them an
    // Ended.
    ASSERT_EQ(steps.size(), 3600u);
    EXPECT_TRUE(steps.back().starts_with("outer 3 ")) << steps.back();
}

TEST_F(InputTest, OneFirstResponderPerWindow)
{
    auto a = listener("a", window, { 0, 0, 10, 10 });
    auto b = listener("b", window, { 0, 0, 10, 10 });
    auto other = Window::create({ 0, 0, 320, 568 });
    auto c = listener("c", other, { 0, 0, 10, 10 });
    auto loose = View::make<InputListener>();
    // All four may become first responder, so each refusal below comes from the window rules and
    // not from the view.
    for (auto const& v : { a, b, c, loose })
        v->canBecome = true;

    EXPECT_FALSE(loose->becomeFirstResponder()) << "not in a window";
    EXPECT_TRUE(a->becomeFirstResponder());
    // c is in another window, so becoming first responder there leaves a in place.
    EXPECT_TRUE(c->becomeFirstResponder());
    EXPECT_TRUE(a->isFirstResponder());
    // a, not c: the first responder reported is that of the window SetUp made key.
    EXPECT_EQ(Input::firstResponder(), a);

    a->canResign = false;
    // While a refuses to resign, b can't take over and an unforced endEditing fails; forcing it
    // ends a's status anyway.
    EXPECT_FALSE(b->becomeFirstResponder());
    EXPECT_FALSE(window->endEditing(/*force=*/false));
    EXPECT_TRUE(a->isFirstResponder());
    EXPECT_TRUE(window->endEditing(/*force=*/true));
    EXPECT_FALSE(a->isFirstResponder());

    EXPECT_TRUE(b->becomeFirstResponder());
    // Removing the first responder from its window clears that window's first responder and no
    // other window's.
    b->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_EQ(other->firstResponder(), c);
}

TEST_F(InputTest, ShakesStartAtTheFirstResponderAndClimbThroughControllerWindowAndApplication)
{
    auto delegate = std::make_shared<ShakeDelegate>();
    delegate->log = &log;
    // As the application's delegate, it comes after the window at the end of the chain.
    Application::shared().setDelegate(delegate);
    auto outer = listener("outer", window, { 0, 0, 100, 100 });
    auto inner = listener("inner", outer, { 0, 0, 10, 10 });
    auto controller = std::make_shared<ControllerStandIn>();
    controller->log = &log;
    controller->view = inner;
    inner->setController(controller);

    Input::shake();
    EXPECT_EQ(log, (std::vector<std::string> { "delegate shake ended" })) << "no first responder: the window starts";

    log.clear();
    inner->canBecome = true;
    ASSERT_TRUE(inner->becomeFirstResponder());
    Input::shake();
    // Began climbs only inner and outer, as neither the controller nor the delegate logs a
    // beginning; ended goes inner, controller, outer through the controller's nextResponder, and
    // then the delegate.
    EXPECT_EQ(log, (std::vector<std::string> { "inner shake began", "outer shake began", "inner shake ended", "controller shake ended", "outer shake ended", "delegate shake ended" }));

    log.clear();
    // Outer now stops the ended motion, so the delegate no longer hears it; Input::motion with
    // Ended sends that phase alone.
    outer->handles = true;
    Input::motion(TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string> { "inner shake ended", "controller shake ended", "outer shake ended" }));
}

// A system alert shows in a window of its own that holds the phone's key status while it is up:
// no screen hears a shake and a finger anywhere touches only the alert. The app's window keeps
// its key status and its first responder, which hears shakes again once the last alert has gone,
// without becoming it anew.
TEST_F(InputTest, WhileASystemAlertIsUpShakesReachNoScreenAndTouchesOnlyTheAlert)
{
    auto delegate = std::make_shared<ShakeDelegate>();
    delegate->log = &log;
    Application::shared().setDelegate(delegate);
    auto view = listener("view", window, { 0, 0, 100, 100 });
    view->canBecome = true;
    view->handles = true;
    ASSERT_TRUE(view->becomeFirstResponder());
    auto push = AlertView::create("", "新消息", {}, "确定");
    auto update = AlertView::create("升级提醒", "新版", {}, "取消", { "立即升级" });
    // update, shown last, is the front-most alert.
    push->show();
    update->show();

    // The front-most alert takes the touches; the one behind it, once that one is answered.
    for (auto const& front : { update, push }) {
        Input::shake();
        EXPECT_EQ(Input::tapAt(window, { 50, 50 }), front);
        EXPECT_FALSE(Input::tapAtPoint(window, { 50, 50 }).taken);
        EXPECT_EQ(Input::longPressAt(window, { 50, 50 }), front);
        // No touch can even begin in the app's window while an alert is up.
        EXPECT_FALSE(Input::beginTouch(window, { 50, 50 }));
        auto const hit = Input::hitOnScreen({ 50, 50 });
        // The screen hit lands in no app window but on the alert itself.
        EXPECT_FALSE(hit.window);
        EXPECT_EQ(hit.view, front);
        // Neither the shake nor any of the touches above reached a listener or the delegate.
        EXPECT_EQ(log, std::vector<std::string> {});
        EXPECT_EQ(Application::shared().keyWindow(), window);
        EXPECT_TRUE(view->isFirstResponder());
        // Answering the front alert lets the next round test the one behind it.
        front->tapButton(0);
    }

    Input::shake();
    // With both alerts gone, the view, still first responder, hears the shake; it handles the
    // shake, so the delegate doesn't.
    EXPECT_EQ(log, (std::vector<std::string> { "view shake began", "view shake ended" }));
    log.clear();
    EXPECT_EQ(Input::tapAt(window, { 50, 50 }), view);
    EXPECT_EQ(log, (std::vector<std::string> { "view began", "view ended 50,50" }));
}

} // namespace
