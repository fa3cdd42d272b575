#pragma once

#include "platform/base/Value.h"
#include "platform/ui/Geometry.h"

#include <memory>

// The spinner-and-text that both load-more cells (table and grid) lay across themselves to show
// a VelmoLoadMoreItem. Main thread only.
namespace app {

class VelmoActivityLabel;

// The label a load-more cell starts with: VelmoLoadMoreCell::initialText in the 16-point system font,
// spinning.
std::shared_ptr<VelmoActivityLabel> makeLoadMoreCellLabel();
// Lays the label over `bounds` and, when `object` is a VelmoLoadMoreItem, shows its text (if it has
// one) and runs the spinner exactly while it loads.
void layoutLoadMoreCellLabel(VelmoActivityLabel& label, ui::Rect bounds, base::Value const& object);

} // namespace app
