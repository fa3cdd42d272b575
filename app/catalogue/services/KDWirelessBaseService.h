#pragma once

#include "framework/Network/KDBaseService.h"

namespace app {

// The base of the callback-style wireless services (feedback, points, user manual,
// recommendations): it points them at the company API host, whose base URL is set when the
// service is made, before any subclass adds settings of its own. Main thread only.
class KDWirelessBaseService : public kd::KDBaseService {
    BASE_CLASS(KDWirelessBaseService)
public:
    KDWirelessBaseService();
};

} // namespace app
