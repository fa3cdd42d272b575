#pragma once

#include "app/core/AppStateRecords.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/ThreadCheck.h"
#include "platform/base/Value.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class DateFormatter;
struct Notification;
}

namespace kd {
struct KDCityVo;
struct KDLogAnalysisBaseHeader;
}

namespace app {

class VelmoNetworkManager;

// The central app state: the signed-in user, the account records, the current city, versions,
// the values of the app's configuration files, the last remote configuration, favourites, the
// pending usage-log entries, switches, dates and a few in-memory caches, held in one record per
// part (AppStateRecords.h). One object for the life of the process, reached through
// sharedInstance(); it lives on the main thread (only its creation is locked, and the parts are
// changed through their checked accessors).
//
// The fields the state's property table names are archived to Documents/data/dostra/velmoiphone.dat
// whenever a caller asks (archive()); the rest is rebuilt at every start by the start-up
// initialisation, which runs once, inside sharedInstance(), right after the state was read or
// made. The password the user typed stays in memory for the session: it is never archived. A
// few values live in the user defaults instead.
class VelmoDataModelSingleton : public base::Object {
    BASE_CLASS(VelmoDataModelSingleton)
public:
    // The one state, made on first use under a lock on the class: read from the state file
    // (moved first from the older Library/Caches/dostra when one is there), or new when there is
    // no file or it can't be read (that file is moved aside).
    static std::shared_ptr<VelmoDataModelSingleton> sharedInstance();
    // A new state while none is shared (the unarchiver makes the state through it); null once
    // the shared state exists.
    static std::shared_ptr<VelmoDataModelSingleton> allocWithZone();
    // Forgets the shared state, so the next sharedInstance() reads the file again.
    static void resetForTesting();
    // Hands the framework the queries it asks the state (drag-back allowed, feedback page values);
    // installApp() calls it.
    static void installHooks();

    // Writes the archived part atomically, readable by the user only; false when it can't.
    bool archive();

    // Values kept in the user defaults; nil or NO when never written.
    std::optional<std::string> apnsDeviceToken() const;
    void apnsDeviceToken(std::string const& token);
    bool deviceTokenSendOk() const;
    void setDeviceTokenSendOk(bool sent);
    std::optional<std::string> macAddress() const;
    void macAddress(std::string const& deviceId);
    std::optional<std::string> currentCityId() const;
    void currentCityId(std::string const& cityId);

    // Start-up. The versions of the information list and the URL schemes of its URL types;
    // classifies the launch (velmoAppState) and archives on a first run or a new version.
    void loadCurrentVer();
    // "platform", "product", "partner" and "weixinAppID" of the app's ApplicationConfig.
    void loadApplicationConfig();
    // The days of the start log whose first start is no later than `days` days after the
    // install or update date (now when none is recorded).
    int getAppStartCountOfDays(int days);
    // Works out userType: 1 for an established user, 0 for a new one. Once the user counts as
    // established, that is stored and decides every later start. `flag` lets a signed-in
    // user count as established.
    void resetUserState(bool flag);
    // The signed-in user's favourite ids from the settings; nil when nobody is signed in.
    void resetFavorites();
    // Makes sure the signed-in user has a favourites synchroniser.
    void reloadFavoriteModel();
    // At sign-out: forgets the favourites synchronisers with nothing left to send and keeps
    // those with changes the server has not confirmed, which go out after that user's next
    // sign-in.
    void keepPendingFavoriteModels();
    // The device and app header, built once (and handed to KDBaseNetworkApi) on the first call.
    std::shared_ptr<kd::KDLogAnalysisBaseHeader> getHeaderVo();

    // Location. This app never starts location updates: these do nothing, so lbsModel and
    // gpsCity are never set.
    void gpsConfigSetting();
    void refreshGPS();
    void setModelGpsCity();
    void reloadAddressByCoordinate(base::Notification const& notification);
    void locationError();

    // Loading tips: this app's are two empty texts. getLoadingTip() hands them out in turn,
    // through an index shared by the whole process (the first call gives the second tip).
    void resetLoadingTipArray();
    std::string getLoadingTip();

    // Look-ups. The role name for a role number; nil for an unknown number.
    std::optional<std::string> getUserRoleName(std::string const& role) const;
    // The settings' user identity, recommendation tags and home operation model.
    std::optional<std::string> getUserRole() const;
    base::Value getTagsOfRecommend() const;
    base::Value getOperationModel() const;
    // The built-in city list (the resource "cities.txt"), in list order; empty when the list
    // is missing or invalid. The hot cities are those with flag 1.
    std::vector<std::shared_ptr<kd::KDCityVo>> getAllCities() const;
    std::vector<std::shared_ptr<kd::KDCityVo>> getHotCities() const;
    // Makes the notification's "city" the current city, archives and posts
    // "TroskDataModelSingletonCityDidChangeNotification"; nothing without a city.
    void setCurrentCity(base::Notification const& notification);

    // The parts of the state. Each part is changed through its accessor on the main thread
    // only (checked); the const forms read.
    AppSession& session() { return checked(m_session); }
    AppSession const& session() const { return m_session; }
    AppPlace& place() { return checked(m_place); }
    AppPlace const& place() const { return m_place; }
    AppSwitches& switches() { return checked(m_switches); }
    AppSwitches const& switches() const { return m_switches; }
    AppVersions& versions() { return checked(m_versions); }
    AppVersions const& versions() const { return m_versions; }
    RemoteConfiguration& remote() { return checked(m_remote); }
    RemoteConfiguration const& remote() const { return m_remote; }
    AppFavorites& favorites() { return checked(m_favorites); }
    AppFavorites const& favorites() const { return m_favorites; }
    UsageLogState& usageLog() { return checked(m_usageLog); }
    UsageLogState const& usageLog() const { return m_usageLog; }
    ListState& lists() { return checked(m_lists); }
    ListState const& lists() const { return m_lists; }
    KeptValues& kept() { return checked(m_kept); }
    KeptValues const& kept() const { return m_kept; }

    // Reachability: 0 not reachable. Set by the network manager, which may run off the main
    // thread while the state is first made.
    std::int32_t networkStatus() const { return m_networkStatus; }
    void setNetworkStatus(std::int32_t networkStatus) { m_networkStatus = networkStatus; }

    // "yyyy-MM-dd HH:mm:ss", made at start.
    std::shared_ptr<base::DateFormatter const> const& dateFormatter() const { return m_dateFormatter; }

    // The folder of the state file.
    std::optional<std::string> const& documentDirectory() const { return m_documentDirectory; }
    void setDocumentDirectory(std::optional<std::string> documentDirectory) { m_documentDirectory = std::move(documentDirectory); }

private:
    VelmoDataModelSingleton() = default;

    // Completes a state that was just read or made: caches, versions, configuration, the
    // default city, the database copies, the network manager, the URL filter, the user type
    // and the favourites. It runs on the thread that first asks for the state, so it and the
    // property table reach the parts directly.
    void initData();
    // The state of the file, or a new one when there is none or it can't be read (set aside).
    static std::shared_ptr<VelmoDataModelSingleton> readOrMake();

    template<typename Part>
    static Part& checked(Part& part)
    {
        BASE_ASSERT_MAIN_THREAD();
        return part;
    }

    friend base::PropertyList<VelmoDataModelSingleton, base::Object> basePropertiesOf(VelmoDataModelSingleton const*);

    AppSession m_session;
    AppPlace m_place;
    AppSwitches m_switches;
    AppVersions m_versions;
    RemoteConfiguration m_remote;
    AppFavorites m_favorites;
    UsageLogState m_usageLog;
    ListState m_lists;
    KeptValues m_kept;
    std::atomic<std::int32_t> m_networkStatus { 0 };
    std::optional<std::string> m_documentDirectory;
    std::shared_ptr<base::DateFormatter const> m_dateFormatter;
    std::shared_ptr<VelmoNetworkManager> m_networkManager;
};

// The archived part of the state, declared with its records' full types where it is defined.
// The password is declared to say it is never archived nor printed: it must never reach a file.
base::PropertyList<VelmoDataModelSingleton, base::Object> basePropertiesOf(VelmoDataModelSingleton const*);
base::PropertyRules basePropertyRulesOf(VelmoDataModelSingleton const*);

} // namespace app
