#pragma once

#include "platform/base/ClassRegistry.h"
#include "platform/base/Coding.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ViewOwner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class GestureRecognizer;
class Layer;
class RecordingContext;
class Image;
class Window;
struct AnimationOptions;
struct DrawOp;

enum class ContentMode { ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight };

// Bits of View::autoresizingMask.
namespace Autoresizing {
enum : unsigned { None = 0,
    FlexibleLeftMargin = 1,
    FlexibleWidth = 2,
    FlexibleRightMargin = 4,
    FlexibleTopMargin = 8,
    FlexibleHeight = 16,
    FlexibleBottomMargin = 32 };
}

// A rectangle of the screen and the node of the view tree. A view owns its subviews (front-most
// last) and its layer; its superview is weak. Made only through create()/make<T>() or, by class
// name, makeNamed(), so that the virtual initWithFrame() of subclasses always runs (views are
// abstract to everything else, see BASE_MADE_BY_FACTORY). A view archives only its class, frame and tag
// (subviews and looks are not kept); plain views come back from an archive. Main thread only.
class View : public Responder
    , public base::Coding {
    BASE_CLASS(View)
    BASE_MADE_BY_FACTORY
public:
    View() = default;
    ~View() override;

    template<typename T>
    static std::shared_ptr<T> make(Rect frame = {})
    {
        auto view = base::allocate<T>();
        view->initWithFrame(frame);
        return view;
    }
    template<typename T>
    static std::shared_ptr<T> makeForRegistry() { return make<T>(); }
    // A view of the registered class `name` (a T), initialised with the frame; null with one log
    // line when there is none.
    template<typename T = View>
    static std::shared_ptr<T> makeNamed(std::string const& name, Rect frame = {})
    {
        auto view = base::ClassRegistry::shared().allocateAs<T>(name);
        if (view)
            view->initWithFrame(frame);
        return view;
    }
    static std::shared_ptr<View> create(Rect frame = {}) { return make<View>(frame); }
    virtual void initWithFrame(Rect frame);

    void encode(base::KeyedArchiver& archiver) const override;
    void decode(base::KeyedUnarchiver& unarchiver) override;

    // Geometry. bounds().origin is the scroll offset. Setting the frame of a transformed view
    // moves its centre and keeps its bounds.
    Rect frame() const;
    virtual void setFrame(Rect frame);
    Rect bounds() const { return m_bounds; }
    virtual void setBounds(Rect bounds);
    Point center() const { return m_center; }
    void setCenter(Point center);
    Transform transform() const { return m_transform; }
    void setTransform(Transform transform);

    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    virtual void setHidden(bool hidden);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    std::optional<Color> backgroundColor() const { return m_backgroundColor; }
    virtual void setBackgroundColor(std::optional<Color> color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode) { m_contentMode = mode; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool on) { m_autoresizesSubviews = on; }
    std::shared_ptr<Layer> const& layer() const { return m_layer; }

    // The tree.
    std::shared_ptr<View> superview() const { return m_superview.lock(); }
    std::vector<std::shared_ptr<View>> const& subviews() const { return m_subviews; }
    std::shared_ptr<Window> window() const;
    void addSubview(std::shared_ptr<View> const& view);
    void insertSubviewAt(std::shared_ptr<View> const& view, std::size_t index);
    void insertSubviewBelow(std::shared_ptr<View> const& view, std::shared_ptr<View> const& sibling);
    void insertSubviewAbove(std::shared_ptr<View> const& view, std::shared_ptr<View> const& sibling);
    void bringSubviewToFront(std::shared_ptr<View> const& view);
    void sendSubviewToBack(std::shared_ptr<View> const& view);
    void removeFromSuperview();
    bool isDescendantOf(View const* view) const;

    // Look-ups, depth-first with this view first.
    std::shared_ptr<View> viewWithTag(int tag);
    template<typename T>
    std::shared_ptr<T> findKind()
    {
        std::shared_ptr<T> found;
        visit([&](std::shared_ptr<View> const& v) {
            found = std::dynamic_pointer_cast<T>(v);
            return found != nullptr;
        });
        return found;
    }
    std::shared_ptr<View> findByClassName(std::string const& name);
    // Matches a label's text, a button's current title and the like.
    std::shared_ptr<View> findByText(std::string const& text);
    // Calls `fn` on this view and each descendant in depth-first order until it answers true.
    bool visit(std::function<bool(std::shared_ptr<View> const&)> const& fn);
    // The text a person reads on this view (label text, button title), if any.
    virtual std::optional<std::string> displayedText() const { return std::nullopt; }
    // The picture this view shows as its content (an image view's image), if any.
    virtual std::shared_ptr<Image> displayedImage() const { return nullptr; }
    // The subviews a tree dump lists: all of them, except parts a composite view shows itself.
    virtual std::vector<std::shared_ptr<View>> subviewsForDump() const { return m_subviews; }

    // Hooks.
    virtual void willMoveToSuperview(View*) { }
    virtual void didMoveToSuperview() { }
    virtual void willMoveToWindow(Window*) { }
    virtual void didMoveToWindow() { }
    virtual void didAddSubview(View*) { }
    virtual void willRemoveSubview(View*) { }
    virtual void awakeFromNib() { }

    // Layout: marks are served at the end of the run-loop turn, top-down.
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    void layoutIfNeeded();
    virtual void layoutSubviews() { }
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // Drawing: marked views in a window are drawn at the end of the run-loop turn.
    void setNeedsDisplay();
    bool needsDisplay() const { return m_needsDisplay; }
    void displayIfNeeded();
    virtual void draw(Rect rect, RecordingContext& context);
    // The operations of the latest draw pass and how many passes ran.
    std::vector<DrawOp> const& lastDrawing() const;
    int drawCount() const { return m_drawCount; }

    // Events.
    virtual std::shared_ptr<View> hitTest(Point point, Event const* event);
    virtual bool pointInside(Point point, Event const* event) const;
    std::shared_ptr<Responder> nextResponder() const override;
    std::shared_ptr<Window> responderWindow() const override { return window(); }
    // Resigns the first responder found in this subtree; `force` skips its consent.
    bool endEditing(bool force);
    // Seam for view controllers: the responder that comes between this view and its superview.
    void setController(std::weak_ptr<Responder> controller) { m_controller = std::move(controller); }
    std::shared_ptr<Responder> controller() const { return m_controller.lock(); }

    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> const& recognizer);
    void removeGestureRecognizer(GestureRecognizer* recognizer);
    std::vector<std::shared_ptr<GestureRecognizer>> const& gestureRecognizers() const { return m_recognizers; }
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }

    // Conversion between this view's bounds and another view's (null: the window's coordinates).
    Point convertPointToView(Point point, View const* view) const;
    Point convertPointFromView(Point point, View const* view) const;
    Rect convertRectToView(Rect rect, View const* view) const;
    Rect convertRectFromView(Rect rect, View const* view) const;

    // Block animations: changes apply at once; completion runs on the run loop after
    // delay + duration (finished = false when a later animation takes the property over).
    using Completion = std::function<void(bool finished)>;
    static void animate(double duration, std::function<void()> changes, Completion completion = {});
    static void animate(double duration, double delay, AnimationOptions const& options,
        std::function<void()> changes, Completion completion = {});
    static void transition(std::shared_ptr<View> const& view, double duration, AnimationOptions const& options,
        std::function<void()> changes, Completion completion = {});

protected:
    // The layer this class wants; called once by initWithFrame.
    virtual std::shared_ptr<Layer> makeLayer();

private:
    void attach(std::shared_ptr<View> const& view, std::size_t index);
    void detachFromSuperview();
    void boundsSizeChanged(Size old);
    void autoresize(Size oldSuperSize, Size newSuperSize);
    void syncLayerGeometry();
    Point pointToSuperview(Point point) const;
    Point pointFromSuperview(Point point) const;
    static void notifyWindowChange(View& view, Window* window, bool did);

    Rect m_bounds;
    Point m_center;
    Transform m_transform;
    double m_alpha = 1;
    bool m_hidden = false;
    bool m_opaque = true;
    std::optional<Color> m_backgroundColor;
    bool m_clipsToBounds = false;
    bool m_userInteractionEnabled = true;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    int m_tag = 0;
    unsigned m_autoresizingMask = Autoresizing::None;
    bool m_autoresizesSubviews = true;
    bool m_needsLayout = false;
    bool m_needsDisplay = true;
    int m_drawCount = 0;
    std::shared_ptr<std::vector<DrawOp>> m_drawing;
    std::shared_ptr<Layer> m_layer;
    std::weak_ptr<View> m_superview;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::weak_ptr<Responder> m_controller;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;
};

} // namespace ui
