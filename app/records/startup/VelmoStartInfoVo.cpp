/*
 * Copies a start advert and checks whether its time window includes a given moment.
 */
#include "app/records/startup/VelmoStartInfoVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"
#include "platform/base/DateFormatter.h"

namespace app {

std::shared_ptr<VelmoStartInfoVo> VelmoStartInfoVo::copy() const
{
    auto copy = std::make_shared<VelmoStartInfoVo>();
    base::copyProperties(*this, *copy);
    return copy;
}

bool VelmoStartInfoVo::isCurrent(base::Date now) const
{
    // Both bounds are parsed with this one pattern on every call.
    base::DateFormatter const formatter("yyyy-MM-dd HH:mm:ss");
    auto parsed = [&](std::optional<std::string> const& text) { return text ? formatter.parse(*text) : std::nullopt; };
    // The bounds are inclusive: a now equal to the begin time or to the expiry still passes.
    if (auto begin = parsed(beginTime); begin && now.seconds < begin->seconds)
        return false;
    if (auto expiry = parsed(expireTime); expiry && now.seconds > expiry->seconds)
        return false;
    return true;
}

} // namespace app
