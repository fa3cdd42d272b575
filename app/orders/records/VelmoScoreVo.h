#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The user's check-in and points state, kept and archived by the app state as its
// userScoreInfoVo. Nothing makes one: it exists only when an app-state archive holds it.
struct VelmoScoreVo : base::Object
    , base::Coding {
    BASE_CLASS(VelmoScoreVo)
public:
    bool checkInFinishToday = false;
    std::optional<std::string> checkInDateString;
    std::int32_t totalScore = 0;
    std::int32_t todayScore = 0;
    std::int32_t tomorrowScore = 0;
    std::int32_t continuousCheckInDays = 0;
    std::optional<std::string> queryCheckInInforDateString;

    void encode(base::KeyedArchiver& coder) const override;
    void decode(base::KeyedUnarchiver& coder) override;
};

} // namespace app
