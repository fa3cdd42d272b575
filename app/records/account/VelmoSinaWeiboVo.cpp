#include "app/records/account/VelmoSinaWeiboVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

} // namespace app
