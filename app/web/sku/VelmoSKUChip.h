#pragma once

#include "platform/ui/Label.h"

#include <cstdint>

namespace app {

// One value of a variant dimension in a SKU cell: a label whose looks follow its state, red when
// chosen, grey with a border when it can be chosen, pale and taking no taps when it can't (sold
// out, or not in stock with what is chosen). Made by VelmoSKUCell, owned by its chips' view. Main
// thread only.
class VelmoSKUChip : public ui::Label {
    BASE_CLASS(VelmoSKUChip)
public:
    static std::shared_ptr<VelmoSKUChip> create(ui::Rect frame = {}) { return make<VelmoSKUChip>(frame); }

    // A VelmoSKUPropertyVo selectState.
    std::int32_t selectState() const { return m_selectState; }
    void setSelectState(std::int32_t state);

private:
    std::int32_t m_selectState = -1;
};

} // namespace app
