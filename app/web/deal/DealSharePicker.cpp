/*
 * Attaches the share-channel picker to a page as a child controller, parked just below the page's
 * bottom edge, and detaches it again afterwards.
 */
#include "app/web/deal/DealSharePicker.h"

#include "app/navigation/QNForwardPages.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/share/VelmoShareVo.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace app::dealshare {

std::shared_ptr<ui::ViewController> addSharePicker(ui::ViewController& page, std::shared_ptr<VelmoShareVo> const& shareVo)
{
    auto picker = VelmoForwardSegue::LoadViewControllerFromStoryboard("VelmoShare", std::string("VelmoShareSelectVCL"));
    if (!picker)
        return nullptr;
    // The share record reaches the picker only when the picker is a KDBaseViewCTL. Any other
    // picker is added without parameters.
    if (auto kept = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(picker))
        kept->setParameters(base::Value(base::Dictionary { { "shareVo", base::Value(shareVo) } }));
    auto pickerView = picker->view();
    auto frame = pickerView->frame();
    // Setting y to the page's height puts the picker's top at the page's bottom edge. Its own size
    // and x are kept.
    frame.origin.y = page.view()->frame().height();
    pickerView->setFrame(frame);
    page.addChildViewController(picker);
    page.view()->addSubview(pickerView);
    return picker;
}

void removeSharePicker(std::shared_ptr<ui::ViewController> const& picker)
{
    // A QNForwardSharePicker is dismissed first. Any non-null picker is then taken out of its
    // superview and its parent, while a null picker does nothing.
    if (auto shown = std::dynamic_pointer_cast<QNForwardSharePicker>(picker))
        shown->dismissView();
    if (picker) {
        picker->view()->removeFromSuperview();
        picker->removeFromParentViewController();
    }
}

} // namespace app::dealshare
