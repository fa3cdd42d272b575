/*
 * Keeps the app's list of scheduled local notifications and delivers each one at its fire date
 * through the main run loop. Every change to the list calls arm. arm drops the pending wakeup and
 * clock observer, then posts one wakeup for the earliest date and an observer that re-arms on a
 * significant time change. fireDue takes every notification now due off the list and re-arms for
 * the rest. It then passes each one, earliest first, to deliver, which tells the observer and then
 * either the delegate or the home-screen notices.
 */
#include "platform/sdk/LocalNotifications.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/TimeChange.h"

#include <algorithm>
#include <utility>

namespace sdk {

namespace {

// When a notification fires, in the clock's seconds: one without a date fires at once.
double fireSeconds(LocalNotification const& notification)
{
    return notification.fireDate ? notification.fireDate->seconds : 0.0;
}

// The app's delegate, when it takes local notifications.
void handToApp(LocalNotification const& notification)
{
    auto& application = ui::Application::shared();
    if (auto delegate = std::dynamic_pointer_cast<LocalNotificationDelegate>(application.delegate()))
        delegate->applicationDidReceiveLocalNotification(application, notification);
}

} // namespace

LocalNotifications& LocalNotifications::shared()
{
    static LocalNotifications notifications;
    return notifications;
}

void LocalNotifications::resetForTesting()
{
    auto& notifications = shared();
    notifications.m_scheduled.clear();
    notifications.m_observer = nullptr;
    notifications.arm();
}

void LocalNotifications::schedule(LocalNotification notification)
{
    m_scheduled.push_back(std::move(notification));
    arm();
}

void LocalNotifications::cancel(LocalNotification const& notification)
{
    auto found = std::find(m_scheduled.begin(), m_scheduled.end(), notification);
    if (found != m_scheduled.end())
        m_scheduled.erase(found);
    arm();
}

void LocalNotifications::cancelAll()
{
    m_scheduled.clear();
    arm();
}

void LocalNotifications::arm()
{
    auto& loop = base::RunLoop::main();
    // Each arm first cancels the previous wakeup and observer, so at most one of each is live;
    // std::exchange also zeroes the tokens, so the early return on an empty list leaves none
    // recorded.
    loop.cancel(std::exchange(m_due, 0));
    auto& center = base::NotificationCenter::defaultCenter();
    center.removeObserver(std::exchange(m_clockObserver, 0));
    if (m_scheduled.empty())
        return;
    auto const earliest = fireSeconds(*std::min_element(m_scheduled.begin(), m_scheduled.end(),
        [](auto const& a, auto const& b) { return fireSeconds(a) < fireSeconds(b); }));
    // The run loop keeps a date as a time from now; a clock set by hand moves the fire date.
    m_due = loop.postAt(earliest, [] { shared().fireDue(); });
    m_clockObserver = center.addObserver(ui::significantTimeChangeNotification, nullptr, [](base::Notification const&) { shared().arm(); });
}

void LocalNotifications::fireDue()
{
    m_due = 0;
    auto const now = base::Clock::nowSeconds();
    std::vector<LocalNotification> due;
    // The due notifications leave the list before any delivery, so code that schedules or cancels
    // during a delivery sees a list without them.
    std::erase_if(m_scheduled, [&](LocalNotification const& notification) {
        if (fireSeconds(notification) > now)
            return false;
        due.push_back(notification);
        return true;
    });
    // stable_sort keeps the scheduling order among equal dates: two notifications dated at 100 s
    // are delivered in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(), [](auto const& a, auto const& b) { return fireSeconds(a) < fireSeconds(b); });
    arm();
    for (auto const& notification : due)
        deliver(notification);
}

void LocalNotifications::deliver(LocalNotification const& notification)
{
    auto& application = ui::Application::shared();
    // Any state other than Background counts as in front.
    bool const inFront = application.applicationState() != ui::ApplicationState::Background;
    if (m_observer)
        m_observer(notification, inFront);
    if (inFront)
        return handToApp(notification);
    if (!notification.alertBody.empty())
        application.addNotice(notification.alertBody, [notification] { handToApp(notification); });
}

} // namespace sdk
