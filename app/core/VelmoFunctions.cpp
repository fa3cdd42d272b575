/*
 * Prices go through printf-style formatting. The date tests parse one fixed pattern and compare
 * the result with the current time. The update decision compares the record's version with the
 * running one from the app state, number by number. Nothing is cached: each call builds its
 * formatter and reads the clock anew.
 */
#include "app/core/VelmoFunctions.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/base/Calendar.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/ui/Screen.h"

#include <array>
#include <cmath>
#include <optional>

namespace app {

namespace {

constexpr char const* dateTextPattern = "yyyy-MM-dd HH:mm:ss";

// Null when the text doesn't match the pattern; each date test below turns that into its fallback
// answer.
std::optional<base::Date> dateOfText(std::string_view dateText)
{
    return base::DateFormatter(dateTextPattern).parse(dateText);
}

// Major, minor and patch; parts past the third are not read, missing ones count as 0.
std::array<int, 3> versionNumbers(std::optional<std::string> const& version)
{
    std::array<int, 3> numbers {};
    if (!version)
        return numbers;
    auto parts = base::split(*version, ".");
    // "2.10" gives {2, 10, 0}: the parts compare as numbers, so 2.10 is newer than 2.9.
    for (std::size_t i = 0; i < numbers.size() && i < parts.size(); ++i)
        numbers[i] = base::toInt(parts[i]);
    return numbers;
}

} // namespace

std::string formatPriceText(float price)
{
    auto whole = base::format("%.0f", price);
    auto oneDecimal = base::format("%.1f", price);
    // 7.0 gives "7" and "7.0", which match, so the result is "7"; 2.36 gives "2" and "2.4", which
    // don't, so it is "2.4".
    if (whole + ".0" == oneDecimal)
        return whole;
    return oneDecimal;
}

std::string centsToPriceText(int cents)
{
    // %g drops trailing zeros: 150 cents gives 1.5 and so "1.5".
    return base::format("%g", static_cast<float>(cents) / 100.0f);
}

std::string discountText(float listPrice, float price)
{
    // Checked before the division, so a zero list price never reaches it.
    if (listPrice == 0)
        return "10";
    // 80 of 100 gives 8.0 and so "8".
    float ratio = price / listPrice * 10;
    // Only a NaN price or list price gets here, since a zero list price has already returned.
    if (std::isnan(ratio))
        return "0";
    return formatPriceText(ratio);
}

bool isSameDay(base::Date first, base::Date second)
{
    auto a = base::Calendar::components(first);
    auto b = base::Calendar::components(second);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

int updateCheckCode(std::shared_ptr<VelmoSoftVo> const& record)
{
    if (!record)
        return updateCodeNone;
    auto const& current = VelmoDataModelSingleton::sharedInstance()->versions().currentVersion;
    // Equal texts end the check early. An unset running version reads as 0.0.0 below, so any
    // record version with a nonzero part is newer.
    if (current && current == record->version)
        return updateCodeNone;
    // Lexicographic over (major, minor, patch) is exactly "newer".
    bool newer = versionNumbers(record->version) > versionNumbers(current);
    if (!newer)
        return updateCodeNone;
    return record->mustUpdate ? updateCodeRequired : updateCodeOptional;
}

int hourOfDateText(std::string_view dateText)
{
    auto date = dateOfText(dateText);
    if (!date)
        return 0;
    return base::Calendar::components(*date).hour;
}

ComparisonResult compareDateTextWithNow(std::string_view dateText)
{
    auto date = dateOfText(dateText);
    if (!date)
        return ComparisonResult::Descending;
    auto now = base::Date::now();
    if (*date < now)
        return ComparisonResult::Ascending;
    if (*date > now)
        return ComparisonResult::Descending;
    return ComparisonResult::Same;
}

bool isDateTextWithinFiveMinutes(std::string_view dateText)
{
    auto date = dateOfText(dateText);
    if (!date)
        return false;
    // A time ten minutes ahead gives 600 and so NO.
    return date->secondsSince(base::Date::now()) <= 300;
}

bool alwaysYes(std::string_view)
{
    return true;
}

std::string todayDateText()
{
    return base::DateFormatter("yyyyMMdd").format(base::Date::now());
}

float hairlineWidth()
{
    auto mode = ui::Screen::main().currentModeSize();
    // A screen exactly 320 pixels wide gets a full point, since the test is strictly wider.
    if (mode && mode->width > 320 && !kd::isPad())
        return 0.5f;
    return 1.0f;
}

int daysSinceDate(base::Date date)
{
    // Counted from the day's midnight: for 23:00 yesterday and 01:00 today this is 25 hours, which
    // gives 1.
    double seconds = base::Date::now().secondsSince(base::Calendar::startOfDay(date));
    if (seconds < 0)
        return 0;
    // Truncates, so 47 hours gives 1.
    return static_cast<int>(seconds / 86400);
}

} // namespace app
