/*
 * Implements the view tree: geometry is kept as centre, bounds and transform and mirrored into the
 * view's layer, with each geometry setter reporting the changed property to ViewAnimator first.
 * Adding, reordering and removing subviews sends ordered will/did callbacks to the view, its
 * parents, its whole subtree's window hooks and its controller, and keeps sublayer order equal to
 * subview order. Layout and display are flagged, scheduled with RenderPass and run later, drawing
 * into a recorded list of operations. Hit testing, the responder chain and coordinate conversion
 * all walk the superview chain; animation calls are forwarded to ViewAnimator.
 */
#include "platform/ui/View.h"

#include "platform/base/KeyedArchiver.h"
#include "platform/base/ThreadCheck.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/RecordingContext.h"
#include "platform/ui/RenderPass.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

// This view and its ancestors, nearest first.
std::vector<View const*> chainToRoot(View const* view)
{
    // The chain starts with the view itself and ends at the root, so back() is the root and a
    // detached view yields a one-element chain.
    std::vector<View const*> chain;
    for (auto v = view; v;) {
        chain.push_back(v);
        auto parent = v->superview();
        v = parent.get();
    }
    return chain;
}

// New lead, size and trail along one axis when the superview grows by `delta`: the flexible parts
// share the change in proportion to their current sizes (equally when they are all zero).
void resizeAxis(double& lead, double& size, double superOld, double superNew, bool flexLead, bool flexSize, bool flexTrail)
{
    // Only lead and size are written; the trail is whatever the new superview size leaves. E.g.
    // lead 10, size 100, superOld 200 (trail 90), superNew 300 with flexible size and trail: total
    // 190, size grows 100·100/190 ≈ 52.6 and the trail absorbs the other ≈ 47.4.
    double delta = superNew - superOld;
    // Nothing moves when the superview size is unchanged or no part is flexible, so fixed margins
    // and size are kept.
    if (delta == 0 || !(flexLead || flexSize || flexTrail))
        return;
    double trail = superOld - lead - size;
    double total = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
    int count = int(flexLead) + int(flexSize) + int(flexTrail);
    // With every flexible part at zero the change is split evenly: lead 0 and size 0, both
    // flexible, with delta 40 give 20 each.
    auto share = [&](double part) { return total > 0 ? delta * part / total : delta / count; };
    double leadChange = flexLead ? share(lead) : 0;
    double sizeChange = flexSize ? share(size) : 0;
    lead += leadChange;
    size += sizeChange;
}

std::vector<DrawOp> const& noDrawing()
{
    // A shared empty list lets lastDrawing return a reference before anything was drawn.
    static std::vector<DrawOp> const empty;
    return empty;
}

} // namespace

View::~View() = default;

void View::initWithFrame(Rect frame)
{
    BASE_ASSERT_MAIN_THREAD();
    // The layer has to exist before setFrame, which copies the geometry into it.
    m_layer = makeLayer();
    m_layer->setOwningView(base::weakFrom(this));
    setFrame(frame);
}

void View::encode(base::KeyedArchiver& archiver) const
{
    Rect f = frame();
    archiver.encodeDouble(f.x(), "frame.x");
    archiver.encodeDouble(f.y(), "frame.y");
    archiver.encodeDouble(f.width(), "frame.width");
    archiver.encodeDouble(f.height(), "frame.height");
    archiver.encodeInt64(m_tag, "tag");
}

void View::decode(base::KeyedUnarchiver& unarchiver)
{
    // Decoding goes through setFrame, so the layer, the layout flag and autoresizing of subviews
    // follow as for a live change.
    setFrame({ unarchiver.decodeDouble("frame.x"), unarchiver.decodeDouble("frame.y"), unarchiver.decodeDouble("frame.width"),
        unarchiver.decodeDouble("frame.height") });
    m_tag = unarchiver.decodeInt32("tag");
}

std::shared_ptr<Layer> View::makeLayer()
{
    return Layer::create();
}

// Geometry ----------------------------------------------------------------------------------

Rect View::frame() const
{
    // The frame is never stored; it is derived each time from the centre, bounds size and
    // transform.
    return frameAround(m_center, m_bounds.size, m_transform);
}

void View::setFrame(Rect frame)
{
    Size old = m_bounds.size;
    // E.g. frame {0, 0, 100, 50} puts the centre at (50, 25).
    m_center = { frame.midX(), frame.midY() };
    ViewAnimator::shared().noteChange(*this, "position");
    // Under a non-identity transform the size is left alone and only the position follows the
    // frame.
    if (m_transform.isIdentity()) {
        m_bounds.size = frame.size;
        ViewAnimator::shared().noteChange(*this, "bounds");
    }
    syncLayerGeometry();
    // Layout and autoresizing run only on a real size change, not on a move.
    if (old != m_bounds.size)
        boundsSizeChanged(old);
}

void View::setBounds(Rect bounds)
{
    Size old = m_bounds.size;
    // The bounds origin is replaced too, shifting what subviews show, while the centre stays.
    m_bounds = bounds;
    ViewAnimator::shared().noteChange(*this, "bounds");
    syncLayerGeometry();
    if (old != m_bounds.size)
        boundsSizeChanged(old);
}

void View::setCenter(Point center)
{
    m_center = center;
    ViewAnimator::shared().noteChange(*this, "position");
    syncLayerGeometry();
}

void View::setTransform(Transform transform)
{
    m_transform = transform;
    ViewAnimator::shared().noteChange(*this, "transform");
    syncLayerGeometry();
}

void View::syncLayerGeometry()
{
    // Geometry can be set before initWithFrame creates the layer; then only the view's own fields
    // change.
    if (!m_layer)
        return;
    m_layer->setBounds(m_bounds);
    m_layer->setPosition(m_center);
    m_layer->setAffineTransform(m_transform);
}

void View::boundsSizeChanged(Size old)
{
    // Layout is requested even when subviews don't autoresize.
    setNeedsLayout();
    if (!m_autoresizesSubviews)
        return;
    // A copy is walked so subviews added or removed by the callbacks can't invalidate the loop.
    auto subviews = m_subviews;
    for (auto const& subview : subviews)
        subview->autoresize(old, m_bounds.size);
}

void View::autoresize(Size oldSuperSize, Size newSuperSize)
{
    unsigned mask = m_autoresizingMask;
    if (mask == Autoresizing::None)
        return;
    // Works on the frame, so a transformed subview keeps its size: setFrame ignores the size under
    // a transform.
    Rect f = frame();
    resizeAxis(f.origin.x, f.size.width, oldSuperSize.width, newSuperSize.width, mask & Autoresizing::FlexibleLeftMargin,
        mask & Autoresizing::FlexibleWidth, mask & Autoresizing::FlexibleRightMargin);
    resizeAxis(f.origin.y, f.size.height, oldSuperSize.height, newSuperSize.height, mask & Autoresizing::FlexibleTopMargin,
        mask & Autoresizing::FlexibleHeight, mask & Autoresizing::FlexibleBottomMargin);
    setFrame(f);
}

void View::setAlpha(double alpha)
{
    m_alpha = alpha;
    ViewAnimator::shared().noteChange(*this, "opacity");
    // Unlike the geometry setters, these assume the layer already exists.
    m_layer->setOpacity(alpha);
}

void View::setHidden(bool hidden)
{
    m_hidden = hidden;
    m_layer->setHidden(hidden);
}

void View::setBackgroundColor(std::optional<Color> color)
{
    m_backgroundColor = color;
    ViewAnimator::shared().noteChange(*this, "backgroundColor");
    m_layer->setBackgroundColor(color);
}

void View::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    m_layer->setMasksToBounds(clips);
}

// The tree ----------------------------------------------------------------------------------

std::shared_ptr<Window> View::window() const
{
    auto chain = chainToRoot(this);
    // The root is returned only if it is a Window; otherwise the cast yields null, as for a
    // detached plain view.
    auto root = const_cast<View*>(chain.back());
    return std::dynamic_pointer_cast<Window>(root->shared_from_this());
}

bool View::isDescendantOf(View const* view) const
{
    if (!view)
        return false;
    // The view counts as its own descendant, since the chain starts with itself.
    for (auto v : chainToRoot(this)) {
        if (v == view)
            return true;
    }
    return false;
}

void View::addSubview(std::shared_ptr<View> const& view)
{
    BASE_ASSERT_MAIN_THREAD();
    // Appending puts the view in front: hit testing walks subviews from the end.
    attach(view, m_subviews.size());
}

void View::insertSubviewAt(std::shared_ptr<View> const& view, std::size_t index)
{
    BASE_ASSERT_MAIN_THREAD();
    attach(view, index);
}

void View::insertSubviewBelow(std::shared_ptr<View> const& view, std::shared_ptr<View> const& sibling)
{
    auto it = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    if (it == m_subviews.end())
        return addSubview(view);
    std::size_t index = it - m_subviews.begin();
    // If the view already sits before the sibling, removing it in attach shifts the sibling left
    // by one: [A, B, C] with A below C gives index 1, and [B, C] becomes [B, A, C].
    if (view && view->superview().get() == this && std::find(m_subviews.begin(), it, view) != it)
        --index;
    attach(view, index);
}

void View::insertSubviewAbove(std::shared_ptr<View> const& view, std::shared_ptr<View> const& sibling)
{
    auto it = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    if (it == m_subviews.end())
        return addSubview(view);
    std::size_t index = it - m_subviews.begin() + 1;
    // Same shift here: [A, B, C] with A above B gives 2, then 1, ending as [B, A, C].
    if (view && view->superview().get() == this && std::find(m_subviews.begin(), it, view) != it)
        --index;
    attach(view, index);
}

void View::bringSubviewToFront(std::shared_ptr<View> const& view)
{
    // Only a current subview is reordered; any other view is ignored.
    if (view && view->superview().get() == this)
        attach(view, m_subviews.size());
}

void View::sendSubviewToBack(std::shared_ptr<View> const& view)
{
    if (view && view->superview().get() == this)
        attach(view, 0);
}

// Clears the window's first responder when it lives in `view`'s subtree.
static void dropFirstResponderWithin(View& view, Window* window)
{
    if (!window)
        return;
    // Only a View first responder is checked; it first gets to resign and is cleared anyway if it
    // refuses, so no first responder leaves its window with the subtree.
    auto responder = std::dynamic_pointer_cast<View>(window->firstResponder());
    if (!responder || !responder->isDescendantOf(&view))
        return;
    if (!responder->resignFirstResponder())
        window->setFirstResponder(nullptr);
}

void View::attach(std::shared_ptr<View> const& view, std::size_t index)
{
    // Rejects null, the view itself and any ancestor of this view, which would make a cycle;
    // isDescendantOf also covers view == this.
    if (!view || view.get() == this || isDescendantOf(view.get()))
        return;
    // Holds the view while it is out of every list, since the old parent's list may own the only
    // reference.
    auto protector = view;
    // Its controller hears of the move first, while the view is still where it was.
    if (auto controller = view->controller(); controller && view->superview().get() != this) {
        if (auto owner = dynamic_cast<ViewOwner*>(controller.get()))
            owner->ownedViewWillMoveToSuperview(this);
    }
    auto oldParent = view->superview();
    // A move within the same parent is a reorder: superview and subview callbacks are skipped, and
    // only order, layers and layout change.
    bool sameParent = oldParent.get() == this;
    auto oldWindow = view->window();
    auto newWindow = window();
    // Windows are compared before the move, while the old window is still reachable.
    bool windowChanges = oldWindow != newWindow;

    if (!sameParent)
        view->willMoveToSuperview(this);
    if (windowChanges) {
        // Focus is dropped and willMoveToWindow sent while the subtree is still in its old window.
        dropFirstResponderWithin(*view, oldWindow.get());
        notifyWindowChange(*view, newWindow.get(), /*did=*/false);
    }
    if (oldParent) {
        if (!sameParent)
            oldParent->willRemoveSubview(view.get());
        auto& siblings = oldParent->m_subviews;
        siblings.erase(std::find(siblings.begin(), siblings.end(), view));
        view->m_layer->removeFromSuperlayer();
        if (!sameParent)
            oldParent->setNeedsLayout();
    }
    // Clamped after the removal, so an index past the end appends.
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + index, view);
    view->m_superview = base::weakFrom(this);
    // Sublayers follow subview order: a view with a next sibling goes just below that sibling's
    // layer, the last one on top.
    if (index + 1 < m_subviews.size())
        m_layer->insertSublayerBelow(view->m_layer, m_subviews[index + 1]->m_layer.get());
    else
        m_layer->addSublayer(view->m_layer);

    // The did-callbacks mirror the will-callbacks: superview, then window for the whole subtree,
    // then the parent's didAddSubview, then layout and the controller.
    if (!sameParent)
        view->didMoveToSuperview();
    if (windowChanges)
        notifyWindowChange(*view, newWindow.get(), /*did=*/true);
    if (!sameParent)
        didAddSubview(view.get());
    setNeedsLayout();
    if (auto controller = view->controller(); controller && !sameParent) {
        if (auto owner = dynamic_cast<ViewOwner*>(controller.get()))
            owner->ownedViewDidMoveToSuperview();
    }
}

void View::removeFromSuperview()
{
    if (!superview())
        return;
    // The parent's list may own the only reference.
    auto protector = base::sharedFrom(this);
    // Its controller hears of the move first, while the view is still where it was.
    if (auto controller = this->controller()) {
        if (auto owner = dynamic_cast<ViewOwner*>(controller.get()))
            owner->ownedViewWillMoveToSuperview(nullptr);
    }
    // Checked again because the controller's callback may already have removed the view.
    auto parent = superview();
    if (!parent)
        return;
    auto oldWindow = window();
    willMoveToSuperview(nullptr);
    // Outside a window there is no focus to drop and no window callbacks are sent.
    if (oldWindow) {
        dropFirstResponderWithin(*this, oldWindow.get());
        notifyWindowChange(*this, nullptr, /*did=*/false);
    }
    parent->willRemoveSubview(this);
    auto& siblings = parent->m_subviews;
    siblings.erase(std::find(siblings.begin(), siblings.end(), protector));
    // The link is cut before didMoveToSuperview, so the callbacks see no superview.
    m_superview.reset();
    m_layer->removeFromSuperlayer();
    didMoveToSuperview();
    if (oldWindow)
        notifyWindowChange(*this, nullptr, /*did=*/true);
    parent->setNeedsLayout();
    if (auto controller = this->controller()) {
        if (auto owner = dynamic_cast<ViewOwner*>(controller.get()))
            owner->ownedViewDidMoveToSuperview();
    }
}

void View::notifyWindowChange(View& view, Window* window, bool did)
{
    // Parents hear before their children, depth first, on both the will and the did pass.
    auto protector = base::sharedFrom(&view);
    if (did) {
        view.didMoveToWindow();
        // setNeedsDisplay returns early on a set flag, so a view flagged before it entered the
        // window is scheduled again here.
        if (window && view.m_needsDisplay)
            RenderPass::scheduleDisplay(view);
    } else {
        view.willMoveToWindow(window);
    }
    auto subviews = view.m_subviews;
    for (auto const& subview : subviews)
        notifyWindowChange(*subview, window, did);
}

// Look-ups ----------------------------------------------------------------------------------

bool View::visit(std::function<bool(std::shared_ptr<View> const&)> const& fn)
{
    // Pre-order depth first: this view, then subviews from back to front, stopping at the first
    // true.
    if (fn(base::sharedFrom(this)))
        return true;
    auto subviews = m_subviews;
    for (auto const& subview : subviews) {
        if (subview->visit(fn))
            return true;
    }
    return false;
}

std::shared_ptr<View> View::viewWithTag(int tag)
{
    std::shared_ptr<View> found;
    // Assigning the match to found yields a non-null shared_ptr, which tests true and stops the
    // search; the view itself can match, and the first match in visit order wins.
    visit([&](std::shared_ptr<View> const& v) { return v->tag() == tag && (found = v); });
    return found;
}

std::shared_ptr<View> View::findByClassName(std::string const& name)
{
    std::shared_ptr<View> found;
    visit([&](std::shared_ptr<View> const& v) { return v->className() == name && (found = v); });
    return found;
}

std::shared_ptr<View> View::findByText(std::string const& text)
{
    std::shared_ptr<View> found;
    visit([&](std::shared_ptr<View> const& v) { return v->displayedText() == text && (found = v); });
    return found;
}

// Layout and drawing ------------------------------------------------------------------------

void View::setNeedsLayout()
{
    BASE_ASSERT_MAIN_THREAD();
    // Coalesces: only the first call schedules, until layoutIfNeeded clears the flag.
    if (m_needsLayout)
        return;
    m_needsLayout = true;
    RenderPass::scheduleLayout(*this);
}

void View::layoutIfNeeded()
{
    BASE_ASSERT_MAIN_THREAD();
    // Keeps this view alive if layoutSubviews or the controller's hooks detach it.
    auto protector = base::sharedFrom(this);
    if (m_needsLayout) {
        // Cleared before layoutSubviews so a setNeedsLayout made during layout schedules another
        // pass.
        m_needsLayout = false;
        auto controller = m_controller.lock();
        auto owner = dynamic_cast<ViewOwner*>(controller.get());
        if (owner)
            owner->ownedViewWillLayoutSubviews();
        layoutSubviews();
        if (owner)
            owner->ownedViewDidLayoutSubviews();
    }
    // Descends even when this view was clean, so dirty descendants are reached; parents lay out
    // before children.
    auto subviews = m_subviews;
    for (auto const& subview : subviews)
        subview->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const
{
    // The default fits the current size and ignores the proposal.
    return m_bounds.size;
}

void View::sizeToFit()
{
    Size size = sizeThatFits(m_bounds.size);
    // Under a transform setFrame would not change the size, so the bounds are resized around the
    // unchanged centre; otherwise the frame's top-left corner stays.
    if (!m_transform.isIdentity())
        return setBounds({ m_bounds.origin, size });
    setFrame({ frame().origin, size });
}

void View::setNeedsDisplay()
{
    BASE_ASSERT_MAIN_THREAD();
    if (m_needsDisplay)
        return;
    m_needsDisplay = true;
    RenderPass::scheduleDisplay(*this);
}

void View::displayIfNeeded()
{
    if (!m_needsDisplay)
        return;
    // Each display replaces the recording with what draw produced this time and counts one more
    // draw.
    m_needsDisplay = false;
    RecordingContext context(m_bounds);
    draw(m_bounds, context);
    m_drawing = std::make_shared<std::vector<DrawOp>>(context.takeOps());
    ++m_drawCount;
}

void View::draw(Rect, RecordingContext&)
{
}

std::vector<DrawOp> const& View::lastDrawing() const
{
    return m_drawing ? *m_drawing : noDrawing();
}

// Events ------------------------------------------------------------------------------------

std::shared_ptr<View> View::hitTest(Point point, Event const* event)
{
    // A hidden, non-interactive or nearly invisible view (alpha below 0.01) hides its whole
    // subtree, as does a point outside its bounds, so parts of subviews outside the parent can't
    // be hit.
    if (m_hidden || !m_userInteractionEnabled || m_alpha < 0.01 || !pointInside(point, event))
        return nullptr;
    auto subviews = m_subviews;
    // Front to back: the last subview is tried first, with the point converted into that subview's
    // coordinates.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto hit = (*it)->hitTest((*it)->pointFromSuperview(point), event))
            return hit;
    }
    return base::sharedFrom(this);
}

bool View::pointInside(Point point, Event const*) const
{
    // The point is in this view's bounds coordinates, so a shifted bounds origin shifts the area.
    return m_bounds.contains(point);
}

std::shared_ptr<Responder> View::nextResponder() const
{
    // A view's controller comes before its superview in the responder chain.
    if (auto controller = m_controller.lock())
        return controller;
    return superview();
}

bool View::endEditing(bool force)
{
    auto win = window();
    // Without a window the result is false; with no first responder in this subtree it is true.
    if (!win)
        return false;
    auto responder = win->firstResponder();
    auto view = std::dynamic_pointer_cast<View>(responder);
    if (!view || !view->isDescendantOf(this))
        return true;
    if (view->resignFirstResponder())
        return true;
    // A refusal stands unless force is set, which clears the first responder anyway.
    if (!force)
        return false;
    win->setFirstResponder(nullptr);
    return true;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> const& recognizer)
{
    if (!recognizer)
        return;
    // A recognizer belongs to one view: it is taken from its old one first.
    if (auto old = recognizer->view())
        old->removeGestureRecognizer(recognizer.get());
    m_recognizers.push_back(recognizer);
    recognizer->setView(base::weakFrom(this));
}

void View::removeGestureRecognizer(GestureRecognizer* recognizer)
{
    auto it = std::find_if(m_recognizers.begin(), m_recognizers.end(), [&](auto const& r) { return r.get() == recognizer; });
    if (it == m_recognizers.end())
        return;
    // Kept alive past the erase so setView can still be called on it.
    auto keep = *it;
    m_recognizers.erase(it);
    keep->setView({});
}

// Conversion --------------------------------------------------------------------------------

Point View::pointToSuperview(Point point) const
{
    Point boundsCenter { m_bounds.midX(), m_bounds.midY() };
    // E.g. bounds {0, 0, 100, 50}, centre (60, 40), identity transform: (0, 0) lies (−50, −25)
    // from the bounds centre, giving (10, 15).
    return m_center + m_transform.apply(point - boundsCenter);
}

Point View::pointFromSuperview(Point point) const
{
    Point boundsCenter { m_bounds.midX(), m_bounds.midY() };
    // The inverse: subtract the centre, undo the transform, add the bounds centre.
    return m_transform.inverted().apply(point - m_center) + boundsCenter;
}

Point View::convertPointToView(Point point, View const* view) const
{
    // Exact, not the round trip through the window and back.
    if (view == this)
        return point;
    auto chain = chainToRoot(this);
    // Climbs to the root but stops short of its own mapping, leaving the point in root
    // coordinates, which is also the answer for a null view.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        point = chain[i]->pointToSuperview(point);
    if (!view)
        return point;
    auto target = chainToRoot(view);
    // Each root is mapped with its own centre and transform, as if both roots shared one parent
    // space.
    if (target.back() != chain.back()) {
        // Different trees meet in screen coordinates.
        point = target.back()->pointFromSuperview(chain.back()->pointToSuperview(point));
    }
    // Descends from the root's child to the target itself; for a one-element chain the loop runs
    // zero times.
    for (std::size_t i = target.size() - 1; i-- > 0;)
        point = target[i]->pointFromSuperview(point);
    return point;
}

Point View::convertPointFromView(Point point, View const* view) const
{
    if (view)
        return view->convertPointToView(point, this);
    // A null view means the root's coordinates, mapped down the chain from the root's child to
    // this view.
    auto chain = chainToRoot(this);
    for (std::size_t i = chain.size() - 1; i-- > 0;)
        point = chain[i]->pointFromSuperview(point);
    return point;
}

static Rect boundingBox(Rect const& rect, std::function<Point(Point)> const& map)
{
    Point corners[4] = { map({ rect.minX(), rect.minY() }), map({ rect.maxX(), rect.minY() }),
        map({ rect.minX(), rect.maxY() }), map({ rect.maxX(), rect.maxY() }) };
    // The four mapped corners give an axis-aligned box, so a rotated rect grows: a 10×10 square
    // turned 45 degrees becomes about 14.1×14.1.
    double x1 = corners[0].x, x2 = x1, y1 = corners[0].y, y2 = y1;
    for (auto const& p : corners) {
        x1 = std::min(x1, p.x);
        x2 = std::max(x2, p.x);
        y1 = std::min(y1, p.y);
        y2 = std::max(y2, p.y);
    }
    return { x1, y1, x2 - x1, y2 - y1 };
}

Rect View::convertRectToView(Rect rect, View const* view) const
{
    return boundingBox(rect, [&](Point p) { return convertPointToView(p, view); });
}

Rect View::convertRectFromView(Rect rect, View const* view) const
{
    return boundingBox(rect, [&](Point p) { return convertPointFromView(p, view); });
}

// Animations --------------------------------------------------------------------------------

void View::animate(double duration, std::function<void()> changes, Completion completion)
{
    // Forwards with no delay, default options and no transition view.
    ViewAnimator::shared().run(duration, 0, {}, nullptr, changes, std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions const& options, std::function<void()> changes,
    Completion completion)
{
    ViewAnimator::shared().run(duration, delay, options, nullptr, changes, std::move(completion));
}

void View::transition(std::shared_ptr<View> const& view, double duration, AnimationOptions const& options,
    std::function<void()> changes, Completion completion)
{
    ViewAnimator::shared().run(duration, 0, options, view, changes, std::move(completion));
}

} // namespace ui
