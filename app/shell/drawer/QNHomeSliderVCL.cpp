/*
 * Fills the generic drawer with the app's two pages. The pages are instantiated from the Main
 * storyboard during decoding, before the view exists, and are attached as children only after the
 * base viewDidLoad has built their holder views. The destructor removes this object's notification
 * observers.
 */
#include "app/shell/drawer/QNHomeSliderVCL.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/StoryboardRegistry.h"

namespace app {

QNHomeSliderVCL::~QNHomeSliderVCL()
{
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void QNHomeSliderVCL::initWithCoder(ui::SceneCoder const& coder)
{
    QNSliderVCL::initWithCoder(coder);
    auto& storyboards = ui::StoryboardRegistry::shared();
    setLeftVCL(storyboards.instantiate("Main", "QNHomeLeftVCL"));
    setCenterVCL(storyboards.instantiate("Main", "QNHomeCenterVCL"));
}

void QNHomeSliderVCL::viewDidLoad()
{
    QNSliderVCL::viewDidLoad();
    initChildControllers();
}

} // namespace app
