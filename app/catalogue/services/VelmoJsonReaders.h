#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// The largest amount (in cents), count and points a screen shows; a larger one is no real value.
// (Prices are shown with six significant digits: up to ¥100,000 that never needs an exponent.)
inline constexpr std::int64_t kMostCents = 10'000'000;
inline constexpr std::int64_t kMostCount = 100'000'000;
inline constexpr std::int64_t kMostPoints = 10'000'000;

// A whole number from 0 to `most`, as a screen may show it: a JSON integer, a double without a
// fraction, or text that begins with one (the app's leading-number rule). None for anything else
// (missing, null, negative, fractional, past `most`, no number), so nothing made up reaches a
// screen.
std::optional<std::int64_t> countOf(base::Value const& value, std::int64_t most);
// countOf() held to 32 bits, -1 for none: the form of the records' shown numbers.
std::int32_t shownInt32Of(base::Value const& value, std::int64_t most);

// shownInt32Of() for a field of `record`: a value given but not taken is noted (noteDropped) as
// `dropped`.
std::int32_t shownNumber(base::Value const& value, std::int64_t most, std::string_view record, std::string_view dropped);
// The deals of a list less those it can't show, without an id or a title (noted in the log).
base::Array showableDeals(base::Array deals);

// Says in the log, once per run for each record and kind of drop, what a reader dropped
// ("price values out of range"); never a value itself.
void noteDropped(std::string_view record, std::string_view what);
// Lets every drop be noted again (tests).
void forgetDroppedNotes();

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
