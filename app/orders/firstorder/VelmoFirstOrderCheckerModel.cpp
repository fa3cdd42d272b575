/*
 * Answers whether the first-order entry and its marker are shown. The answers are kept as a
 * "YES"/"NO" dictionary in user defaults, and each answer is announced through post.
 * checkFirstOrderState tests the remote switch, then sign-in, then the stored entry answer. Only
 * when all three pass does it ask the points service for orders. The reply stores the entry
 * answer, so the next check can answer without a request.
 */
#include "app/orders/firstorder/VelmoFirstOrderCheckerModel.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/orders/services/VelmoPointService.h"
#include "app/records/account/KDUserVo.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"

namespace app {

namespace {

char const* yesNo(bool flag)
{
    return flag ? "YES" : "NO";
}

base::Dictionary answers(bool showEntry, bool showMark)
{
    return {
        { VelmoFirstOrderCheckerModel::showEntryKey, yesNo(showEntry) },
        { VelmoFirstOrderCheckerModel::showMarkKey, yesNo(showMark) },
    };
}

// Anything under firstOrderKey that is not a dictionary, including nothing at all, reads as an
// empty dictionary.
base::Dictionary stored()
{
    auto value = base::UserDefaults::standard().object(VelmoFirstOrderCheckerModel::firstOrderKey);
    return value.isDictionary() ? value.dictionary() : base::Dictionary {};
}

// An empty store answers YES. Once a dictionary is stored, a missing key or any value other than
// the text "YES" answers NO.
bool storedAnswer(char const* key)
{
    auto pair = stored();
    if (pair.empty())
        return true;
    auto const& answer = pair.get(key);
    return answer.isText() && answer.text() == "YES";
}

} // namespace

VelmoFirstOrderCheckerModel::VelmoFirstOrderCheckerModel()
    : m_service(VelmoPointService::create())
{
}

VelmoFirstOrderCheckerModel::~VelmoFirstOrderCheckerModel() = default;

bool VelmoFirstOrderCheckerModel::checkConfigOpen() const
{
    return VelmoDataModelSingleton::sharedInstance()->remote().showFirstOrderEntry;
}

bool VelmoFirstOrderCheckerModel::checkLogin() const
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    return user && user->userId;
}

bool VelmoFirstOrderCheckerModel::checkShowEntry() const
{
    return storedAnswer(showEntryKey);
}

bool VelmoFirstOrderCheckerModel::checkShowMark() const
{
    return storedAnswer(showMarkKey);
}

// Reads the stored pair, changes it, writes it back and flushes it with synchronize. Example: with
// nothing stored, setting showMark to false stores {showMark: "NO", showEntry: "YES"}, so the
// entry keeps its default answer.
base::Dictionary VelmoFirstOrderCheckerModel::modified(char const* key, bool show)
{
    auto pair = stored();
    pair.set(key, yesNo(show));
    char const* other = std::string_view(key) == showEntryKey ? showMarkKey : showEntryKey;
    if (pair.get(other).isNil())
        pair.set(other, "YES");
    auto& defaults = base::UserDefaults::standard();
    defaults.set(firstOrderKey, pair);
    defaults.synchronize();
    return pair;
}

base::Dictionary VelmoFirstOrderCheckerModel::modifiedEntryState(bool show)
{
    return modified(showEntryKey, show);
}

base::Dictionary VelmoFirstOrderCheckerModel::modifiedMarkState(bool show)
{
    return modified(showMarkKey, show);
}

void VelmoFirstOrderCheckerModel::post(base::Dictionary userInfo)
{
    base::NotificationCenter::defaultCenter().post(stateDidChangeNotification, nullptr, std::move(userInfo));
}

void VelmoFirstOrderCheckerModel::notifyEntryState(bool show)
{
    post(modifiedEntryState(show));
}

void VelmoFirstOrderCheckerModel::notifyMarkState(bool show)
{
    post(modifiedMarkState(show));
}

void VelmoFirstOrderCheckerModel::checkFirstOrderState()
{
    if (!checkConfigOpen())
        return post(answers(false, false));
    // Nothing is stored for a signed-out user: the stored answers belong to the last one.
    if (!checkLogin())
        return post(answers(true, checkShowMark()));
    if (!checkShowEntry())
        return post(answers(false, false));
    getOrders();
}

// Only the first page (limit 20, offset 0) is requested, since the reply is only tested for being
// non-empty.
void VelmoFirstOrderCheckerModel::getOrders()
{
    m_service->removeAllRequestFromArray();
    std::weak_ptr<VelmoFirstOrderCheckerModel> weak = base::weakFrom(this);
    m_service->getScoreFeedbackOrderList(
        { { "limit", "20" }, { "offset", "0" } },
        base::bindWeak(weak, [](auto const& self, base::Value const& reply) {
            self->getScoreFeedbackOrderListFinish(reply);
        }),
        [weak](std::shared_ptr<kd::KDErrorDescription> const& error) {
            // The request a newer check cancelled is not a failure: that check answers instead.
            if (error && error->isCancelled)
                return;
            if (auto self = weak.lock())
                self->didFirstOrderNetworkError();
        });
}

// Any order stores the entry as NO, so later checks answer NO without a request. An empty or
// missing "items" stores YES and posts the stored marker answer.
void VelmoFirstOrderCheckerModel::getScoreFeedbackOrderListFinish(base::Value const& reply)
{
    auto const& orders = reply["items"];
    if (orders.isArray() && orders.count() > 0) {
        modifiedEntryState(false);
        return post(answers(false, false));
    }
    bool const showMark = checkShowMark();
    modifiedEntryState(true);
    post(answers(true, showMark));
}

void VelmoFirstOrderCheckerModel::didFirstOrderNetworkError()
{
    // A failed request hides the entry for this check only; the stored answers stay.
    post(answers(false, false));
}

} // namespace app
