#pragma once

#include "platform/base/Coding.h"
#include "platform/base/Date.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

struct VelmoDealVo;

// The deals whose sale the user wants to be reminded of. Each reminder is a dictionary
// {"dealId": number, "remindTime": the deal's begin time "yyyy-MM-dd HH:mm:ss", "dealVo": the
// deal}, newest first. For every begin time one local notification stands, five minutes before
// it, counting the stored deals of that time.
//
// The store is written to "startsell.dat" in the cache base folder and read at the next start
// from the documents base folder, where the file written last time is moved first. One
// instance for the process, loaded on first use under a lock on the class and never copied;
// main thread after.
class VelmoStartSellSingleton final : public base::Object
    , public base::Coding {
    BASE_CLASS(VelmoStartSellSingleton)
public:
    static constexpr char const* fileName = "startsell.dat";
    static constexpr char const* notificationType = "startSell";
    static constexpr double remindAhead = 300.0;

    VelmoStartSellSingleton(VelmoStartSellSingleton const&) = delete;
    VelmoStartSellSingleton& operator=(VelmoStartSellSingleton const&) = delete;

    static std::shared_ptr<VelmoStartSellSingleton> sharedInstance();
    // A new store while none is shared (the unarchiver makes the store through it); null after.
    static std::shared_ptr<VelmoStartSellSingleton> allocWithZone();
    static void resetForTesting();

    bool archive() const;
    void encode(base::KeyedArchiver& coder) const override;
    void decode(base::KeyedUnarchiver& coder) override;

    base::Array& getStartSellArray() { return m_startSellArray; }
    base::Array const& startSellArray() const { return m_startSellArray; }
    void setStartSellArray(base::Array array) { m_startSellArray = std::move(array); }

    // Adds a reminder for a deal not stored yet, archives and schedules its time's notification.
    void saveStartSell(std::shared_ptr<VelmoDealVo> const& deal);
    // Replaces the notification of the deal's begin time by one counting the deals of that time.
    void createStartSellRemindNotification(std::shared_ptr<VelmoDealVo> const& deal);
    // The stored deals of that time; also cancels every notification scheduled for it.
    int getSameTimeRemindCount(std::string const& remindTime);
    // Five minutes before the time; none for an empty or unreadable time.
    static std::optional<base::Date> calRemindDate(std::optional<std::string> const& remindTime);
    std::optional<base::Dictionary> getStartSellByDealId(std::int64_t dealId) const;
    base::Array getStartSellByRemindTime(std::string const& remindTime) const;
    // Removes the deal's reminder (when stored), archives, and rebuilds its time's notification.
    void deleteStartSell(std::shared_ptr<VelmoDealVo> const& deal);
    void deleteStartSellRemindNotification(std::shared_ptr<VelmoDealVo> const& deal);
    void createStartSellRemindNotificationByRemindTime(std::string const& remindTime);
    void clearAllDataWithNotification();
    // Cancels every sale-start notification (user info "type" "startSell"), and only those.
    void clearAllNotification();
    // Forgets the reminders of that time; their notification stays.
    void clearByRemindTime(std::string const& remindTime);
    // One notification per future time that is more than five minutes away.
    void createAllNotification();

private:
    VelmoStartSellSingleton() = default;
    void scheduleNotification(std::string const& remindTime, int count);

    base::Array m_startSellArray;
};

// The deals kept for a group-opening reminder, oldest first: {"dealId": number, "dealVo": deal}.
// No notification goes with them. Written to "openGroupRemind.dat" like the sale-start store;
// one instance like it.
class VelmoOpenGroupRemindSingleton final : public base::Object
    , public base::Coding {
    BASE_CLASS(VelmoOpenGroupRemindSingleton)
public:
    static constexpr char const* fileName = "openGroupRemind.dat";

    VelmoOpenGroupRemindSingleton(VelmoOpenGroupRemindSingleton const&) = delete;
    VelmoOpenGroupRemindSingleton& operator=(VelmoOpenGroupRemindSingleton const&) = delete;

    static std::shared_ptr<VelmoOpenGroupRemindSingleton> sharedInstance();
    // A new store while none is shared (the unarchiver makes the store through it); null after.
    static std::shared_ptr<VelmoOpenGroupRemindSingleton> allocWithZone();
    static void resetForTesting();

    bool archive() const;
    void encode(base::KeyedArchiver& coder) const override;
    void decode(base::KeyedUnarchiver& coder) override;

    base::Array& getDataArray() { return m_dataArray; }
    base::Array const& dataArray() const { return m_dataArray; }
    void setDataArray(base::Array array) { m_dataArray = std::move(array); }

    // Appends a new deal, or replaces the stored deal of that id in place; then archives.
    void save(std::shared_ptr<VelmoDealVo> const& deal);
    std::optional<base::Dictionary> getByDealId(std::int64_t dealId) const;
    void deleteByDealVo(std::shared_ptr<VelmoDealVo> const& deal);
    void updateByDealVo(std::shared_ptr<VelmoDealVo> const& deal);

private:
    VelmoOpenGroupRemindSingleton() = default;

    base::Array m_dataArray;
};

} // namespace app
