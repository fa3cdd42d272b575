/*
 * Archives a check-in score record: the flag and four counts as bool and 32-bit integers, and the
 * two date texts as optional objects, each under its field's name.
 */
#include "app/orders/records/VelmoScoreVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

void VelmoScoreVo::encode(base::KeyedArchiver& coder) const
{
    coder.encodeBool(checkInFinishToday, "checkInFinishToday");
    coder.encodeObject(kd::optionalValue(checkInDateString), "checkInDateString");
    coder.encodeInt32(totalScore, "totalScore");
    coder.encodeInt32(todayScore, "todayScore");
    coder.encodeInt32(tomorrowScore, "tomorrowScore");
    coder.encodeInt32(continuousCheckInDays, "continuousCheckInDays");
    coder.encodeObject(kd::optionalValue(queryCheckInInforDateString), "queryCheckInInforDateString");
}

void VelmoScoreVo::decode(base::KeyedUnarchiver& coder)
{
    // Reads the keys that encode writes, one for one; the counts come back as the 32-bit integers
    // they were stored as.
    checkInFinishToday = coder.decodeBool("checkInFinishToday");
    checkInDateString = kd::decodeOptionalText(coder, "checkInDateString");
    totalScore = coder.decodeInt32("totalScore");
    todayScore = coder.decodeInt32("todayScore");
    tomorrowScore = coder.decodeInt32("tomorrowScore");
    continuousCheckInDays = coder.decodeInt32("continuousCheckInDays");
    queryCheckInInforDateString = kd::decodeOptionalText(coder, "queryCheckInInforDateString");
}

} // namespace app
