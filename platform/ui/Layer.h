#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/Path.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class Image;
class RecordingContext;
class View;

enum class ContentsGravity { Resize,
    ResizeAspect,
    ResizeAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right };

// The drawn side of a view, or a free-standing layer added to one. Geometry mirrors the owning
// view (frame = bounding box of the bounds transformed about the position). Sublayers are owned,
// the superlayer and the owning view are weak. Explicit animations are recorded by key; nothing
// animates implicitly. Main thread only.
class Layer : public base::Object {
    BASE_CLASS(Layer)
public:
    Layer() = default;
    static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }

    Rect frame() const { return frameAround(m_position, m_bounds.size, m_transform); }
    void setFrame(Rect frame);
    Rect bounds() const { return m_bounds; }
    void setBounds(Rect bounds) { m_bounds = bounds; }
    Point position() const { return m_position; }
    void setPosition(Point position) { m_position = position; }
    Transform affineTransform() const { return m_transform; }
    void setAffineTransform(Transform transform) { m_transform = transform; }
    double zPosition() const { return m_zPosition; }
    void setZPosition(double z) { m_zPosition = z; }

    std::shared_ptr<Image> const& contents() const { return m_contents; }
    void setContents(std::shared_ptr<Image> image) { m_contents = std::move(image); }
    ContentsGravity contentsGravity() const { return m_contentsGravity; }
    void setContentsGravity(ContentsGravity gravity) { m_contentsGravity = gravity; }
    double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double scale) { m_contentsScale = scale; }
    std::optional<Color> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<Color> color) { m_backgroundColor = color; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }
    std::optional<Color> borderColor() const { return m_borderColor; }
    void setBorderColor(std::optional<Color> color) { m_borderColor = color; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks) { m_masksToBounds = masks; }
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity) { m_opacity = opacity; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }

    std::optional<Color> shadowColor() const { return m_shadowColor; }
    void setShadowColor(std::optional<Color> color) { m_shadowColor = color; }
    Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(Size offset) { m_shadowOffset = offset; }
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity) { m_shadowOpacity = opacity; }
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius) { m_shadowRadius = radius; }
    std::optional<Path> const& shadowPath() const { return m_shadowPath; }
    void setShadowPath(std::optional<Path> path) { m_shadowPath = std::move(path); }
    std::shared_ptr<Layer> const& mask() const { return m_mask; }
    void setMask(std::shared_ptr<Layer> mask) { m_mask = std::move(mask); }

    // The tree.
    std::vector<std::shared_ptr<Layer>> const& sublayers() const { return m_sublayers; }
    std::shared_ptr<Layer> superlayer() const { return m_superlayer.lock(); }
    void addSublayer(std::shared_ptr<Layer> const& layer);
    void insertSublayerAt(std::shared_ptr<Layer> const& layer, std::size_t index);
    void insertSublayerBelow(std::shared_ptr<Layer> const& layer, Layer const* sibling);
    void removeFromSuperlayer();
    // The view this layer backs, if any.
    std::shared_ptr<View> owningView() const { return m_view.lock(); }
    void setOwningView(std::weak_ptr<View> view) { m_view = std::move(view); }

    // Display: a marked layer runs display() at the end of the run-loop turn.
    void setNeedsDisplay();
    bool needsDisplay() const { return m_needsDisplay; }
    void displayIfNeeded();
    virtual void display() { }

    // Explicit animations. Adding under a key in use replaces that animation.
    void addAnimation(LayerAnimation animation, std::string const& key);
    LayerAnimation const* animationForKey(std::string const& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimation(std::string const& key);
    // Also interrupts the view animations running on the owning view.
    void removeAllAnimations();

    // Records this tree's drawing: background, contents, border, then sublayers, each under its
    // own transform.
    void renderInContext(RecordingContext& context) const;

protected:
    virtual void renderOwnContent(RecordingContext&) const { }

private:
    Rect m_bounds;
    Point m_position;
    Transform m_transform;
    double m_zPosition = 0;
    std::shared_ptr<Image> m_contents;
    ContentsGravity m_contentsGravity = ContentsGravity::Resize;
    double m_contentsScale = 1;
    std::optional<Color> m_backgroundColor;
    double m_borderWidth = 0;
    std::optional<Color> m_borderColor;
    double m_cornerRadius = 0;
    bool m_masksToBounds = false;
    double m_opacity = 1;
    bool m_hidden = false;
    std::optional<Color> m_shadowColor;
    Size m_shadowOffset { 0, -3 };
    double m_shadowOpacity = 0;
    double m_shadowRadius = 3;
    std::optional<Path> m_shadowPath;
    std::shared_ptr<Layer> m_mask;
    std::vector<std::shared_ptr<Layer>> m_sublayers;
    std::weak_ptr<Layer> m_superlayer;
    std::weak_ptr<View> m_view;
    bool m_needsDisplay = false;
    std::vector<std::pair<std::string, LayerAnimation>> m_animations;
};

} // namespace ui
