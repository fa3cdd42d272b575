#pragma once

#include "platform/ui/TapGesture.h"

namespace kd {

// The tap recogniser the waterfall view puts on its cells, a class of its own so that the view
// tells its recognisers from any others on the cells.
class TesselCollectionViewTapGestureRecognizer : public ui::TapGesture {
    BASE_CLASS(TesselCollectionViewTapGestureRecognizer)
public:
    static std::shared_ptr<TesselCollectionViewTapGestureRecognizer> create() { return std::make_shared<TesselCollectionViewTapGestureRecognizer>(); }
};

} // namespace kd
