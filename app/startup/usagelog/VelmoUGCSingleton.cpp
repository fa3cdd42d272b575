/*
 * Implements the sibling-app usage log. On creation it wires the upload object, subscribes to the
 * base screens' appear and disappear notifications, and makes the exposure service used for the
 * start beacons. Page notifications carrying tag 12 become "r" or "p" records through paramsLog.
 * The day-out counters and the visit masks are comma-separated and '0'/'1' strings in the user
 * defaults, read and rewritten on each call. The last-visit dates sit in the app state's usage log
 * and are archived whenever they change. Delayed beacons are tracked only by weak timer handles,
 * which are pruned as they expire.
 */
#include "app/startup/usagelog/VelmoUGCSingleton.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/startup/services/VelmoExposureService.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Calendar.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Singleton.h"
#include "platform/base/Text.h"
#include "platform/base/Timer.h"
#include "platform/base/UserDefaults.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace app {

namespace {

constexpr char const* didAppearNotification = "KDBaseViewCTLDidAppearNotifyCation";
constexpr char const* didDisappearNotification = "KDBaseViewCTLDidDisappearNotifyCation";
constexpr char const* pageTagKey = "KDNavigationCTLPageTagKey";

// Whole days from the start of the date's day to now; 0 when now is earlier.
int dayDistance(base::Date date)
{
    return std::max(0, base::Calendar::daysBetween(base::Calendar::startOfDay(date), base::Date::now()));
}

// Exactly 30 counters: missing ones read 0, extra ones are dropped.
std::vector<int> readCounters(std::string const& text)
{
    // For example, the text "3,1" becomes 3, 1 and then 28 zeros.
    std::vector<int> counters(VelmoUGCSingleton::dayOutCount, 0);
    auto pieces = text.empty() ? std::vector<std::string>() : base::split(text, ",");
    for (std::size_t i = 0; i < pieces.size() && i < counters.size(); ++i)
        counters[i] = base::Value(pieces[i]).toInt();
    return counters;
}

std::string writeCounters(std::vector<int> const& counters)
{
    std::vector<std::string> pieces;
    pieces.reserve(counters.size());
    for (int counter : counters)
        pieces.push_back(std::to_string(counter));
    // Writes every counter back joined by commas, so the stored text always holds 30 numbers.
    return base::join(pieces, ",");
}

void store(std::string const& key, std::string const& value)
{
    // Each value is synchronized right after it is set, rather than batched.
    auto& defaults = base::UserDefaults::standard();
    defaults.set(key, value);
    defaults.synchronize();
}

} // namespace

VelmoUGCSingleton::VelmoUGCSingleton()
    : UsageLogFront(hostRole)
{
}

std::shared_ptr<VelmoUGCSingleton> VelmoUGCSingleton::sharedInstance()
{
    return base::Singleton<VelmoUGCSingleton>::get([] { return allocWithZone(); });
}

std::shared_ptr<VelmoUGCSingleton> VelmoUGCSingleton::allocWithZone()
{
    return base::Singleton<VelmoUGCSingleton>::makeUnlessShared([] {
        std::shared_ptr<VelmoUGCSingleton> log(new VelmoUGCSingleton);
        log->initLogApi();
        // The page observers and the exposure service are set up inside the factory, so the shared
        // log has them from the moment it exists.
        log->observePages();
        log->m_upInitLogService = VelmoExposureService::create();
        return log;
    });
}

void VelmoUGCSingleton::resetForTesting()
{
    base::Singleton<VelmoUGCSingleton>::reset([](VelmoUGCSingleton& log) {
        log.inValidLogTimer();
        // Only delayed beacons still pending are stopped; handles whose timers are already gone
        // are skipped.
        for (auto const& timer : log.m_initLogTimers) {
            if (auto pending = timer.lock())
                pending->invalidate();
        }
        // Removing the observers stops a forgotten log from recording further page events.
        base::NotificationCenter::defaultCenter().removeObserver(&log);
    });
}

void VelmoUGCSingleton::observePages()
{
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(this);
    center.addObserver(weak, didAppearNotification, nullptr, [this](base::Notification const& notification) {
        viewDidAppearFromNotification(notification);
    });
    center.addObserver(weak, didDisappearNotification, nullptr, [this](base::Notification const& notification) {
        viewDidDisappearFromNotification(notification);
    });
}

void VelmoUGCSingleton::viewDidAppearFromNotification(base::Notification const& notification)
{
    writeLogOfExit(false, notification.userInfo);
}

void VelmoUGCSingleton::viewDidDisappearFromNotification(base::Notification const& notification)
{
    writeLogOfExit(true, notification.userInfo);
}

void VelmoUGCSingleton::writeLogOfExit(bool exit, base::Value const& pageParams)
{
    // Any page whose tag does not read as 12 is ignored.
    if (pageParams[pageTagKey].toInt() != loggedPageTag)
        return;
    paramsLog(exit ? "p" : "r", base::Dictionary { { "n", "zhi" } });
}

void VelmoUGCSingleton::countEachDayOut()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto const now = base::Date::now();
    // A first visit, with no stored date, counts as today (day 0). The date then moves to now and
    // is archived before the counters change.
    int const day = dayDistance(state->usageLog().lastEnterDetailDate.value_or(now));
    state->usageLog().lastEnterDetailDate = now;
    state->archive();

    auto counters = base::UserDefaults::standard().object(countEachDayOutKey).toText();
    // Same day raises today's count. 30 days or more start afresh with "1" and 29 zeros. Anything
    // in between shifts the counters by the gap.
    if (day == 0)
        counters = updateTheSameDayOut(counters);
    else if (day >= dayOutCount)
        counters = updateEachDayOut({}, dayOutCount);
    else
        counters = updateEachDayOut(counters, day);
    store(countEachDayOutKey, counters);
}

std::string VelmoUGCSingleton::updateTheSameDayOut(std::string const& counters)
{
    auto values = readCounters(counters);
    // Today is always the first counter.
    ++values.front();
    return writeCounters(values);
}

std::string VelmoUGCSingleton::updateEachDayOut(std::string const& counters, int day)
{
    auto older = readCounters(counters);
    // Clamping to 1..30 keeps today's slot and never takes more old counters than exist.
    day = std::clamp(day, 1, dayOutCount);
    std::vector<int> values(day, 0);
    values.front() = 1;
    // For example, day 2 over "4,7,..." gives 1, 0, 4, 7 and the next 24 old counters: 30 in all,
    // with the last 2 old ones dropped.
    values.insert(values.end(), older.begin(), older.begin() + (dayOutCount - day));
    return writeCounters(values);
}

void VelmoUGCSingleton::updateVisitDate(std::string const& key)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    std::optional<base::Date> visited;
    // App entry: nothing happens until the app has a recorded entry date.
    if (key == visitKarvoDateKey) {
        visited = state->usageLog().lastEnterAppDate;
        if (!visited)
            return;
    } else if (key == visitSaunterDateKey) {
        visited = state->usageLog().lastEnterSaunterDate;
        // On the first saunter visit only the date is recorded; the mask waits for the next visit.
        if (!visited) {
            state->usageLog().lastEnterSaunterDate = base::Date::now();
            state->archive();
            return;
        }
    } else {
        return;
    }
    // Only the day of the month is compared, so the 5th of March and the 5th of April count as the
    // same day and nothing is updated.
    if (base::Calendar::components(*visited).day == base::Calendar::components(base::Date::now()).day)
        return;
    // The saved deal logs are emptied on each new day, before the mask is updated.
    state->usageLog().saveDealLogs = base::Value::emptyArray();
    noteVisitDate(key);
}

void VelmoUGCSingleton::noteVisitDate(std::string const& key)
{
    auto const stored = base::UserDefaults::standard().object(key);
    auto state = VelmoDataModelSingleton::sharedInstance();
    // A mask is updated only if text is already stored under the key and the app has an entry
    // date.
    if (!stored.isText() || !state->usageLog().lastEnterAppDate)
        return;
    int day = 0;
    if (key == visitKarvoDateKey) {
        // For app entry the gap runs from the entry date, which this method does not move.
        day = dayDistance(*state->usageLog().lastEnterAppDate);
    } else if (key == visitSaunterDateKey) {
        if (auto const& saunter = state->usageLog().lastEnterSaunterDate)
            day = dayDistance(*saunter);
        // The saunter date moves to now whether or not it existed, so the next gap is measured
        // from this visit.
        state->usageLog().lastEnterSaunterDate = base::Date::now();
        state->archive();
    }
    store(key, updateVisitDate(stored.text(), day));
}

std::string VelmoUGCSingleton::updateVisitDate(std::string const& mask, int day)
{
    // Clamped to 0..90. For example, day 2 over "1011" gives "00" + "1011" = "001011", and marking
    // today makes it "101011"; the result never exceeds 90 characters.
    day = std::clamp(day, 0, visitMaskLength);
    std::string shifted(static_cast<std::size_t>(day), '0');
    shifted += mask.substr(0, std::min(mask.size(), static_cast<std::size_t>(visitMaskLength - day)));
    // This is reached only with day 0 and an empty mask, so the result is today's mark alone.
    if (shifted.empty())
        return "1";
    shifted.front() = '1';
    return shifted;
}

void VelmoUGCSingleton::uploadIntlog(base::Value const& params)
{
    // Fire and forget: both the success and failure handlers ignore their result.
    m_upInitLogService->sendInitLogs(
        params, [](base::Value const&) {}, [](kd::KDErrorDescription const&) {});
}

void VelmoUGCSingleton::delayThreeMinuteUpInitLog(base::Value const& params)
{
    // Handles of timers that are already gone are dropped, so the list does not grow with every
    // call.
    std::erase_if(m_initLogTimers, [](std::weak_ptr<base::Timer> const& timer) { return timer.expired(); });
    std::weak_ptr<VelmoUGCSingleton> weak = base::sharedFrom(this);
    // Each call schedules its own one-shot timer carrying its own params, so several may be
    // pending at once; the timer reaches the log weakly.
    m_initLogTimers.push_back(base::Timer::scheduled(initLogDelay, base::Timer::Repeat::Once, base::bindWeak(weak, [params](auto const& self, base::Timer&) {
        self->uploadIntThreeMinuteLog(params);
    })));
}

void VelmoUGCSingleton::uploadIntThreeMinuteLog(base::Value const& params)
{
    m_upInitLogService->sendInitThreeMinuteLogs(
        params, [](base::Value const&) {}, [](kd::KDErrorDescription const&) {});
}

std::size_t VelmoUGCSingleton::uploadingExposureLog() const
{
    auto const& list = VelmoDataModelSingleton::sharedInstance()->usageLog().uploadingDealLogs;
    // Anything other than an array counts as an empty list.
    return list.isArray() ? list.count() : 0;
}

std::optional<base::Dictionary> VelmoUGCSingleton::uploadingExposureLog(int ctype) const
{
    if (uploadingExposureLog() == 0)
        return std::nullopt;
    // The list goes in exactly as it stands in the app state.
    return base::Dictionary { { "c_type", ctype }, { "params", VelmoDataModelSingleton::sharedInstance()->usageLog().uploadingDealLogs } };
}

} // namespace app
