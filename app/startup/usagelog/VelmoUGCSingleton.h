#pragma once

#include "app/startup/usagelog/UsageLogFront.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
struct Notification;
}

namespace app {

class VelmoExposureService;

// The usage log shared with the sibling app. It records the page events of tagged pages (it
// watches every base screen come into view and leave it), shares from the operation page and
// sign-in openings from web pages; its records reach the server through the commits of
// QNUGCSingleton, which reads the same table. Its own uploads go to the main API host (role
// "api"). It also keeps the visit and day-out bookkeeping in the user defaults.
//
// One object for the process, made on first use under a lock on the class; main thread.
class VelmoUGCSingleton final : public UsageLogFront {
    BASE_CLASS(VelmoUGCSingleton)
public:
    VelmoUGCSingleton(VelmoUGCSingleton const&) = delete;
    VelmoUGCSingleton& operator=(VelmoUGCSingleton const&) = delete;

    static constexpr char const* hostRole = "api";
    // The page tag whose coming into view ("r") and leaving it ("p") are recorded.
    static constexpr int loggedPageTag = 12;
    static constexpr char const* countEachDayOutKey = "countEachDayOut";
    static constexpr char const* visitKarvoDateKey = "UserDefaultKeyUGCSingletonNoteVisitKarvoDate";
    static constexpr char const* visitSaunterDateKey = "UserDefaultKeyUGCSingletonNoteVisitSaunterDate";
    static constexpr int dayOutCount = 30;
    static constexpr int visitMaskLength = 90;

    static std::shared_ptr<VelmoUGCSingleton> sharedInstance();
    // A new log while none is shared (sharedInstance() makes it through this); null after.
    static std::shared_ptr<VelmoUGCSingleton> allocWithZone();
    // Forgets the shared log: its timer stopped, its observers removed.
    static void resetForTesting();

    // The log itself: there is only one.
    std::shared_ptr<VelmoUGCSingleton> copy() { return base::sharedFrom(this); }

    void viewDidAppearFromNotification(base::Notification const& notification);
    void viewDidDisappearFromNotification(base::Notification const& notification);
    // Records "r" (coming into view) or "p" (`exit`) with {"n": "zhi"} for a page tagged 12.
    void writeLogOfExit(bool exit, base::Value const& pageParams);

    // Counts a detail-page visit into the 30 daily counters (today first) of the user
    // defaults, shifting them by the days since the last one.
    void countEachDayOut();
    // The counters with today's raised by one; with `day` days passed: "1", day - 1 zeros and
    // the older counters, 30 in all.
    static std::string updateTheSameDayOut(std::string const& counters);
    static std::string updateEachDayOut(std::string const& counters, int day);
    // On a new day of the month since the key's date (app entry or saunter page), empties the
    // saved deal logs and marks today in the key's visit mask.
    void updateVisitDate(std::string const& key);
    // Marks today in the key's 90-day mask (most recent day first), shifted by the days since
    // the key's last visit.
    void noteVisitDate(std::string const& key);
    // The mask shifted by `day` days with today marked.
    static std::string updateVisitDate(std::string const& mask, int day);

    // The start beacons: at once, and once more 180 s later with the parameters given then.
    static constexpr double initLogDelay = 180.0;
    std::shared_ptr<VelmoExposureService> const& upInitLogService() const { return m_upInitLogService; }
    void uploadIntlog(base::Value const& params);
    void delayThreeMinuteUpInitLog(base::Value const& params);
    void uploadIntThreeMinuteLog(base::Value const& params);
    // The exposure list of the app state: the count, and the upload's parameters
    // {"c_type": ctype, "params": list}, which go nowhere (none while the list is empty).
    std::size_t uploadingExposureLog() const;
    std::optional<base::Dictionary> uploadingExposureLog(int ctype) const;

private:
    VelmoUGCSingleton();
    void observePages();

    std::shared_ptr<VelmoExposureService> m_upInitLogService;
    std::vector<std::weak_ptr<base::Timer>> m_initLogTimers;
};

} // namespace app
