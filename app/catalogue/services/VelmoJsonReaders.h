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

// The largest amount (in cents) and count a screen shows; a larger one is no real value.
// (Prices are shown with six significant digits: up to ¥100,000 that never needs an exponent.)
inline constexpr std::int64_t kMostCents = 10'000'000;
inline constexpr std::int64_t kMostCount = 100'000'000;

// A whole number as the records read their number fields: a JSON number with its fraction cut
// toward zero, or the number text begins with after white space and a sign (its whole spelling
// when written with an exponent, "1.99e3元" is 1990; else its leading digits, "19.9" is 19). None
// for anything else: absent, null, text without a number, a truth value, a list or an object. A
// number past 64 bits (or not a number) stops at the nearest end, so it falls outside any range.
std::optional<std::int64_t> wholeNumberOf(base::Value const& value);

// What a shown number reads as when the reply gives none (absent, null, text without a number).
enum class NoNumber {
    // 0, as every number field of a record reads.
    Zero,
    // -1, "unknown": where 0 would put a made-up figure on screen (a price of ¥0, a 0折 discount).
    Unknown,
};

// A number field of `record` that a screen shows, from 0 to `most` (and 32 bits): wholeNumberOf()
// of the value; `noNumber` when the value gives none; -1 ("unknown") for a number past that
// range, negative ones among them, or a value of another kind. A value given but not taken is
// noted (noteDropped) as `dropped`.
std::int32_t shownNumber(base::Value const& value, std::int64_t most, NoNumber noNumber, std::string_view record,
    std::string_view dropped);
// The deals of a list less those without a usable id (noted in the log): nothing could open them.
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
