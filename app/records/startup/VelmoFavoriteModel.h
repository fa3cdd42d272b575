#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

struct VelmoDealVo;
struct VelmoShopVo;
class VelmoDealService;

// The favourite changes of one user that the server has not confirmed yet. Every add or
// remove of a favourite deal or shop goes into the current batch of its kind; batches are
// keyed by their creation time in milliseconds and sent oldest first. The app state keeps one
// model per user id and archives them (the pending batches only: after a restore nothing is
// being sent). Changes are recorded on the main thread; the finish counters may be read from
// another thread.
class VelmoFavoriteModel : public base::Object {
    BASE_CLASS(VelmoFavoriteModel)
public:
    bool dealSynchronization() const { return m_dealSynchronization; }
    void setDealSynchronization(bool sending) { m_dealSynchronization = sending; }
    bool shopSynchronization() const { return m_shopSynchronization; }
    void setShopSynchronization(bool sending) { m_shopSynchronization = sending; }

    // Batch key -> the ids added or removed in that batch (deal ids and shop ids, as numbers).
    // Absent until first used.
    base::Value const& addDealsFavoriteDict() const { return m_addDealsFavoriteDict; }
    void setAddDealsFavoriteDict(base::Value dictionary) { m_addDealsFavoriteDict = std::move(dictionary); }
    base::Value const& deleteDealsFavoriteDict() const { return m_deleteDealsFavoriteDict; }
    void setDeleteDealsFavoriteDict(base::Value dictionary) { m_deleteDealsFavoriteDict = std::move(dictionary); }
    base::Value const& addShopsFavoriteDict() const { return m_addShopsFavoriteDict; }
    void setAddShopsFavoriteDict(base::Value dictionary) { m_addShopsFavoriteDict = std::move(dictionary); }
    base::Value const& deleteShopsFavoriteDict() const { return m_deleteShopsFavoriteDict; }
    void setDeleteShopsFavoriteDict(base::Value dictionary) { m_deleteShopsFavoriteDict = std::move(dictionary); }

    // The keys of the batches not sent yet, oldest first. Absent until first used.
    base::Value const& dealKeyArray() const { return m_dealKeyArray; }
    void setDealKeyArray(base::Value keys) { m_dealKeyArray = std::move(keys); }
    base::Value const& shopKeyArray() const { return m_shopKeyArray; }
    void setShopKeyArray(base::Value keys) { m_shopKeyArray = std::move(keys); }

    // The batch being sent, or last sent.
    std::optional<std::string> const& shopSynchronizationKey() const { return m_shopSynchronizationKey; }
    void setShopSynchronizationKey(std::optional<std::string> key) { m_shopSynchronizationKey = std::move(key); }
    std::optional<std::string> const& dealSynchronizationKey() const { return m_dealSynchronizationKey; }
    void setDealSynchronizationKey(std::optional<std::string> key) { m_dealSynchronizationKey = std::move(key); }

    // Halves (adds, removals) of the batch being sent that have finished: 0 to 2 per kind, 4 in
    // all once both kinds are done.
    std::int32_t dealFinishCount() const { return m_dealFinishCount; }
    void setDealFinishCount(std::int32_t count) { m_dealFinishCount = count; }
    std::int32_t shopFinishCount() const { return m_shopFinishCount; }
    void setShopFinishCount(std::int32_t count) { m_shopFinishCount = count; }
    std::int32_t finishCount() const { return m_finishCount; }
    void setFinishCount(std::int32_t count) { m_finishCount = count; }

    // The batches that take new changes.
    std::optional<std::string> const& currentDealKey() const { return m_currentDealKey; }
    void setCurrentDealKey(std::optional<std::string> key) { m_currentDealKey = std::move(key); }
    std::optional<std::string> const& currentShopKey() const { return m_currentShopKey; }
    void setCurrentShopKey(std::optional<std::string> key) { m_currentShopKey = std::move(key); }

    // Now in milliseconds since 1970, as decimal text.
    std::string generateKey() const;
    // Opens a new batch when there is no current one or the current one is being sent.
    void resetCurrentDealKey();
    void resetCurrentShopKey();
    // Adds the id, once, to the list under the key, making the list (and the dictionary) when
    // missing.
    void setDictArrayData(base::Value& dictionary, base::Value const& pId, std::string const& key);

    // A deal added cancels its removal in the current batch, and the other way round.
    void addFavoriteDeal(std::shared_ptr<VelmoDealVo> const& deal);
    void deleteFavoriteDeal(std::shared_ptr<VelmoDealVo> const& deal);
    void addFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop);
    // NOTE: leaves the shop in the current batch's adds, so a shop added and removed within one
    // batch is named by both requests, as the server expects.
    void deleteFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop);

    // Sending. synchronizationFavorite sends the oldest deal batch and the oldest shop batch
    // (each as an add request and a removal request, started together); finishCount reaches 4
    // once all four halves have finished, at once when nothing waits. A half the server confirms
    // (status 201 or 409) leaves its dictionary and the app state is archived; a refused half
    // (any other status) stays in its dictionary and is not sent again. The batch then leaves
    // the key list, unless a half got no reply (no connection, time-out): that batch stays
    // first in line for the next call, which sends what is still unconfirmed. Main thread
    // only; the model must be owned by a shared_ptr.
    void synchronizationFavorite();
    void synchronizationDealFavorite();
    void synchronizationShopFavorite();
    void resetFinishState();
    void resetDealFinishState();
    void resetShopFinishState();
    void saveFinishState();
    // Some batch of either kind waits for the server.
    bool hasPendingChanges() const;

    // The client of the requests, made on first use.
    std::shared_ptr<VelmoDealService> const& dealService() const { return m_dealService; }
    void setDealService(std::shared_ptr<VelmoDealService> service) { m_dealService = std::move(service); }

private:
    bool m_dealSynchronization = false;
    bool m_shopSynchronization = false;
    // A half of the batch being sent got no reply: the batch stays in line.
    bool m_dealUnanswered = false;
    bool m_shopUnanswered = false;
    base::Value m_addDealsFavoriteDict;
    base::Value m_deleteDealsFavoriteDict;
    base::Value m_addShopsFavoriteDict;
    base::Value m_deleteShopsFavoriteDict;
    base::Value m_dealKeyArray;
    base::Value m_shopKeyArray;
    std::optional<std::string> m_shopSynchronizationKey;
    std::optional<std::string> m_dealSynchronizationKey;
    std::atomic<std::int32_t> m_dealFinishCount { 0 };
    std::atomic<std::int32_t> m_shopFinishCount { 0 };
    std::atomic<std::int32_t> m_finishCount { 0 };
    std::optional<std::string> m_currentDealKey;
    std::optional<std::string> m_currentShopKey;
    std::shared_ptr<VelmoDealService> m_dealService;
};

// Only the pending batches are archived (after a restore nothing is being sent), under the keys
// the stored files have.
inline base::PropertyList<VelmoFavoriteModel, base::Object> basePropertiesOf(VelmoFavoriteModel const*)
{
    using T = VelmoFavoriteModel;
    return {
        base::accessorProperty<T, bool>("dealSynchronization", &T::dealSynchronization, &T::setDealSynchronization),
        base::accessorProperty<T, bool>("shopSynchronization", &T::shopSynchronization, &T::setShopSynchronization),
        base::accessorProperty<T, base::Value>("addDealsFavoriteDict", &T::addDealsFavoriteDict, &T::setAddDealsFavoriteDict),
        base::accessorProperty<T, base::Value>("deleteDealsFavoriteDict", &T::deleteDealsFavoriteDict, &T::setDeleteDealsFavoriteDict),
        base::accessorProperty<T, base::Value>("addShopsFavoriteDict", &T::addShopsFavoriteDict, &T::setAddShopsFavoriteDict),
        base::accessorProperty<T, base::Value>("deleteShopsFavoriteDict", &T::deleteShopsFavoriteDict, &T::setDeleteShopsFavoriteDict),
        base::accessorProperty<T, base::Value>("dealKeyArray", &T::dealKeyArray, &T::setDealKeyArray),
        base::accessorProperty<T, base::Value>("shopKeyArray", &T::shopKeyArray, &T::setShopKeyArray),
        base::accessorProperty<T, std::optional<std::string>>("shopSynchronizationKey", &T::shopSynchronizationKey, &T::setShopSynchronizationKey),
        base::accessorProperty<T, std::optional<std::string>>("dealSynchronizationKey", &T::dealSynchronizationKey, &T::setDealSynchronizationKey),
        base::accessorProperty<T, std::int32_t>("dealFinishCount", &T::dealFinishCount, &T::setDealFinishCount),
        base::accessorProperty<T, std::int32_t>("shopFinishCount", &T::shopFinishCount, &T::setShopFinishCount),
        base::accessorProperty<T, std::int32_t>("finishCount", &T::finishCount, &T::setFinishCount),
        base::accessorProperty<T, std::optional<std::string>>("currentDealKey", &T::currentDealKey, &T::setCurrentDealKey),
        base::accessorProperty<T, std::optional<std::string>>("currentShopKey", &T::currentShopKey, &T::setCurrentShopKey),
    };
}
BASE_PROPERTY_RULES(VelmoFavoriteModel,
    { .notArchived = { "dealSynchronization", "shopSynchronization", "shopSynchronizationKey", "dealSynchronizationKey", "dealFinishCount", "shopFinishCount", "finishCount", "currentDealKey", "currentShopKey" },
        .archiveKeys = { { "addDealsFavoriteDict", "self.addDealsFavoriteDict" }, { "deleteDealsFavoriteDict", "self.deleteDealsFavoriteDict" }, { "addShopsFavoriteDict", "self.addShopsFavoriteDict" }, { "deleteShopsFavoriteDict", "self.deleteShopsFavoriteDict" }, { "dealKeyArray", "self.dealKeyArray" }, { "shopKeyArray", "self.shopKeyArray" } } });

} // namespace app
