/*
 * Gives the layer its view's picture as contents while the view is still alive.
 */
#include "framework/KDUI/KDImageLayer.h"

#include "framework/KDUI/KDImageView.h"

namespace kd {

void KDImageLayer::display()
{
    auto view = m_override.lock();
    if (!view) {
        Layer::display();
        return;
    }
    setContents(view->image());
}

} // namespace kd
