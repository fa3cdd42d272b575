#pragma once

namespace ui {

// Posted on the default centre when the clock was set (by hand, by the network, at a time-zone
// change) or midnight passed; object: none.
inline constexpr char const significantTimeChangeNotification[] = "ApplicationSignificantTimeChange";
// Posted after it when the calendar day changed; object: none.
inline constexpr char const calendarDayChangedNotification[] = "CalendarDayChanged";

// What the phone tells the app after its clock changed. Main thread.
void announceTimeChange(bool dayChanged);

} // namespace ui
