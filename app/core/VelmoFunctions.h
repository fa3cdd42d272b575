#pragma once

#include "platform/base/Date.h"

#include <memory>
#include <string>
#include <string_view>

// The app's shared free functions: price and discount texts for the list cells, deal and order
// pages; date tests on texts of the app's date form ("yyyy-MM-dd HH:mm:ss", device time zone)
// for the reminders and the usage log; the update decision; and two small device values. None
// keeps state. Main thread (the update decision and the hairline read the app state and the
// screen).
namespace app {

struct VelmoSoftVo;

// An order between two values, as the platform's comparisons report it.
enum class ComparisonResult : int {
    Ascending = -1,
    Same = 0,
    Descending = 1,
};

// Results of updateCheckCode.
constexpr int updateCodeNone = 33333;
constexpr int updateCodeRequired = 33334;
constexpr int updateCodeOptional = 33335;

// Whole-number prices without decimals, others with one: 10.04 and 9.96 give "10", 9.94 "9.9".
std::string formatPriceText(float price);
// The yuan text of a price in cents, six significant digits at most: 990 gives "9.9".
std::string centsToPriceText(int cents);
// The current price as tenths of the list price ("9.9" for 99 of 100); "10" when the list
// price is 0, "0" when the ratio is not a number.
std::string discountText(float listPrice, float price);

// YES when both dates fall on the same calendar day (year, month and day) in the device zone.
bool isSameDay(base::Date first, base::Date second);

// updateCodeNone when there is no record, the record's version is the running version or is
// not newer; updateCodeRequired when it is newer and must be installed; updateCodeOptional when
// it is newer otherwise. Versions compare as major, minor, patch numbers; a missing part counts
// as 0.
int updateCheckCode(std::shared_ptr<VelmoSoftVo> const& record);

// A text that doesn't read as a date counts as a time that never comes: hour 0, later than now,
// not within five minutes.
int hourOfDateText(std::string_view dateText);
// Ascending when the text's time is earlier than now, descending when later.
ComparisonResult compareDateTextWithNow(std::string_view dateText);
// YES when the text's time is at most 300 seconds from now; every past time is.
bool isDateTextWithinFiveMinutes(std::string_view dateText);

// The phone-number check that accepts every number.
bool alwaysYes(std::string_view ignored = {});
// Today as "yyyyMMdd".
std::string todayDateText();
// Half a point on a high-resolution phone wider than 320 pixels, one point otherwise (every
// tablet, a screen that reports no mode).
float hairlineWidth();
// Whole days from the local midnight that starts the date's day to now; 0 for a later date.
int daysSinceDate(base::Date date);

} // namespace app
