#pragma once

#include "platform/base/Date.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Application;
}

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

// An application delegate that takes the local notifications handed to the app: one that fired
// while the app was in front, or the one whose notice a person tapped to bring it back. A
// delegate without it hears nothing of them. Optional.
class LocalNotificationDelegate {
public:
    virtual ~LocalNotificationDelegate() = default;
    virtual void applicationDidReceiveLocalNotification(ui::Application& application, LocalNotification const& notification) = 0;
};

// The system's list of scheduled local notifications for the app. It belongs to the system,
// not to the process: what is scheduled stays until it is cancelled or fires.
//
// At its fire date on the phone's clock (a date already past, or none, fires at once; a clock
// set by hand moves it, as the phone's settings do) a notification leaves the list and is
// delivered: with the app in front, to the application delegate (LocalNotificationDelegate);
// with the app in the background, as a notice on the home screen (ui::Application's notices)
// whose tap brings the app back and hands it the notification. One without a text shows no
// notice. Main thread only.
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

    // Told of each notification as it is delivered, and whether the app was in front (the host
    // program says what the phone did).
    using DeliveryObserver = std::function<void(LocalNotification const&, bool inFront)>;
    void setDeliveryObserver(DeliveryObserver observer) { m_observer = std::move(observer); }

private:
    // Waits for the earliest fire date, and follows changes of the phone's clock meanwhile.
    void arm();
    void fireDue();
    void deliver(LocalNotification const& notification);

    std::vector<LocalNotification> m_scheduled;
    DeliveryObserver m_observer;
    base::RunLoop::Token m_due = 0;
    std::uint64_t m_clockObserver = 0;
};

} // namespace sdk
