#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/ShownState.h"

#include <cstdint>

namespace app {

// One value of a variant dimension on the SKU page: a label whose looks follow its state, red
// when chosen, grey with a border when it can be chosen, pale and taking no taps when it can't
// (sold out, or not in stock with what is chosen). The screen text reads the state as a person
// sees it. Made by VelmoSKUCell, owned by its chips' view. Main thread only.
class VelmoSKUChip : public ui::Label
    , public ui::ShownState {
    BASE_CLASS(VelmoSKUChip)
public:
    static std::shared_ptr<VelmoSKUChip> create(ui::Rect frame = {}) { return make<VelmoSKUChip>(frame); }

    // A VelmoSKUPropertyVo selectState.
    std::int32_t selectState() const { return m_selectState; }
    void setSelectState(std::int32_t state);

    // "chosen", "greyed", or "" for a value that can be chosen.
    std::string shownState() const override;

private:
    std::int32_t m_selectState = -1;
};

} // namespace app
