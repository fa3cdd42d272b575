/*
 * Implements VelmoUserModel's favourites with one generic write path for deals and shops. The
 * Favorites traits give each kind its validity check, id, app-state list, stores and link table.
 * storeFavorite and removeFavorite do the phone writes in an order that undoes the first write
 * when the second fails. answer wraps them for the callback operations, then queues the change in
 * the user's VelmoFavoriteModel and archives the state.
 */
#include "app/account/favourites/VelmoUserModel.h"

#include "app/core/VelmoBaseService.h"
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoDealDao.h"
#include "app/core/VelmoDealFavoriteDao.h"
#include "app/core/VelmoShopDao.h"
#include "app/core/VelmoShopFavoriteDao.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/ClassRegistry.h"

#include <algorithm>

namespace app {

namespace {

// Where the favourites of one kind live: the record's store, the user's list of ids in the app
// state and in the settings, and the user's favourite links.
template<typename Record>
struct Favorites;

template<>
struct Favorites<VelmoDealVo> {
    static bool isValid(VelmoDealVo const&) { return true; }
    // Any deal counts as valid, even one without an id; a shop needs an id that is neither nil nor
    // null.
    static base::Value idOf(VelmoDealVo const& deal) { return deal.dealId; }
    static base::Value const& ids(VelmoDataModelSingleton const& state) { return state.favorites().favoriteDealIds; }
    static void setIds(VelmoDataModelSingleton& state, base::Value ids) { state.favorites().favoriteDealIds = std::move(ids); }
    static bool saveRecord(std::shared_ptr<VelmoDealVo> const& deal) { return VelmoDealDao().saveDeal(deal); }
    static bool saveIds(std::shared_ptr<KDUserVo> const& user, base::Value const& ids)
    {
        return VelmoConfigManage().saveFavoriteDealIdsOfUser(user, ids);
    }
    static bool link(std::shared_ptr<VelmoDealVo> const& deal, std::shared_ptr<KDUserVo> const& user)
    {
        return VelmoDealFavoriteDao().insertFavoriteDeal(deal, user);
    }
    static bool unlink(std::shared_ptr<VelmoDealVo> const& deal, std::shared_ptr<KDUserVo> const& user)
    {
        return VelmoDealFavoriteDao().deleteFavoriteDeal(deal, user);
    }
};

template<>
struct Favorites<VelmoShopVo> {
    static bool isValid(VelmoShopVo const& shop) { return !shop.shopId.isNilOrNull(); }
    static base::Value idOf(VelmoShopVo const& shop) { return shop.shopId; }
    static base::Value const& ids(VelmoDataModelSingleton const& state) { return state.favorites().favoriteShopIds; }
    static void setIds(VelmoDataModelSingleton& state, base::Value ids) { state.favorites().favoriteShopIds = std::move(ids); }
    static bool saveRecord(std::shared_ptr<VelmoShopVo> const& shop) { return VelmoShopDao().saveShop(shop); }
    static bool saveIds(std::shared_ptr<KDUserVo> const& user, base::Value const& ids)
    {
        return VelmoConfigManage().saveFavoriteShopIdsOfUser(user, ids);
    }
    static bool link(std::shared_ptr<VelmoShopVo> const& shop, std::shared_ptr<KDUserVo> const& user)
    {
        return VelmoShopFavoriteDao().insertFavoriteShop(shop, user);
    }
    static bool unlink(std::shared_ptr<VelmoShopVo> const& shop, std::shared_ptr<KDUserVo> const& user)
    {
        return VelmoShopFavoriteDao().deleteFavoriteShop(shop, user);
    }
};

// A user with an absent or empty id counts as nobody signed in.
std::shared_ptr<KDUserVo> signedInUser()
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    if (!user || !user->userId || user->userId->empty())
        return nullptr;
    return user;
}

template<typename Record>
bool storeFavorite(std::shared_ptr<Record> const& record)
{
    using Kind = Favorites<Record>;
    auto user = signedInUser();
    if (!user || !record || !Kind::isValid(*record))
        return false;
    if (!Kind::saveRecord(record))
        return false;
    auto& state = *VelmoDataModelSingleton::sharedInstance();
    // A copy: the app state changes only once both stores have accepted the write.
    auto const previous = Kind::ids(state);
    // A missing or non-array list starts empty. Example: ids [7] and deal 9 give [7, 9]; adding 7
    // again gives [7, 9, 7].
    auto ids = previous.isArray() ? previous : base::Value::emptyArray();
    ids.mutableArray().push_back(Kind::idOf(*record));
    // Settings first, then the link; if the link fails, the settings are put back from previous.
    if (!Kind::saveIds(user, ids))
        return false;
    if (!Kind::link(record, user)) {
        // The stored list goes back to what it was, so it keeps agreeing with the links.
        Kind::saveIds(user, previous);
        return false;
    }
    Kind::setIds(state, std::move(ids));
    return true;
}

template<typename Record>
bool removeFavorite(std::shared_ptr<Record> const& record)
{
    using Kind = Favorites<Record>;
    auto user = signedInUser();
    if (!user || !record || !Kind::isValid(*record))
        return false;
    // Removal runs the other way round: the link first, then the list, with the link put back if
    // the list can't be saved.
    if (!Kind::unlink(record, user))
        return false;
    auto& state = *VelmoDataModelSingleton::sharedInstance();
    auto ids = Kind::ids(state);
    if (ids.isArray()) {
        auto& items = ids.mutableArray();
        // Erase-remove drops every equal id, so [7, 9, 7] without 7 becomes [9]. A list that isn't
        // an array is saved back unchanged.
        items.erase(std::remove(items.begin(), items.end(), Kind::idOf(*record)), items.end());
    }
    if (!Kind::saveIds(user, ids)) {
        // The link comes back, so it keeps agreeing with the stored list.
        Kind::link(record, user);
        return false;
    }
    Kind::setIds(state, std::move(ids));
    return true;
}

// The user's queue of changes for the server; a user without one gets one (as at sign-in), so
// no change made on the phone is left out of the next synchronisation.
std::shared_ptr<VelmoFavoriteModel> favoriteModelOf(KDUserVo const& user)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    // Looked up by the user's id after the reload; when no entry is found, answer skips the
    // queueing.
    state->reloadFavoriteModel();
    return state->favorites().favoriteModelDict.get(*user.userId).objectAs<VelmoFavoriteModel>();
}

// A caller without a failure callback hears nothing of the failure.
void fail(kd::KDModel::Failure const& failure, int code, char const* message)
{
    if (!failure)
        return;
    kd::KDErrorDescription error;
    error.errorCode = code;
    error.errorMessage = message;
    failure(error);
}

// Writes the change on the phone, answers, then queues the change for the server.
template<typename Record, typename Write, typename Queue>
void answer(base::Value const& params, char const* key, Write write, Queue queue,
    kd::KDModel::Completion const& completion, kd::KDModel::Failure const& failure)
{
    auto user = signedInUser();
    if (!user)
        return fail(failure, VelmoUserModel::errorSignInNeeded, "Favourites need a signed-in user");
    // When the key yields no record, write returns false and the caller gets errorNotSaved.
    auto record = params.get(key).objectAs<Record>();
    if (!write(record))
        return fail(failure, VelmoUserModel::errorNotSaved, "The favourite could not be stored");
    // Found before the caller hears of it: the caller may sign the user out in its completion.
    auto synchroniser = favoriteModelOf(*user);
    // Without a completion callback the change is still queued and archived.
    if (completion)
        completion(base::Dictionary { { "status", VelmoUserModel::statusSaved } });
    if (!synchroniser)
        return;
    queue(*synchroniser, record);
    // Kept on disk at once: a change the app dies with still reaches the server later.
    VelmoDataModelSingleton::sharedInstance()->archive();
}

} // namespace

void VelmoUserModel::init()
{
    KDModel::init();
    // The cast leaves the service empty when the registry makes nothing or an object of another
    // type.
    m_velmoDealService = std::dynamic_pointer_cast<VelmoBaseService>(
        base::ClassRegistry::shared().create("VelmoDealService"));
}

bool VelmoUserModel::saveFavoriteDeal(std::shared_ptr<VelmoDealVo> const& deal)
{
    return storeFavorite(deal);
}

bool VelmoUserModel::deleteFavoriteDeal(std::shared_ptr<VelmoDealVo> const& deal)
{
    return removeFavorite(deal);
}

bool VelmoUserModel::deleteFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop)
{
    return removeFavorite(shop);
}

bool VelmoUserModel::saveFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop)
{
    return storeFavorite(shop);
}

void VelmoUserModel::addFavorite(base::Value const& params, Completion completion, Failure failure)
{
    answer<VelmoDealVo>(
        params, "deal", [this](auto const& deal) { return saveFavoriteDeal(deal); },
        [](VelmoFavoriteModel& queue, auto const& deal) { queue.addFavoriteDeal(deal); }, completion, failure);
}

void VelmoUserModel::deleteFavorite(base::Value const& params, Completion completion, Failure failure)
{
    answer<VelmoDealVo>(
        params, "deal", [this](auto const& deal) { return deleteFavoriteDeal(deal); },
        [](VelmoFavoriteModel& queue, auto const& deal) { queue.deleteFavoriteDeal(deal); }, completion, failure);
}

void VelmoUserModel::addShopConcern(base::Value const& params, Completion completion, Failure failure)
{
    answer<VelmoShopVo>(
        params, "shop", [this](auto const& shop) { return saveFavoriteShop(shop); },
        [](VelmoFavoriteModel& queue, auto const& shop) { queue.addFavoriteShop(shop); }, completion, failure);
}

void VelmoUserModel::deleteShopConcern(base::Value const& params, Completion completion, Failure failure)
{
    answer<VelmoShopVo>(
        params, "shop", [this](auto const& shop) { return deleteFavoriteShop(shop); },
        [](VelmoFavoriteModel& queue, auto const& shop) { queue.deleteFavoriteShop(shop); }, completion, failure);
}

bool VelmoUserModel::favoriteChangeDone(base::Value const& reply, bool adding)
{
    // For an add, any dealId in the reply means done, whatever the status. Example: {"status":
    // 409} is done for an add but not for a removal.
    auto const status = reply["status"].toInt64();
    if (adding)
        return !reply.get("dealId").isNil() || status == statusSaved || status == 409;
    return status == statusSaved;
}

std::string VelmoUserModel::favoriteFailureText(base::Value const& reply, bool adding)
{
    auto const& message = reply["message"];
    // A message that isn't text, such as a number, falls back to the fixed tip.
    return message.isText() ? message.text() : std::string(adding ? addFailedText : deleteFailedText);
}

} // namespace app
