/*
 * Once the view loads, embeds the personal centre scene as a child page sized to this page's
 * bounds. When the storyboard yields nothing, the page stays empty.
 */
#include "app/shell/drawer/QNHomeLeftVCL.h"

#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/View.h"

namespace app {

void QNHomeLeftVCL::viewDidLoad()
{
    QNTableVCL::viewDidLoad();
    auto centre = ui::StoryboardRegistry::shared().instantiateInitial("QNPersonalCenter");
    if (!centre)
        return;
    addChildViewController(centre);
    auto root = view();
    auto page = centre->view();
    root->addSubview(page);
    page->setFrame(root->bounds());
}

} // namespace app
