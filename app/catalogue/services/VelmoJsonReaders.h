#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

struct VelmoActivityVo;
struct VelmoBannerVo;
struct VelmoSoftVo;

// How the services read the JSON of their replies into records, where two services read the
// same thing the same way.
namespace jsonread {

std::optional<std::string> textOf(base::Value const& value);
// The value as an integer held to 32 bits: a larger one stops at the nearest end.
std::int32_t int32Of(base::Value const& value);

// The shop's credit level by the name of its symbol: 2 "cap", 1 "blue", 3 "crown"; 0 (red)
// for any other name.
std::int32_t creditLevel(base::Value const& name);

// One record for each JSON object of a list, in order; anything but a list gives none.
template<typename Reader>
base::Array recordsOf(base::Value const& list, Reader read)
{
    base::Array records;
    if (!list.isArray())
        return records;
    records.reserve(list.count());
    for (auto const& json : list.array()) {
        if (json.isDictionary())
            records.emplace_back(base::Value(read(json)));
    }
    return records;
}

// The "soft" object of the check-config reply: where the latest version is, and whether it
// must be installed. An empty record for anything but an object.
std::shared_ptr<VelmoSoftVo> softOf(base::Value const& json);

enum class BannerPictures {
    Phone,
    // Also the big picture, shown in place of the largest on a tablet.
    PhoneAndTablet,
};

// A banner of the home lists, with its child topics.
std::shared_ptr<VelmoBannerVo> bannerOf(base::Value const& json, BannerPictures pictures);

enum class ActivityList {
    Plain,
    // The hot activities: the second set of pictures ("..._url2") and the URL name.
    Hot,
};

// An activity of the home lists.
std::shared_ptr<VelmoActivityVo> activityOf(base::Value const& json, ActivityList list);

} // namespace jsonread

} // namespace app
