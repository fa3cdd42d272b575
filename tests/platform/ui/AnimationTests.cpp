/*
 * Tests View animations and ViewAnimator against the fixture's controllable clock. A change made
 * inside an animation block applies at once. The completion runs only when the clock passes delay
 * plus duration, reporting true, or reports false when a later animation of the same property, the
 * layer's removeAllAnimations, or an interruption before finishAll cuts it short. Stepper drives
 * the begin/commit API with a weakly held delegate that starts the next step from its didStop.
 * ViewAnimator::records() keeps one entry per animation, listing its timing, options and the
 * properties it changed.
 */
#include "platform/base/Clock.h"
#include "platform/ui/AnimationDelegate.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace ui;

class AnimationTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<View> view = View::create({ 0, 0, 100, 100 });
    std::vector<std::optional<bool>> ends;

    // Grows ends so that index is valid. The returned completion stores the finished flag in that
    // slot, so a slot that is still nullopt means the completion has not run yet. A second call
    // fails the test, which lets later clock advances check that a completion runs only once.
    View::Completion record(std::size_t index)
    {
        if (ends.size() <= index)
            ends.resize(index + 1);
        return [this, index](bool finished) {
            EXPECT_FALSE(ends[index].has_value()) << "completion ran twice";
            ends[index] = finished;
        };
    }
};

TEST_F(AnimationTest, ChangesApplyAtOnceAndTheCompletionWaitsForDelayPlusDuration)
{
    struct Case {
        double duration;
        double delay;
    } const cases[] = { { 0, 0 }, { 0.3, 0 }, { 0.25, 0.2 }, { 0, 0.5 } };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " after " << c.delay);
        ends.clear();
        view->setAlpha(1);
        View::animate(
            c.duration, c.delay, { .curve = AnimationCurve::EaseOut }, [&] { view->setAlpha(0); }, record(0));
        EXPECT_EQ(view->alpha(), 0);
        // Even with zero time, the completion does not run inside animate itself.
        EXPECT_FALSE(ends[0].has_value());
        double total = c.duration + c.delay;
        if (total > 0) {
            clock().advance(total - 0.001);
            EXPECT_FALSE(ends[0].has_value());
        }
        // When total is 0, advancing by 0 is still needed: the completion runs on the next clock
        // step, not synchronously.
        clock().advance(total > 0 ? 0.001 : 0);
        EXPECT_EQ(ends[0], true);
    }
}

TEST_F(AnimationTest, ALaterAnimationOfTheSamePropertyInterruptsTheEarlierOne)
{
    auto other = View::create();
    View::animate(
        1.0, [&] {
            view->setAlpha(0);
            view->setCenter({ 5, 5 });
        },
        record(0));
    View::animate(
        1.0, [&] { view->setFrame({ 0, 0, 10, 10 }); }, record(1));
    View::animate(
        1.0, [&] { other->setCenter({ 1, 1 }); }, record(2));
    clock().advance(0.5);
    // Setting the frame ends the earlier animation of center. That completion is delivered on the
    // clock step and reports false, while animation 1 keeps running.
    EXPECT_EQ(ends[0], false) << "the frame took the position over";
    EXPECT_FALSE(ends[1].has_value());

    View::animate(
        1.0, [&] { view->setAlpha(1); }, record(3));
    // This second alpha animation interrupts nothing still running, because animation 0 has
    // already ended. It finishes at 1.5 s, 0.5 s after the frame and centre animations finish at
    // 1.0 s.
    EXPECT_FALSE(ends[3].has_value());
    clock().advance(0.5);
    EXPECT_EQ(ends[1], true) << "alpha is not the frame";
    EXPECT_EQ(ends[2], true) << "another view's centre is not this view's";
    clock().advance(0.5);
    EXPECT_EQ(ends[3], true);
}

TEST_F(AnimationTest, RemovingTheLayersAnimationsInterruptsTheViewsAnimations)
{
    View::animate(
        0.3, [&] { view->setTransform(Transform::scale(0.3, 0.3)); }, record(0));
    view->layer()->removeAllAnimations();
    // Removing the layer's animations does not call the completion at once. It reports false on
    // the next clock step, even a zero-length one.
    EXPECT_FALSE(ends[0].has_value());
    clock().advance(0);
    EXPECT_EQ(ends[0], false);
    // Advances past the original duration so that a second call to the completion would fail
    // inside record.
    clock().advance(1);
}

// Each step is one "wobble" animation of 0.05 s. didStop logs the stop, notes the clock time and
// starts another step until limit stops have happened.
class Stepper : public AnimationDelegate
    , public std::enable_shared_from_this<Stepper> {
public:
    std::shared_ptr<View> view;
    int limit = 4;
    std::vector<std::string> log;
    std::vector<double> stopTimes;

    void step()
    {
        ViewAnimator::beginAnimations("wobble");
        ViewAnimator::setAnimationDuration(0.05);
        ViewAnimator::setAnimationCurve(AnimationCurve::EaseInOut);
        ViewAnimator::setAnimationDelegate(weak_from_this());
        // The sign alternates with the number of stops so far: the first step rotates by -0.1, the
        // next by 0.1, and so on.
        view->setTransform(Transform::rotation(stopTimes.size() % 2 ? 0.1 : -0.1));
        ViewAnimator::commitAnimations();
    }
    void animationWillStart(std::string const& context) override { log.push_back("start " + context); }
    void animationDidStop(std::string const& context, bool finished) override
    {
        log.push_back("stop " + context + (finished ? " finished" : " cut"));
        stopTimes.push_back(base::Clock::nowSeconds());
        // With limit 4, stops 1 to 3 start a new step and stop 4 does not, so exactly four
        // animations run.
        if (static_cast<int>(stopTimes.size()) < limit)
            step();
    }
};

TEST_F(AnimationTest, ADidStopThatReArmsRunsExactlyTheStepsItAsksFor)
{
    auto stepper = std::make_shared<Stepper>();
    stepper->view = view;
    double start = base::Clock::nowSeconds();
    stepper->step();
    // animationWillStart is called during commitAnimations, before any time passes.
    EXPECT_EQ(stepper->log, (std::vector<std::string> { "start wobble" }));

    std::vector<std::size_t> counts;
    // Each 0.05 s advance ends one step, and the step started from didStop begins at that stop
    // time. The stops land at 0.05, 0.10, 0.15 and 0.20 s, and the count then stays at 4.
    for (int i = 0; i < 6; ++i) {
        clock().advance(0.05);
        counts.push_back(stepper->stopTimes.size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t> { 1, 2, 3, 4, 4, 4 }));
    for (std::size_t i = 0; i < stepper->stopTimes.size(); ++i)
        EXPECT_NEAR(stepper->stopTimes[i] - start, 0.05 * (i + 1), 1e-6);
    EXPECT_EQ(stepper->log.back(), "stop wobble finished");

    auto const& records = ViewAnimator::shared().records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].context, "wobble");
    EXPECT_EQ(records[0].duration, 0.05);
    EXPECT_TRUE(records[0].hasDelegate);
    EXPECT_EQ(records[0].changes.size(), 1u);
    // changes holds one pair per property set in the block. The second element of each pair names
    // the property.
    EXPECT_EQ(records[0].changes[0].second, "transform");
    EXPECT_EQ(records[3].finished, true);
}

TEST_F(AnimationTest, TheWholeChainAlsoRunsWithinOneLongAdvance)
{
    auto stepper = std::make_shared<Stepper>();
    stepper->view = view;
    stepper->limit = 7;
    stepper->step();
    // One long advance also runs steps that are started from callbacks during that same advance,
    // so all seven stops happen within it.
    clock().advance(10);
    EXPECT_EQ(stepper->stopTimes.size(), 7u);
}

TEST_F(AnimationTest, ADelegateThatIsGoneIsNotCalledAndTheAnimationStillEnds)
{
    auto stepper = std::make_shared<Stepper>();
    stepper->view = view;
    // The animator holds the delegate weakly. Dropping the only shared_ptr expires it, yet the
    // animation still ends, reports finished, and leaves nothing running.
    stepper->step();
    std::weak_ptr<Stepper> weak = stepper;
    stepper.reset();
    EXPECT_TRUE(weak.expired());
    clock().advance(1);
    EXPECT_EQ(ViewAnimator::shared().runningCount(), 0u);
    EXPECT_EQ(ViewAnimator::shared().records()[0].finished, true);
}

TEST_F(AnimationTest, RecordsTellWhatEachAnimationWas)
{
    // transition records its transition option and a weak reference to the view. animate records
    // delay, curve, the interaction flag, and the changed properties in the order the setters ran.
    View::transition(view, 0.4, { .transition = ViewTransition::FlipFromLeft }, [&] { view->setHidden(true); });
    View::animate(0.2, 0.1, { .curve = AnimationCurve::Linear, .allowUserInteraction = true }, [&] {
        view->setBackgroundColor(Color::redColor());
        view->setBounds({ 0, 0, 5, 5 });
    });
    auto const& records = ViewAnimator::shared().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].options.transition, ViewTransition::FlipFromLeft);
    EXPECT_EQ(records[0].transitionView.lock(), view);
    EXPECT_EQ(records[0].duration, 0.4);
    EXPECT_EQ(records[1].options.curve, AnimationCurve::Linear);
    EXPECT_TRUE(records[1].options.allowUserInteraction);
    EXPECT_EQ(records[1].delay, 0.1);
    ASSERT_EQ(records[1].changes.size(), 2u);
    EXPECT_EQ(records[1].changes[0].second, "backgroundColor");
    EXPECT_EQ(records[1].changes[1].second, "bounds");
}

TEST_F(AnimationTest, FinishAllCompletesWhatIsRunningOnce)
{
    View::animate(
        5, [&] { view->setAlpha(0); }, record(0));
    View::animate(
        1, [&] { view->setCenter({ 1, 1 }); }, record(1));
    View::animate(
        1, [&] { view->setAlpha(0.5); }, record(2));
    // Animation 0 was already cut off when animation 2 set alpha again, so it reports false.
    // finishAll completes 1 and 2 with true right away, and the later advance must not call any
    // completion a second time.
    ViewAnimator::shared().finishAll();
    EXPECT_EQ(ends[0], false) << "interrupted before the finish";
    EXPECT_EQ(ends[1], true);
    EXPECT_EQ(ends[2], true);
    clock().advance(10);
    EXPECT_EQ(ViewAnimator::shared().runningCount(), 0u);
}

} // namespace
