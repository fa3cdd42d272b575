#pragma once

#include "platform/base/Object.h"

#include <memory>
#include <vector>

namespace ui {
class Control;
}

namespace app {

class VelmoSingleBox;

// A set of radio boxes of which exactly one is selected; each box's tag is its index. The
// manager makes and styles the boxes; placing them in a view is the owner's task. Main thread
// only.
class VelmoSingleBoxManage : public base::Object {
    BASE_CLASS(VelmoSingleBoxManage)
public:
    // At least one box, the first selected.
    static std::shared_ptr<VelmoSingleBoxManage> create(int total);
    void initWithSingleBoxTotalNumber(int total);

    // Selected box styled as selected, every other as normal.
    void boxLayout();
    // A tapped box becomes the selected one.
    void btnClick(ui::Control& box);
    // Selects box `index`, or box 0 when there is no such box.
    void resetBoxSelected(int index);

    std::vector<std::shared_ptr<VelmoSingleBox>> const& singleBoxArray() const { return m_singleBoxArray; }
    void setSingleBoxArray(std::vector<std::shared_ptr<VelmoSingleBox>> boxes) { m_singleBoxArray = std::move(boxes); }
    int currentSelected() const { return m_currentSelected; }

private:
    std::vector<std::shared_ptr<VelmoSingleBox>> m_singleBoxArray;
    int m_currentSelected = 0;
};

} // namespace app
