#include "app/account/records/VelmoSinaWeiboVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

} // namespace app
