/*
 * Keeps two process-wide stores of deals on disk: deals the user wants a sale-start reminder for,
 * which come with local notifications, and deals kept for a group-opening reminder, which have
 * none. Each store is created by Singleton::get through load, which moves the cache file written
 * last run over the documents file and then unarchives that documents file. Every change writes
 * the whole array back to the cache path with archive(). Sale-start notifications carry
 * "remindTime" and "type" in their user info, and one stands per begin time. Scheduling for a time
 * goes through createStartSellRemindNotification, which cancels that time's notifications before
 * scheduling one with the new count.
 */
#include "app/startup/reminders/VelmoStartSellSingleton.h"

#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "platform/base/Calendar.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/FileManager.h"
#include "platform/base/Format.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/Singleton.h"
#include "platform/sdk/LocalNotifications.h"

#include <mutex>

namespace app {

namespace {

// Used both to parse remindTime in calRemindDate and createAllNotification; a begin time in any
// other form parses to nothing, so it never gets a notification.
constexpr char const* timePattern = "yyyy-MM-dd HH:mm:ss";
// The first %d receives the number of deals of that time, the second the hour of the begin time
// (see scheduleNotification).
constexpr char const* alertFormat = "您设置的%d个在%d点开卖的宝贝，将在5分钟后开卖！";
// A file holds the deals a person set reminders for, a few kilobytes each: thousands of them fit.
// A larger file is none the app wrote, and is set aside unread.
constexpr std::uint64_t reminderFileLimit = 8 * 1024 * 1024;

// The folder archive() writes to; load moves this file away at the next start.
std::string cachePath(char const* name)
{
    return base::FileManager::join(kd::KDFileUtil::getBaseDir(), name);
}

// The folder load reads from after moving the cache file over it.
std::string documentsPath(char const* name)
{
    return base::FileManager::join(kd::KDFileUtil::getDocumentBaseDir(), name);
}

// Moves the file written in the last run over the one read at start, then reads that one.
// NOTE: the documents file is read even when there was nothing to move, so a run that changed
// nothing doesn't lose the reminders at the following start.
template<typename T>
std::shared_ptr<T> load(char const* name)
{
    auto const written = cachePath(name);
    auto const read = documentsPath(name);
    if (base::FileManager::exists(written))
        kd::KDFileUtil::moveFile(written, read, /*forceMove=*/true);
    // A file over the limit, an unreadable file or an archive of another type yields no object
    // here.
    if (auto stored = base::KeyedUnarchiver::unarchiveFile(read, reminderFileLimit).objectAs<T>())
        return stored;
    // Falls back to an empty store, so a missing or bad file starts the user with no reminders
    // rather than failing.
    return T::allocWithZone();
}

// Both stores key their records by this stored id.
std::int64_t idOf(base::Value const& record)
{
    return record.get("dealId").toInt64();
}

// Linear scan that returns the first match, or -1 when absent; the save paths keep ids unique, so
// the first match is the only one.
std::ptrdiff_t indexOfDeal(base::Array const& records, std::int64_t dealId)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (idOf(records[i]) == dealId)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// A deal without a beginTime is stored with an empty remindTime, which calRemindDate turns into no
// date, so no notification is made for it.
std::string remindTimeOf(VelmoDealVo const& deal)
{
    return deal.beginTime.value_or(std::string());
}

// Only the text "remindTime" is compared, not "type"; a notification without that key, or with a
// non-text value, never matches.
bool isRemindTime(sdk::LocalNotification const& notification, std::string const& remindTime)
{
    auto const* time = notification.userInfo.find("remindTime");
    return time && time->isText() && time->text() == remindTime;
}

} // namespace

std::shared_ptr<VelmoStartSellSingleton> VelmoStartSellSingleton::sharedInstance()
{
    // The first call loads the store from disk; later calls return that same instance.
    return base::Singleton<VelmoStartSellSingleton>::get([] { return load<VelmoStartSellSingleton>(fileName); });
}

std::shared_ptr<VelmoStartSellSingleton> VelmoStartSellSingleton::allocWithZone()
{
    return base::Singleton<VelmoStartSellSingleton>::makeUnlessShared([] { return std::shared_ptr<VelmoStartSellSingleton>(new VelmoStartSellSingleton); });
}

void VelmoStartSellSingleton::resetForTesting()
{
    base::Singleton<VelmoStartSellSingleton>::reset();
}

bool VelmoStartSellSingleton::archive() const
{
    // sharedFrom needs this store to be owned by a shared_ptr, which allocWithZone ensures; the
    // const_cast only serves that call.
    return base::KeyedArchiver::archiveToFile(base::sharedFrom(const_cast<VelmoStartSellSingleton*>(this)), cachePath(fileName));
}

void VelmoStartSellSingleton::encode(base::KeyedArchiver& coder) const
{
    coder.encodeObject(m_startSellArray, "startSellArray");
}

void VelmoStartSellSingleton::decode(base::KeyedUnarchiver& coder)
{
    auto array = coder.decodeObject("startSellArray");
    // A missing or non-array value leaves the store empty instead of failing the decode.
    m_startSellArray = array.isArray() ? array.array() : base::Array();
}

void VelmoStartSellSingleton::saveStartSell(std::shared_ptr<VelmoDealVo> const& deal)
{
    // A null deal or an id already stored does nothing: no archive and no new notification.
    if (!deal || indexOfDeal(m_startSellArray, deal->dealId) >= 0)
        return;
    base::Dictionary record {
        { "dealId", deal->dealId },
        { "remindTime", remindTimeOf(*deal) },
        { "dealVo", std::static_pointer_cast<base::Object>(deal) },
    };
    // Inserting at the front keeps the newest reminder first.
    m_startSellArray.insert(m_startSellArray.begin(), base::Value(std::move(record)));
    archive();
    createStartSellRemindNotification(deal);
}

void VelmoStartSellSingleton::createStartSellRemindNotification(std::shared_ptr<VelmoDealVo> const& deal)
{
    if (!deal)
        return;
    auto const time = remindTimeOf(*deal);
    // Cancels the time's current notification and counts the stored records, the new one included;
    // e.g. a third deal at a time cancels the notification counting 2 and leads to one counting 3.
    auto const count = getSameTimeRemindCount(time);
    // Zero when no stored record has this time, e.g. for a deal that was never saved: its time's
    // notifications are cancelled and none replaces them.
    if (count == 0)
        return;
    scheduleNotification(time, count);
}

void VelmoStartSellSingleton::scheduleNotification(std::string const& remindTime, int count)
{
    auto fireDate = calRemindDate(remindTime);
    // No date (empty or unparsable time) means nothing is scheduled.
    if (!fireDate)
        return;
    // Adding the 300 seconds back gives the begin time, whose hour goes into the text; e.g. a
    // begin of 10:02:00 fires at 09:57:00 and names hour 10.
    auto const begin = fireDate->addingSeconds(remindAhead);
    sdk::LocalNotification notification;
    notification.fireDate = fireDate;
    notification.soundName = sdk::LocalNotification::defaultSoundName;
    notification.applicationIconBadgeNumber = 0;
    notification.alertBody = base::format(alertFormat, count, base::Calendar::components(begin).hour);
    // These two keys are what isRemindTime and clearAllNotification look for to find this
    // notification again.
    notification.userInfo = base::Dictionary { { "remindTime", remindTime }, { "type", notificationType } };
    sdk::LocalNotifications::shared().schedule(std::move(notification));
}

int VelmoStartSellSingleton::getSameTimeRemindCount(std::string const& remindTime)
{
    auto& notifications = sdk::LocalNotifications::shared();
    // Iterates a copy of the scheduled list, so cancelling inside the loop does not change what is
    // being walked.
    auto const scheduled = notifications.scheduled();
    for (auto const& notification : scheduled) {
        if (isRemindTime(notification, remindTime))
            notifications.cancel(notification);
    }
    // Counts stored records, not notifications, so the result no longer depends on what was just
    // cancelled.
    return static_cast<int>(getStartSellByRemindTime(remindTime).size());
}

std::optional<base::Date> VelmoStartSellSingleton::calRemindDate(std::optional<std::string> const& remindTime)
{
    // A null or empty time gives no date before any parsing is tried.
    if (!remindTime || remindTime->empty())
        return std::nullopt;
    auto date = base::DateFormatter(timePattern).parse(*remindTime);
    if (!date)
        return std::nullopt;
    // Fires 300 seconds before the parsed begin time.
    return date->addingSeconds(-remindAhead);
}

std::optional<base::Dictionary> VelmoStartSellSingleton::getStartSellByDealId(std::int64_t dealId) const
{
    auto const index = indexOfDeal(m_startSellArray, dealId);
    if (index < 0)
        return std::nullopt;
    // Returns a copy of the record; changing it does not touch the store.
    return m_startSellArray[static_cast<std::size_t>(index)].dictionary();
}

base::Array VelmoStartSellSingleton::getStartSellByRemindTime(std::string const& remindTime) const
{
    base::Array found;
    for (auto const& record : m_startSellArray) {
        // A record whose remindTime is missing or not text never matches.
        auto const& time = record["remindTime"];
        if (time.isText() && time.text() == remindTime)
            found.push_back(record);
    }
    return found;
}

void VelmoStartSellSingleton::deleteStartSell(std::shared_ptr<VelmoDealVo> const& deal)
{
    if (!deal)
        return;
    // An id that is not stored leaves the array as is, but the archive and the notification
    // rebuild still run.
    if (auto const index = indexOfDeal(m_startSellArray, deal->dealId); index >= 0)
        m_startSellArray.erase(m_startSellArray.begin() + index);
    archive();
    // Runs after the erase, so the rebuilt notification counts only the remaining deals; e.g. with
    // 3 deals at a time, deleting one leaves a notification counting 2, and deleting the last
    // leaves none.
    deleteStartSellRemindNotification(deal);
}

void VelmoStartSellSingleton::deleteStartSellRemindNotification(std::shared_ptr<VelmoDealVo> const& deal)
{
    if (!deal)
        return;
    auto const time = remindTimeOf(*deal);
    auto& notifications = sdk::LocalNotifications::shared();
    // Stops at the first match, so only one notification of that time is cancelled; the copy
    // passed to cancel is made before the loop breaks.
    for (auto const& notification : notifications.scheduled()) {
        if (isRemindTime(notification, time)) {
            notifications.cancel(sdk::LocalNotification(notification));
            break;
        }
    }
    // Schedules afresh from the stored count; this runs after the cancel above.
    createStartSellRemindNotificationByRemindTime(time);
}

void VelmoStartSellSingleton::createStartSellRemindNotificationByRemindTime(std::string const& remindTime)
{
    // Does not cancel anything itself; it relies on the caller having removed the time's old
    // notification.
    auto const count = static_cast<int>(getStartSellByRemindTime(remindTime).size());
    if (count > 0)
        scheduleNotification(remindTime, count);
}

void VelmoStartSellSingleton::clearAllDataWithNotification()
{
    // Empties and archives the store first, then cancels every notification of the sale-start
    // type.
    m_startSellArray.clear();
    archive();
    clearAllNotification();
}

void VelmoStartSellSingleton::clearAllNotification()
{
    auto& notifications = sdk::LocalNotifications::shared();
    auto const scheduled = notifications.scheduled();
    // Walks a copy of the scheduled list so cancelling does not disturb the loop; other kinds of
    // notification are left alone.
    for (auto const& notification : scheduled) {
        auto const* type = notification.userInfo.find("type");
        if (type && type->isText() && type->text() == notificationType)
            notifications.cancel(notification);
    }
}

void VelmoStartSellSingleton::clearByRemindTime(std::string const& remindTime)
{
    // Removes every record of that time, then archives; the notifications for that time are not
    // touched.
    std::erase_if(m_startSellArray, [&](base::Value const& record) {
        auto const& time = record["remindTime"];
        return time.isText() && time.text() == remindTime;
    });
    archive();
}

void VelmoStartSellSingleton::createAllNotification()
{
    auto const now = base::Date::now();
    // Iterates a copy of the records.
    auto const records = m_startSellArray;
    for (auto const& record : records) {
        auto const& time = record["remindTime"];
        auto begin = time.isText() ? base::DateFormatter(timePattern).parse(time.text()) : std::nullopt;
        // Skips a record whose time is missing or unparsable, already passed, or within 300
        // seconds; e.g. a begin 360 seconds away is scheduled, one 240 seconds away is not.
        if (!begin || begin->secondsSince(now) <= remindAhead)
            continue;
        // Several records of one time each pass through here, and each call cancels the previous
        // notification before scheduling, so one notification per time remains; a dealVo that is
        // not a VelmoDealVo arrives as null and is ignored.
        createStartSellRemindNotification(record["dealVo"].objectAs<VelmoDealVo>());
    }
}

std::shared_ptr<VelmoOpenGroupRemindSingleton> VelmoOpenGroupRemindSingleton::sharedInstance()
{
    // Same loading path as the sale-start store, under its own file name.
    return base::Singleton<VelmoOpenGroupRemindSingleton>::get([] { return load<VelmoOpenGroupRemindSingleton>(fileName); });
}

std::shared_ptr<VelmoOpenGroupRemindSingleton> VelmoOpenGroupRemindSingleton::allocWithZone()
{
    return base::Singleton<VelmoOpenGroupRemindSingleton>::makeUnlessShared([] { return std::shared_ptr<VelmoOpenGroupRemindSingleton>(new VelmoOpenGroupRemindSingleton); });
}

void VelmoOpenGroupRemindSingleton::resetForTesting()
{
    base::Singleton<VelmoOpenGroupRemindSingleton>::reset();
}

bool VelmoOpenGroupRemindSingleton::archive() const
{
    // Like the sale-start store, writes to the cache path that load moves at the next start.
    return base::KeyedArchiver::archiveToFile(base::sharedFrom(const_cast<VelmoOpenGroupRemindSingleton*>(this)), cachePath(fileName));
}

void VelmoOpenGroupRemindSingleton::encode(base::KeyedArchiver& coder) const
{
    coder.encodeObject(m_dataArray, "dataArray");
}

void VelmoOpenGroupRemindSingleton::decode(base::KeyedUnarchiver& coder)
{
    auto array = coder.decodeObject("dataArray");
    // A missing or non-array value leaves the store empty.
    m_dataArray = array.isArray() ? array.array() : base::Array();
}

void VelmoOpenGroupRemindSingleton::save(std::shared_ptr<VelmoDealVo> const& deal)
{
    if (!deal)
        return;
    // A known id is routed to updateByDealVo, which replaces the deal in place and archives, so
    // the record keeps its position.
    if (indexOfDeal(m_dataArray, deal->dealId) >= 0)
        return updateByDealVo(deal);
    // Appending keeps the oldest record first; these records have no remindTime.
    m_dataArray.push_back(base::Dictionary { { "dealId", deal->dealId }, { "dealVo", std::static_pointer_cast<base::Object>(deal) } });
    archive();
}

std::optional<base::Dictionary> VelmoOpenGroupRemindSingleton::getByDealId(std::int64_t dealId) const
{
    auto const index = indexOfDeal(m_dataArray, dealId);
    if (index < 0)
        return std::nullopt;
    return m_dataArray[static_cast<std::size_t>(index)].dictionary();
}

void VelmoOpenGroupRemindSingleton::deleteByDealVo(std::shared_ptr<VelmoDealVo> const& deal)
{
    if (!deal)
        return;
    if (auto const index = indexOfDeal(m_dataArray, deal->dealId); index >= 0)
        m_dataArray.erase(m_dataArray.begin() + index);
    // Archives even when the id was not stored.
    archive();
}

void VelmoOpenGroupRemindSingleton::updateByDealVo(std::shared_ptr<VelmoDealVo> const& deal)
{
    if (!deal)
        return;
    if (auto const index = indexOfDeal(m_dataArray, deal->dealId); index >= 0)
        m_dataArray[static_cast<std::size_t>(index)].set("dealVo", std::static_pointer_cast<base::Object>(deal));
    archive();
}

} // namespace app
