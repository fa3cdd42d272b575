#include "app/account/records/VelmoTaobaoVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

} // namespace app
