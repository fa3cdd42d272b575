#pragma once

#include "framework/Core/KDCoreDao.h"

namespace kd {

// The base of the app's table holders (the start log, the usage log); it adds nothing to
// KDCoreDao.
class KDBaseDao : public KDCoreDao {
    BASE_CLASS(KDBaseDao)
public:
    using KDCoreDao::KDCoreDao;
};

} // namespace kd
