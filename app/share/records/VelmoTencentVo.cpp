#include "app/share/records/VelmoTencentVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

} // namespace app
