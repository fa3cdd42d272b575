#include "platform/sdk/LocalNotifications.h"

#include <algorithm>

namespace sdk {

LocalNotifications& LocalNotifications::shared()
{
    static LocalNotifications notifications;
    return notifications;
}

void LocalNotifications::resetForTesting()
{
    shared().m_scheduled.clear();
}

void LocalNotifications::schedule(LocalNotification notification)
{
    m_scheduled.push_back(std::move(notification));
}

void LocalNotifications::cancel(LocalNotification const& notification)
{
    auto found = std::find(m_scheduled.begin(), m_scheduled.end(), notification);
    if (found != m_scheduled.end())
        m_scheduled.erase(found);
}

void LocalNotifications::cancelAll()
{
    m_scheduled.clear();
}

} // namespace sdk
