#pragma once

#include "app/core/LbsModel.h"

#include <optional>

namespace app {

// A satellite position (degrees) moved to the offset datum that maps in China use. Positions
// outside China's box (longitude 72.004 to 137.8347, latitude 0.8293 to 55.8271) have no offset
// position. The input is first cut to 1/3686400 of a degree, as the published integer form of
// the offset reads it.
std::optional<Coordinate2D> offsetCoordinate(Coordinate2D position);

} // namespace app
