/*
 * Shows a bare screen with a back button, titled by its scene id, or by its class name when it was
 * built without a scene coder.
 */
#include "app/shell/QNPlaceholderVCL.h"

namespace app {

std::string QNPlaceholderVCL::sceneName() const
{
    return sceneCoder() ? sceneCoder()->sceneId : className();
}

void QNPlaceholderVCL::viewDidLoad()
{
    QNBaseVCL::viewDidLoad();
    qnAddBackButton();
    qnNaviTitleTextLabel(sceneName());
}

} // namespace app
