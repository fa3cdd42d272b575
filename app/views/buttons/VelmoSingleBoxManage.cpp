/*
 * Builds a row of radio boxes, tags each with its index and makes the manager the target of every
 * tap, so a tap, a reset or a fresh init all end in boxLayout restyling each box from
 * m_currentSelected.
 */
#include "app/views/buttons/VelmoSingleBoxManage.h"

#include "app/views/buttons/VelmoSingleBox.h"
#include "platform/ui/Control.h"

#include <algorithm>

namespace app {

std::shared_ptr<VelmoSingleBoxManage> VelmoSingleBoxManage::create(int total)
{
    auto manage = std::make_shared<VelmoSingleBoxManage>();
    manage->initWithSingleBoxTotalNumber(total);
    return manage;
}

void VelmoSingleBoxManage::initWithSingleBoxTotalNumber(int total)
{
    m_singleBoxArray.clear();
    m_singleBoxArray.reserve(5);
    auto self = base::sharedFrom(this);
    // std::max keeps at least one box: total 0 or -3 still makes box 0, which starts selected.
    for (int index = 0; index < std::max(total, 1); ++index) {
        auto box = VelmoSingleBox::create();
        box->addTarget(self, &VelmoSingleBoxManage::btnClick, ui::ControlEvent::TouchUpInside);
        // The tag is the only link back from a tapped box to its index; btnClick and boxLayout
        // read it.
        box->setTag(index);
        m_singleBoxArray.push_back(box);
    }
    boxLayout();
}

void VelmoSingleBoxManage::boxLayout()
{
    for (auto const& box : m_singleBoxArray) {
        if (box->tag() == m_currentSelected)
            box->changeSelectedStyle();
        else
            box->normalStyle();
    }
}

void VelmoSingleBoxManage::btnClick(ui::Control& box)
{
    m_currentSelected = box.tag();
    boxLayout();
}

void VelmoSingleBoxManage::resetBoxSelected(int index)
{
    // With 3 boxes, index 2 selects box 2, while index 5 or -1 falls back to box 0.
    bool exists = index >= 1 && index < static_cast<int>(m_singleBoxArray.size());
    m_currentSelected = exists ? index : 0;
    boxLayout();
}

} // namespace app
