/*
 * Keeps a layer's geometry, its owned sublayer tree, its keyed explicit animations and a display
 * flag. setNeedsDisplay and displayIfNeeded form a two-step cycle with RenderPass. renderInContext
 * records the layer and then its sublayers recursively, each one nested inside its parent's saved
 * transform and clip.
 */
#include "platform/ui/Layer.h"

#include "platform/ui/RecordingContext.h"
#include "platform/ui/RenderPass.h"
#include "platform/ui/ViewAnimator.h"

#include <algorithm>

namespace ui {

void Layer::setFrame(Rect frame)
{
    // The position always becomes the frame's centre. The bounds size is taken only without a
    // transform, because a transformed frame is a bounding box, not the bounds' size.
    m_position = { frame.midX(), frame.midY() };
    if (m_transform.isIdentity())
        m_bounds.size = frame.size;
}

void Layer::addSublayer(std::shared_ptr<Layer> const& layer)
{
    insertSublayerAt(layer, m_sublayers.size());
}

void Layer::insertSublayerAt(std::shared_ptr<Layer> const& layer, std::size_t index)
{
    if (!layer || layer.get() == this)
        return;
    // Keeps the layer alive while it is detached from a parent that may hold its only strong
    // reference.
    auto protector = layer;
    layer->removeFromSuperlayer();
    // An index past the end appends: index 10 into 3 sublayers inserts at 3.
    index = std::min(index, m_sublayers.size());
    m_sublayers.insert(m_sublayers.begin() + index, layer);
    layer->m_superlayer = base::weakFrom(this);
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> const& layer, Layer const* sibling)
{
    if (!layer)
        return;
    auto protector = layer;
    // Detaching first means the sibling's index is found after any shift within this same parent.
    // A sibling that is not found gives the end, so the layer is appended.
    layer->removeFromSuperlayer();
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](auto const& l) { return l.get() == sibling; });
    insertSublayerAt(layer, it - m_sublayers.begin());
}

void Layer::removeFromSuperlayer()
{
    auto parent = m_superlayer.lock();
    // The link is cleared even when the parent is already gone.
    m_superlayer.reset();
    if (!parent)
        return;
    auto& siblings = parent->m_sublayers;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto const& l) { return l.get() == this; });
    if (it != siblings.end())
        siblings.erase(it);
}

void Layer::setNeedsDisplay()
{
    // Only the first mark schedules a display, so repeated calls within a turn coalesce.
    if (m_needsDisplay)
        return;
    m_needsDisplay = true;
    RenderPass::scheduleDisplay(*this);
}

void Layer::displayIfNeeded()
{
    if (!m_needsDisplay)
        return;
    // The flag is cleared before display() so that display() can mark the layer again and be
    // scheduled anew.
    m_needsDisplay = false;
    display();
}

void Layer::addAnimation(LayerAnimation animation, std::string const& key)
{
    // A replaced animation is erased and appended, so its key moves to the end of animationKeys().
    auto it = std::find_if(m_animations.begin(), m_animations.end(), [&](auto const& entry) { return entry.first == key; });
    if (it != m_animations.end())
        m_animations.erase(it);
    m_animations.emplace_back(key, std::move(animation));
}

LayerAnimation const* Layer::animationForKey(std::string const& key) const
{
    for (auto const& [k, animation] : m_animations) {
        if (k == key)
            return &animation;
    }
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const
{
    std::vector<std::string> keys;
    for (auto const& entry : m_animations)
        keys.push_back(entry.first);
    return keys;
}

void Layer::removeAnimation(std::string const& key)
{
    std::erase_if(m_animations, [&](auto const& entry) { return entry.first == key; });
}

void Layer::removeAllAnimations()
{
    m_animations.clear();
    ViewAnimator::shared().interruptLayer(*this);
}

void Layer::renderInContext(RecordingContext& context) const
{
    if (m_hidden)
        return;
    context.save();
    // The transform applies about the position, which is the centre of the bounds.
    context.translate(m_position.x, m_position.y);
    if (!m_transform.isIdentity())
        context.concat(m_transform);
    context.translate(-m_bounds.size.width / 2 - m_bounds.origin.x, -m_bounds.size.height / 2 - m_bounds.origin.y);
    if (m_masksToBounds)
        context.clipToRect(m_bounds);
    if (m_backgroundColor) {
        context.setFillColor(*m_backgroundColor);
        if (m_cornerRadius > 0) {
            context.addPath(Path::roundedRect(m_bounds, m_cornerRadius));
            context.fillPath();
        } else {
            context.fillRect(m_bounds);
        }
    }
    if (m_contents)
        context.drawImage(m_contents, m_bounds);
    renderOwnContent(context);
    for (auto const& sublayer : m_sublayers)
        sublayer->renderInContext(context);
    // The border is stroked after the sublayers, so it lies on top of them. It is inset by half
    // its width so the stroke stays inside the bounds: a width of 2 insets by 1.
    if (m_borderWidth > 0 && m_borderColor) {
        context.setStrokeColor(*m_borderColor);
        context.setLineWidth(m_borderWidth);
        context.strokeRect(m_bounds.insetBy(m_borderWidth / 2, m_borderWidth / 2));
    }
    context.restore();
}

} // namespace ui
