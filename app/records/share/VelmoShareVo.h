#pragma once

#include "framework/share/KDShareVo.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The channel tags by which buttons, share records, finish callbacks, link tags and usage
// events name a share channel.
namespace VelmoShareChannel {
inline constexpr std::int32_t qqFriend = 2232;
inline constexpr std::int32_t qZone = 2233;
inline constexpr std::int32_t qqMicroBlog = 2234;
inline constexpr std::int32_t sinaWeibo = 2235;
inline constexpr std::int32_t renren = 2236;
inline constexpr std::int32_t sms = 2237;
inline constexpr std::int32_t weixinChat = 2238;
inline constexpr std::int32_t weixinMoments = 2239;
}

// The share record the app's pages hand to the share screens: the library's record plus the
// channel it is meant for and the text the edit page counts after the user's own words (it is
// not sent; the preview text is). Archives and copies carry only the library's fields, so they
// come back with no channel and no suffix. A plain value of the main thread.
struct VelmoShareVo : kd::KDShareVo {
    BASE_CLASS(VelmoShareVo)
public:
    std::int32_t shareToTag = 0;
    std::optional<std::string> messageSuffix;
};

BASE_PROPERTIES(VelmoShareVo, kd::KDShareVo, shareToTag, messageSuffix);
BASE_PROPERTY_RULES(VelmoShareVo, { .notArchived = { "shareToTag", "messageSuffix" }, .notCopied = { "shareToTag", "messageSuffix" } });

} // namespace app
