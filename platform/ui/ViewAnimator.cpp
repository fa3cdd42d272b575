/*
 * Keeps a stack of open animation blocks, records each (view, property) change into the innermost
 * one, and on commit turns that block into a running entry whose end is posted on the main run
 * loop. The begin/commit calls and run() both push onto m_open; noteChange adds changes to its
 * top; commit numbers the block, appends an AnimationRecord, and interrupts earlier running
 * entries that share a change. stop() is the single exit: it removes the entry, marks the record,
 * then runs the completion and the delegate's did-stop. Ids only grow, so m_records stays sorted
 * by id.
 */
#include "platform/ui/ViewAnimator.h"

#include "platform/base/Clock.h"
#include "platform/ui/AnimationDelegate.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Motion.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

namespace {

// Two changes match only when the property names are equal and both weak pointers still lock to
// the same live view, so a change of a destroyed view never deduplicates and never interrupts
// anything.
bool sameChange(std::pair<std::weak_ptr<View>, std::string> const& a, std::pair<std::weak_ptr<View>, std::string> const& b)
{
    if (a.second != b.second)
        return false;
    auto va = a.first.lock();
    return va && va == b.first.lock();
}

} // namespace

ViewAnimator& ViewAnimator::shared()
{
    static ViewAnimator animator;
    return animator;
}

void ViewAnimator::resetForTesting()
{
    // Cancelling each posted end means no stop fires after the reset, so completions and did-stop
    // of the dropped animations never run.
    for (auto const& [id, running] : m_running)
        base::RunLoop::main().cancel(running.token);
    m_running.clear();
    m_open.clear();
    m_records.clear();
    m_nextId = 1;
}

void ViewAnimator::beginAnimations(std::string context)
{
    Open open;
    open.record.context = std::move(context);
    // The begin/commit form starts at 0.2 seconds until setAnimationDuration changes it; the block
    // form takes its duration from the caller.
    open.record.duration = 0.2;
    shared().m_open.push_back(std::move(open));
}

void ViewAnimator::setAnimationDuration(double duration)
{
    // Each setter changes only the innermost open block and does nothing when no block is open.
    if (auto& open = shared().m_open; !open.empty())
        open.back().record.duration = duration;
}

void ViewAnimator::setAnimationDelay(double delay)
{
    if (auto& open = shared().m_open; !open.empty())
        open.back().record.delay = delay;
}

void ViewAnimator::setAnimationCurve(AnimationCurve curve)
{
    if (auto& open = shared().m_open; !open.empty())
        open.back().record.options.curve = curve;
}

void ViewAnimator::setAnimationRepeatCount(double count)
{
    if (auto& open = shared().m_open; !open.empty())
        open.back().record.repeatCount = count;
}

void ViewAnimator::setAnimationBeginsFromCurrentState(bool on)
{
    if (auto& open = shared().m_open; !open.empty())
        open.back().record.options.beginFromCurrentState = on;
}

void ViewAnimator::setAnimationDelegate(std::weak_ptr<AnimationDelegate> delegate)
{
    auto& open = shared().m_open;
    if (open.empty())
        return;
    // hasDelegate reflects whether the delegate is alive at this moment; passing an already
    // expired pointer leaves it false, and stop() then skips did-stop.
    open.back().record.hasDelegate = !delegate.expired();
    open.back().delegate = std::move(delegate);
}

void ViewAnimator::setAnimationTransition(ViewTransition transition, std::shared_ptr<View> const& view)
{
    auto& open = shared().m_open;
    if (open.empty())
        return;
    open.back().record.options.transition = transition;
    open.back().record.transitionView = view;
}

// Only the innermost block is committed; a commit with no open block does nothing.
void ViewAnimator::commitAnimations()
{
    auto& animator = shared();
    if (animator.m_open.empty())
        return;
    Open open = std::move(animator.m_open.back());
    animator.m_open.pop_back();
    animator.commit(std::move(open));
}

void ViewAnimator::run(double duration, double delay, AnimationOptions const& options,
    std::shared_ptr<View> const& transitionView, std::function<void()> const& changes, Completion completion)
{
    Open open;
    open.record.duration = duration;
    open.record.delay = delay;
    open.record.options = options;
    open.record.transitionView = transitionView;
    open.completion = std::move(completion);
    // The position is kept instead of a reference because `changes` may push more blocks and
    // reallocate m_open; m_open[index] is still this block afterwards.
    std::size_t index = m_open.size();
    m_open.push_back(std::move(open));
    if (changes)
        changes();
    // Blocks the changes left open are dropped with this one.
    Open mine = std::move(m_open[index]);
    m_open.resize(index);
    commit(std::move(mine));
}

void ViewAnimator::noteChange(View& view, char const* key)
{
    // Outside any block a change is not recorded, so it takes part in no animation and interrupts
    // nothing.
    if (m_open.empty())
        return;
    auto& changes = m_open.back().record.changes;
    std::pair<std::weak_ptr<View>, std::string> change { base::weakFrom(&view), key };
    if (std::none_of(changes.begin(), changes.end(), [&](auto const& c) { return sameChange(c, change); }))
        changes.push_back(std::move(change));
}

void ViewAnimator::commit(Open open)
{
    auto& rec = open.record;
    // The id and start time come from the commit, not from when the block was opened.
    rec.id = m_nextId++;
    rec.startTime = base::Clock::nowSeconds();
    int id = rec.id;

    // Interrupted ids are only gathered here; they are interrupted after the new entry is in
    // m_running and its will-start has run. Entries already stopping are skipped because their end
    // is already posted.
    std::vector<int> interrupted;
    for (auto const& entry : m_running) {
        auto const& other = entry.second; // not a structured binding: clang 14 lambdas cannot capture one
        if (other.stopping)
            continue;
        bool overlaps = std::any_of(rec.changes.begin(), rec.changes.end(), [&](auto const& change) {
            return std::any_of(other.changes.begin(), other.changes.end(), [&](auto const& c) { return sameChange(c, change); });
        });
        if (overlaps)
            interrupted.push_back(entry.first);
    }

    Running running;
    running.delegate = open.delegate;
    running.hasDelegate = rec.hasDelegate;
    running.context = rec.context;
    running.completion = std::move(open.completion);
    running.changes = rec.changes;
    double cycles = rec.options.autoreverse ? 2 : 1;
    // A repeat count below 1 counts as 1. Example: delay 0.5, duration 0.3, repeatCount 0,
    // autoreverse on gives 0.5 + 0.3 × 1 × 2 = 1.1 s; repeatCount 2.5 without autoreverse gives
    // 0.5 + 0.75 = 1.25 s.
    double total = rec.delay + rec.duration * std::max(1.0, rec.repeatCount) * cycles;
    running.due = rec.startTime + total;
    bool repeats = rec.options.repeat;
    // A long-running program keeps the recent history only.
    if (m_records.size() >= 10000)
        m_records.erase(m_records.begin(), m_records.begin() + 5000);
    // Once 10000 records pile up the oldest 5000 go, so record() no longer finds those ids and
    // stop() cannot mark them finished.
    m_records.push_back(std::move(rec));

    if (auto delegate = running.delegate.lock())
        delegate->animationWillStart(running.context);
    // A repeating animation gets no posted end; it ends only through interrupt(), interruptLayer()
    // or finishAll().
    if (!repeats)
        running.token = base::RunLoop::main().postDelayed(
            total, [id, token = motion()] { shared().stop(id, true); }, this);
    m_running.emplace(id, std::move(running));

    for (int otherId : interrupted)
        interrupt(otherId);
}

void ViewAnimator::interrupt(int id)
{
    auto it = m_running.find(id);
    // Unknown or already stopping ids are ignored, so a second interruption posts no second stop.
    if (it == m_running.end() || it->second.stopping)
        return;
    auto& running = it->second;
    // The natural end is cancelled and replaced by an immediate unfinished stop; due becomes now
    // so finishAll orders it by the time of interruption.
    base::RunLoop::main().cancel(running.token);
    running.stopping = true;
    running.due = base::Clock::nowSeconds();
    // Like every end, the interruption is reported on the run loop, never from inside the call.
    running.token = base::RunLoop::main().postDelayed(
        0, [id, token = motion()] { shared().stop(id, false); }, this);
}

void ViewAnimator::interruptLayer(Layer const& layer)
{
    // Matches entries through the layer of each changed view; changes whose view is gone are
    // skipped.
    std::vector<int> touched;
    for (auto const& [id, running] : m_running) {
        bool touches = std::any_of(running.changes.begin(), running.changes.end(), [&](auto const& change) {
            auto view = change.first.lock();
            return view && view->layer().get() == &layer;
        });
        if (touches)
            touched.push_back(id);
    }
    for (int id : touched)
        interrupt(id);
}

void ViewAnimator::stop(int id, bool finished)
{
    auto it = m_running.find(id);
    if (it == m_running.end())
        return;
    // The entry is taken out of the map before any callback, so a completion that commits or
    // finishes animations no longer sees this one.
    Running running = std::move(it->second);
    m_running.erase(it);
    if (auto* rec = record(id))
        rec->finished = finished;
    // The completion runs before the delegate's did-stop, which runs only when a delegate was set
    // and is still alive.
    if (running.completion)
        running.completion(finished);
    if (!running.hasDelegate)
        return;
    if (auto delegate = running.delegate.lock())
        delegate->animationDidStop(running.context, finished);
}

void ViewAnimator::finishAll()
{
    std::vector<std::pair<double, int>> order;
    for (auto const& [id, running] : m_running)
        order.emplace_back(running.due, id);
    // Sorting (due, id) pairs ends the earliest-due entries first, ties by commit order.
    std::sort(order.begin(), order.end());
    for (auto const& [due, id] : order) {
        // Looked up again because a completion run by an earlier stop may already have ended this
        // entry; entries added during the loop are not in `order` and keep running.
        auto it = m_running.find(id);
        if (it == m_running.end())
            continue;
        base::RunLoop::main().cancel(it->second.token);
        // An entry already interrupted still reports finished = false here.
        stop(id, !it->second.stopping);
    }
}

AnimationRecord* ViewAnimator::record(int id)
{
    // Binary search over ids in ascending order; null for ids trimmed away or cleared by
    // resetForTesting.
    auto it = std::lower_bound(m_records.begin(), m_records.end(), id, [](auto const& r, int v) { return r.id < v; });
    return it != m_records.end() && it->id == id ? &*it : nullptr;
}

} // namespace ui
