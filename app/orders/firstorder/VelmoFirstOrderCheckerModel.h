#pragma once

#include "app/startup/services/VelmoStartFirstOrderChecker.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>

namespace app {

class VelmoPointService;

// Decides whether the app shows its first-order reward entry, and a marker on it, for a user who
// has not ordered yet. The two answers ("showEntry", "showMark", each the text "YES" or "NO")
// are kept in user defaults under "firstOrderKey" and announced with
// VelmoFirstOrderStateDidChangeNotifyCation, whose user info holds the same two keys.
//
// A signed-out user always sees the entry; a signed-in one sees it until the points service's
// trade list shows an order of theirs. The model may be released right after a call: the trade
// list request holds it weakly, so a late reply is dropped. Main thread only.
class VelmoFirstOrderCheckerModel : public base::Object
    , public VelmoStartFirstOrderChecker {
    BASE_CLASS(VelmoFirstOrderCheckerModel)
public:
    static constexpr char const* firstOrderKey = "firstOrderKey";
    static constexpr char const* stateDidChangeNotification = "VelmoFirstOrderStateDidChangeNotifyCation";
    static constexpr char const* showEntryKey = "showEntry";
    static constexpr char const* showMarkKey = "showMark";

    VelmoFirstOrderCheckerModel();
    ~VelmoFirstOrderCheckerModel() override;
    static std::shared_ptr<VelmoFirstOrderCheckerModel> create() { return std::make_shared<VelmoFirstOrderCheckerModel>(); }

    // Posts both answers: at once, or when the trade list has answered.
    void checkFirstOrderState() override;

    // Store one answer, then post the stored pair.
    void notifyEntryState(bool show);
    void notifyMarkState(bool show);
    // Store one answer (the other becomes "YES" when it has none yet) and return the stored pair.
    base::Dictionary modifiedEntryState(bool show);
    base::Dictionary modifiedMarkState(bool show);

    // The remote configuration's first-order switch.
    bool checkConfigOpen() const;
    bool checkLogin() const;
    // The stored answers; YES while nothing is stored.
    bool checkShowEntry() const;
    bool checkShowMark() const;

    // The trade list request (earlier ones of the service are cancelled) and its two outcomes.
    void getOrders();
    void getScoreFeedbackOrderListFinish(base::Value const& reply);
    void didFirstOrderNetworkError();

    std::shared_ptr<VelmoPointService> const& service() const { return m_service; }

private:
    static base::Dictionary modified(char const* key, bool show);
    static void post(base::Dictionary userInfo);

    std::shared_ptr<VelmoPointService> m_service;
};

} // namespace app
