#pragma once

#include "platform/base/RunLoop.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AnimationDelegate;
class Layer;
class View;

enum class AnimationCurve { EaseInOut,
    EaseIn,
    EaseOut,
    Linear };
enum class ViewTransition { None,
    FlipFromLeft,
    FlipFromRight,
    CurlUp,
    CurlDown,
    CrossDissolve,
    FlipFromTop,
    FlipFromBottom };

struct AnimationOptions {
    AnimationCurve curve = AnimationCurve::EaseInOut;
    bool allowUserInteraction = false;
    bool beginFromCurrentState = false;
    bool layoutSubviews = false;
    // A repeating animation never completes by itself.
    bool repeat = false;
    bool autoreverse = false;
    ViewTransition transition = ViewTransition::None;
};

// What a test reads back about one view animation.
struct AnimationRecord {
    int id = 0;
    std::string context;
    double duration = 0;
    double delay = 0;
    double repeatCount = 0;
    AnimationOptions options;
    bool hasDelegate = false;
    std::weak_ptr<View> transitionView;
    // The views touched and the layer properties changed ("position", "bounds", "opacity", ...).
    std::vector<std::pair<std::weak_ptr<View>, std::string>> changes;
    double startTime = 0;
    // Set once the completion or did-stop has run.
    std::optional<bool> finished;
};

// Runs view animations on the clock: changes apply at once, will-start runs at commit, and the
// completion (or the delegate's did-stop) runs on the main run loop after delay + duration, never
// synchronously. A later animation of the same property of the same view interrupts the earlier
// one, whose completion then runs with finished = false. Main thread only.
class ViewAnimator {
public:
    using Completion = std::function<void(bool finished)>;

    static ViewAnimator& shared();
    void resetForTesting();

    // The begin/commit form; nested blocks are allowed, changes belong to the innermost.
    static void beginAnimations(std::string context);
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    static void setAnimationCurve(AnimationCurve curve);
    static void setAnimationRepeatCount(double count);
    static void setAnimationBeginsFromCurrentState(bool on);
    static void setAnimationDelegate(std::weak_ptr<AnimationDelegate> delegate);
    static void setAnimationTransition(ViewTransition transition, std::shared_ptr<View> const& view);
    static void commitAnimations();

    // The block form behind View::animate and View::transition.
    void run(double duration, double delay, AnimationOptions const& options, std::shared_ptr<View> const& transitionView,
        std::function<void()> const& changes, Completion completion);

    // Called by view setters: `key` of `view` changed.
    void noteChange(View& view, char const* key);
    bool isCollecting() const { return !m_open.empty(); }
    // Interrupts the animations of the view backed by `layer`.
    void interruptLayer(Layer const& layer);

    std::vector<AnimationRecord> const& records() const { return m_records; }
    std::size_t runningCount() const { return m_running.size(); }
    // Completes the animations running now with finished = true, in due order.
    void finishAll();

private:
    struct Open {
        AnimationRecord record;
        std::weak_ptr<AnimationDelegate> delegate;
        Completion completion;
    };
    struct Running {
        std::weak_ptr<AnimationDelegate> delegate;
        bool hasDelegate = false;
        std::string context;
        Completion completion;
        std::vector<std::pair<std::weak_ptr<View>, std::string>> changes;
        base::RunLoop::Token token = 0;
        double due = 0;
        bool stopping = false;
    };
    void commit(Open open);
    void stop(int id, bool finished);
    void interrupt(int id);
    AnimationRecord* record(int id);

    std::vector<Open> m_open;
    std::vector<AnimationRecord> m_records;
    std::map<int, Running> m_running;
    int m_nextId = 1;
};

} // namespace ui
