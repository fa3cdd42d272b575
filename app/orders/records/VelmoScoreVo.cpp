#include "app/orders/records/VelmoScoreVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

} // namespace app
