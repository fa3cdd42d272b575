#include "app/startup/records/VelmoConfigTipBVO.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

} // namespace app
