#pragma once

#include "platform/ui/Layer.h"

#include <memory>

namespace kd {

class KDImageView;

// The layer of a URL image view: it shows the view's picture as its contents, so a new picture
// reaches the screen without a drawing pass. The view is held weakly; a layer without one
// displays as a plain layer. Main thread only.
class KDImageLayer : public ui::Layer {
    BASE_CLASS(KDImageLayer)
public:
    static std::shared_ptr<KDImageLayer> create() { return std::make_shared<KDImageLayer>(); }

    std::shared_ptr<KDImageView> override() const { return m_override.lock(); }
    void setOverride(std::weak_ptr<KDImageView> view) { m_override = std::move(view); }

    void display() override;

private:
    std::weak_ptr<KDImageView> m_override;
};

} // namespace kd
