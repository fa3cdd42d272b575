/*
 * Reads fields of parsed JSON replies into the catalogue's records and numbers. Number fields go
 * through wholeNumberOf, which takes JSON integers, doubles and numeric text and holds each to 64
 * bits. shownNumber then keeps a value only within a screen's range and reports what it rejects
 * through noteDropped. noteDropped logs each pair of record and reason once per run, using a
 * mutex-guarded set that forgetDroppedNotes clears. The record builders (softOf, bannerOf,
 * activityOf) read fixed keys into fresh shared records, and bannerOf uses recordsOf for its child
 * topics.
 */
#include "app/catalogue/services/VelmoJsonReaders.h"

#include "app/records/catalogue/VelmoActivityVo.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/base/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>

namespace app::jsonread {

std::optional<std::string> textOf(base::Value const& value)
{
    return kd::optionalText(value);
}

std::int32_t int32Of(base::Value const& value)
{
    // Clamps instead of casting, so 3,000,000,000 reads as 2,147,483,647 and -3,000,000,000 as
    // -2,147,483,648.
    auto number = value.toInt64();
    if (number > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (number < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(number);
}

namespace {

// The value of a number that `text` begins with when it is written with an exponent: digits, an
// optional fraction, then "e" or "E", an optional sign and at least one digit. None for a number
// without an exponent. One past the range of a double (either way) is not a number.
std::optional<double> scientificValue(std::string_view text)
{
    double real = 0;
    // from_chars takes no leading white space or "+", so leadingWholeNumber strips both, and the
    // minus sign, before calling here.
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), real);
    // Only the characters from_chars consumed are searched. "12e" consumes just "12" and so gives
    // none, while "1.99e3元" consumes "1.99e3" and gives 1990. A failed parse consumes nothing and
    // also gives none.
    if (std::string_view(text.data(), static_cast<std::size_t>(end - text.data())).find_first_of("eE") == std::string_view::npos)
        return std::nullopt;
    // On result_out_of_range `real` is left as it was, so NaN marks the case; cutTowardZero reads
    // NaN as the largest int64.
    return error == std::errc::result_out_of_range ? std::numeric_limits<double>::quiet_NaN() : real;
}

// 2^63, the smallest double past the int64 range; casting a double at or above it is not defined.
constexpr double int64Edge = 9.2233720368547758e18;

std::int64_t cutTowardZero(double real)
{
    // NaN is checked first because every comparison with it is false, so it would otherwise reach
    // the cast.
    if (std::isnan(real) || real >= int64Edge)
        return std::numeric_limits<std::int64_t>::max();
    if (real <= -int64Edge)
        return std::numeric_limits<std::int64_t>::min();
    // The cast cuts toward zero: 19.9 gives 19 and -19.9 gives -19.
    return static_cast<std::int64_t>(real);
}

std::optional<std::int64_t> leadingWholeNumber(std::string_view text)
{
    // Only space, tab, CR and LF count as white space here.
    auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    bool const negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    // npos becomes text.size() when the text is all digits. For example "+42kg" leaves "42kg", so
    // digits is 2.
    auto digits = std::min(text.find_first_not_of("0123456789"), text.size());
    // A sign or fraction with no digit before it, such as "-" or ".5", gives none.
    if (digits == 0)
        return std::nullopt;
    if (auto exponent = scientificValue(text))
        return cutTowardZero(negative ? -*exponent : *exponent);
    // Past 18 digits the number is past any range a record takes.
    if (digits > 18)
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    // With at most 18 digits the value stays below 10^18, so stoll cannot overflow and neither can
    // the negation below. Example: "  -042 km" gives -42.
    auto number = std::stoll(std::string(text.substr(0, digits)));
    return negative ? -number : number;
}

} // namespace

std::optional<std::int64_t> wholeNumberOf(base::Value const& value)
{
    // Truth values fall through to none, as do lists and objects.
    if (value.isInt())
        return value.toInt64();
    if (value.isDouble())
        return cutTowardZero(value.toDouble());
    if (value.isText())
        return leadingWholeNumber(value.text());
    return std::nullopt;
}

std::int32_t shownNumber(base::Value const& value, std::int64_t most, NoNumber noNumber, std::string_view record,
    std::string_view dropped)
{
    constexpr std::int32_t unknown = -1;
    auto number = wholeNumberOf(value);
    if (!number) {
        // Text reaches here only when it has no leading number. Bool, list and object values are
        // not in this set, so they give -1 in either mode.
        bool const givesNone = value.isNilOrNull() || value.isText();
        if (givesNone && noNumber == NoNumber::Zero)
            return 0;
        // An absent or null value is never noted; text without a number is noted only under
        // NoNumber::Unknown.
        if (!value.isNilOrNull())
            noteDropped(record, dropped);
        return unknown;
    }
    // The upper bound is also held to 32 bits. Example: with kMostCents, 12,345,678 cents is past
    // 10,000,000, so it reads as -1 and is noted as `dropped`.
    if (*number < 0 || *number > std::min<std::int64_t>(most, std::numeric_limits<std::int32_t>::max())) {
        noteDropped(record, dropped);
        return unknown;
    }
    return static_cast<std::int32_t>(*number);
}

base::Array showableDeals(base::Array deals)
{
    // A deal without a title still shows (its price, its picture) and opens by its id.
    auto showable = [](base::Value const& record) {
        // A row that objectAs does not give as a VelmoDealVo is dropped the same as one without an
        // id.
        auto deal = record.objectAs<VelmoDealVo>();
        return deal && deal->dealId > 0;
    };
    // stable_partition keeps the kept deals in reply order. The rest end up after `kept` and are
    // erased.
    auto kept = std::stable_partition(deals.begin(), deals.end(), showable);
    if (kept != deals.end()) {
        // One note covers any number of rows dropped from one list.
        noteDropped("VelmoDealVo", "list rows without an id");
        deals.erase(kept, deals.end());
    }
    return deals;
}

namespace {

std::mutex droppedMutex;
// The keys already logged, each "record: what"; read and written only under droppedMutex.
std::set<std::string, std::less<>> droppedNotes;

} // namespace

void forgetDroppedNotes()
{
    std::lock_guard lock(droppedMutex);
    // After this, the next noteDropped of any key logs again.
    droppedNotes.clear();
}

void noteDropped(std::string_view record, std::string_view what)
{
    auto& mutex = droppedMutex;
    auto& noted = droppedNotes;
    std::string key = std::string(record) + ": " + std::string(what);
    {
        std::lock_guard lock(mutex);
        // insert gives false for a key already held, so a repeat returns without logging.
        if (!noted.insert(key).second)
            return;
    }
    // The log line is written after the lock is released, so the mutex guards only the set.
    base::logLine("records: " + std::string(record) + " drops " + std::string(what));
}

std::int32_t creditLevel(base::Value const& name)
{
    // Any value other than text reads as 0, null and absent included, as does text with any other
    // name.
    if (!name.isText())
        return 0;
    auto const& text = name.text();
    if (text == "cap")
        return 2;
    if (text == "blue")
        return 1;
    if (text == "crown")
        return 3;
    return 0;
}

std::shared_ptr<VelmoSoftVo> softOf(base::Value const& json)
{
    auto soft = std::make_shared<VelmoSoftVo>();
    // The record keeps its defaults here, so the caller gets a record rather than a null pointer.
    if (!json.isDictionary())
        return soft;
    soft->url = textOf(json["url"]);
    soft->minVersion = textOf(json["min_version"]);
    soft->version = textOf(json["version"]);
    // This key is hyphenated, unlike the others.
    soft->mustUpdate = json["must-update"].toBool();
    soft->softDescription = textOf(json["description"]);
    return soft;
}

std::shared_ptr<VelmoBannerVo> bannerOf(base::Value const& json, BannerPictures pictures)
{
    auto banner = std::make_shared<VelmoBannerVo>();
    banner->bannerId = json.get("id");
    banner->bannerType = json.get("banner_type");
    banner->title = textOf(json["title"]);
    banner->value = textOf(json["value"]);
    banner->dealUrl = textOf(json["deal_url"]);
    banner->wapUrl = textOf(json["wap_url"]);
    banner->bigImageUrl = textOf(json["image_largest_ios_url"]);
    // Under BannerPictures::Phone, imageBigUrl keeps its default and bigImageUrl keeps the largest
    // picture.
    if (pictures == BannerPictures::PhoneAndTablet) {
        banner->imageBigUrl = textOf(json["image_big_ios_url"]);
        // On a tablet the big URL replaces the largest one exactly as read, a missing one
        // included.
        if (kd::isPad())
            banner->bigImageUrl = banner->imageBigUrl;
    }
    banner->normalImageUrl = textOf(json["image_middle_ios_url"]);
    banner->smallImageUrl = textOf(json["image_little_ios_url"]);
    banner->show_model = json["show_model"].toBool();
    banner->detailString = textOf(json["detail"]);
    auto const& children = json["child_topics"];
    // An absent value, a non-list or an empty list leaves childTopics at its default instead of an
    // empty array.
    if (children.isArray() && children.count() > 0) {
        // recordsOf skips list entries that are not objects.
        banner->childTopics = recordsOf(children, [](base::Value const& child) {
            auto topic = std::make_shared<VelmoActivityVo>();
            topic->bannerType = child.get("banner_type");
            topic->mImageUrl = textOf(child["image_ios_url"]);
            topic->title = textOf(child["title"]);
            topic->value = textOf(child["value"]);
            return topic;
        });
    }
    return banner;
}

std::shared_ptr<VelmoActivityVo> activityOf(base::Value const& json, ActivityList list)
{
    bool const hot = list == ActivityList::Hot;
    auto activity = std::make_shared<VelmoActivityVo>();
    activity->bannerType = json.get("banner_type");
    activity->dealUrl = textOf(json["deal_url"]);
    activity->activityId = json.get("id");
    activity->lImageUrl = textOf(json[hot ? "image_largest_ios_url2" : "image_largest_ios_url"]);
    activity->mImageUrl = textOf(json[hot ? "image_middle_ios_url2" : "image_middle_ios_url"]);
    activity->sImageUrl = textOf(json[hot ? "image_little_ios_url2" : "image_little_ios_url"]);
    activity->title = textOf(json["title"]);
    activity->value = textOf(json["value"]);
    // int32Of clamps an over-large status to the 32-bit range.
    activity->status = int32Of(json["status"]);
    activity->wapUrl = textOf(json["wap_url"]);
    activity->show_model = json["show_model"].toBool();
    activity->detailString = textOf(json["detail"]);
    activity->ext = textOf(json["ext"]);
    if (hot)
        activity->urlName = textOf(json["url_name"]);
    return activity;
}

} // namespace app::jsonread
