#include "app/share/records/VelmoShareVo.h"
