#pragma once

#include "platform/base/Date.h"
#include "platform/base/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace sdk {

// A notice the system shows at a set time, even when the app is not running.
struct LocalNotification {
    static constexpr char const* defaultSoundName = "default";

    std::optional<base::Date> fireDate;
    std::string soundName;
    int applicationIconBadgeNumber = 0;
    std::string alertBody;
    base::Dictionary userInfo;

    friend bool operator==(LocalNotification const&, LocalNotification const&) = default;
};

// The system's list of scheduled local notifications for the app. It belongs to the system,
// not to the process: what is scheduled stays until it is cancelled. Nothing is shown here; the
// list is what tests read. Main thread only.
class LocalNotifications {
public:
    static LocalNotifications& shared();
    static void resetForTesting();

    void schedule(LocalNotification notification);
    // In the order they were scheduled.
    std::vector<LocalNotification> const& scheduled() const { return m_scheduled; }
    // Cancels the first scheduled notification equal to the one given.
    void cancel(LocalNotification const& notification);
    void cancelAll();

private:
    std::vector<LocalNotification> m_scheduled;
};

} // namespace sdk
