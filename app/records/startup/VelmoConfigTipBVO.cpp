#include "app/records/startup/VelmoConfigTipBVO.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

} // namespace app
