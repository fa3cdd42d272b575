#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The user's check-in and points state, kept and archived by the app state as its
// userScoreInfoVo. Nothing makes one: it exists only when an app-state archive holds it.
struct VelmoScoreVo : base::Object {
    BASE_CLASS(VelmoScoreVo)
public:
    bool checkInFinishToday = false;
    std::optional<std::string> checkInDateString;
    std::int32_t totalScore = 0;
    std::int32_t todayScore = 0;
    std::int32_t tomorrowScore = 0;
    std::int32_t continuousCheckInDays = 0;
    std::optional<std::string> queryCheckInInforDateString;
};

BASE_PROPERTIES(VelmoScoreVo, base::Object, checkInFinishToday, checkInDateString, totalScore, todayScore, tomorrowScore, continuousCheckInDays, queryCheckInInforDateString);

} // namespace app
