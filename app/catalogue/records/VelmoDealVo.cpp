#include "app/catalogue/records/VelmoDealVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

} // namespace app
