/*
 * Gives a value chip its colours and tap handling from its selection state, and keeps the state so
 * selectState() can report it.
 */
#include "app/web/sku/VelmoSKUChip.h"

#include "app/records/catalogue/VelmoSKURecords.h"
#include "platform/ui/Layer.h"

namespace app {

// Selected is red with white text; selectable is light grey with grey text and a 1 pt border. Any
// other value, including the initial -1, is paler and turns off user interaction, so the chip's
// tap gesture never reaches the cell. Only the selected case leaves the layer's border as it was.
void VelmoSKUChip::setSelectState(std::int32_t state)
{
    m_selectState = state;
    auto& looks = *layer();
    switch (state) {
    case VelmoSKUPropertyVo::selected:
        setBackgroundColor(ui::Color::rgba(232 / 255.0, 74 / 255.0, 106 / 255.0));
        setTextColor(ui::Color::whiteColor());
        setUserInteractionEnabled(true);
        break;
    case VelmoSKUPropertyVo::selectable:
        setBackgroundColor(ui::Color::rgba(236 / 255.0, 236 / 255.0, 236 / 255.0));
        setTextColor(ui::Color::rgba(113 / 255.0, 113 / 255.0, 113 / 255.0));
        looks.setBorderWidth(1);
        looks.setBorderColor(ui::Color::rgba(217 / 255.0, 217 / 255.0, 217 / 255.0));
        setUserInteractionEnabled(true);
        break;
    default:
        setBackgroundColor(ui::Color::rgba(247 / 255.0, 247 / 255.0, 247 / 255.0));
        setTextColor(ui::Color::rgba(213 / 255.0, 213 / 255.0, 213 / 255.0));
        looks.setBorderWidth(1);
        looks.setBorderColor(ui::Color::rgba(240 / 255.0, 240 / 255.0, 240 / 255.0));
        setUserInteractionEnabled(false);
        break;
    }
}

} // namespace app
