#include "app/records/share/VelmoShareVo.h"
