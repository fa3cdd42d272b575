#pragma once

#include "platform/base/Object.h"

#include <string>

namespace app {

// The page-view hooks that pages call when they come into view and when they leave it. No
// analytics sits behind them in this app: both do nothing.
class VelmoAnalysisManager final : public base::Object {
    BASE_CLASS(VelmoAnalysisManager)
public:
    static void trackPageViewBegin(std::string const&) { }
    static void trackPageViewEnd(std::string const&) { }
};

} // namespace app
