/*
 * Posts the significant-time-change notification on the default centre, then, only when dayChanged
 * is set, the day-changed one.
 */
#include "platform/ui/TimeChange.h"

#include "platform/base/NotificationCenter.h"

namespace ui {

void announceTimeChange(bool dayChanged)
{
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(significantTimeChangeNotification);
    if (dayChanged)
        center.post(calendarDayChangedNotification);
}

} // namespace ui
