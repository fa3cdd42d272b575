/*
 * Sets up the base screen, then titles it with its scene id.
 */
#include "app/shell/routes/PlaceholderScreen.h"

namespace app {

void PlaceholderScreen::initWithCoder(ui::SceneCoder const& coder)
{
    kd::KDBaseViewCTL::initWithCoder(coder);
    setTitle(coder.sceneId);
}

} // namespace app
