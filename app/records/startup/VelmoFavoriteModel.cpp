/*
 * Records favourite deal and shop changes into time-keyed batches. Each change first makes sure an
 * open batch exists that is not being sent. It then moves the id between that batch's add list and
 * remove list. Deals and shops share the batching helpers, bound to each kind's own fields.
 */
#include "app/records/startup/VelmoFavoriteModel.h"

#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "platform/base/Clock.h"
#include "platform/base/Format.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Linear search by value equality over the list's items.
bool holds(base::Value const& list, base::Value const& item)
{
    auto const& items = list.array();
    return std::find(items.begin(), items.end(), item) != items.end();
}

// Takes the id out of the list under the key, when the dictionary and the list exist.
void removeFrom(base::Value& dictionary, base::Value const& pId, std::string const& key)
{
    if (!dictionary.isDictionary())
        return;
    auto* list = dictionary.mutableDictionary().find(key);
    if (!list || !list->isArray())
        return;
    auto& items = list->mutableArray();
    items.erase(std::remove(items.begin(), items.end(), pId), items.end());
}

// Binds one kind's fields by reference, so the helpers serve deals and shops alike. uses tells
// whether a key already names a batch: the one being sent, a pending one, or one holding changes.
struct Batches {
    std::optional<std::string>& currentKey;
    std::optional<std::string> const& sendingKey;
    base::Value& keys;
    base::Value const& added;
    base::Value const& removed;

    bool uses(std::string const& key) const
    {
        return key == sendingKey || holds(keys, key) || added.contains(key) || removed.contains(key);
    }
};

// A new batch when there is none or the current one is being sent. Its key is the time in
// milliseconds; should that key still name a batch (two batches opened within a millisecond),
// the next free millisecond is taken, so a new batch never merges into one being sent.
void openBatch(Batches batches, std::string const& generated)
{
    // The current batch stays open unless it is the one being sent. For example, current 5000 and
    // sending 5000 open a new batch.
    if (batches.currentKey && batches.currentKey != batches.sendingKey)
        return;
    std::string key = generated;
    // If generated is 5000 and keys 5000 and 5001 are taken, the loop tries 5001, then 5002, and
    // settles on 5002.
    for (auto millis = std::stoll(generated); batches.uses(key);)
        key = base::format("%lld", static_cast<long long>(++millis));
    batches.currentKey = key;
    // Appended, so the key list keeps the order in which batches were opened.
    batches.keys.mutableArray().push_back(key);
}

} // namespace

std::string VelmoFavoriteModel::generateKey() const
{
    // Truncated, not rounded: 1.2349 seconds gives "1234".
    auto millis = static_cast<long long>(std::trunc(base::Clock::nowSeconds() * 1000.0));
    return base::format("%lld", millis);
}

void VelmoFavoriteModel::resetCurrentDealKey()
{
    openBatch({ m_currentDealKey, m_dealSynchronizationKey, m_dealKeyArray, m_addDealsFavoriteDict,
                  m_deleteDealsFavoriteDict },
        generateKey());
}

void VelmoFavoriteModel::resetCurrentShopKey()
{
    openBatch({ m_currentShopKey, m_shopSynchronizationKey, m_shopKeyArray, m_addShopsFavoriteDict,
                  m_deleteShopsFavoriteDict },
        generateKey());
}

bool VelmoFavoriteModel::hasPendingChanges() const
{
    // An absent key list counts as nothing waiting.
    auto const waiting = [](base::Value const& keys) { return keys.isArray() && !keys.array().empty(); };
    return waiting(m_dealKeyArray) || waiting(m_shopKeyArray);
}

void VelmoFavoriteModel::setDictArrayData(base::Value& dictionary, base::Value const& pId, std::string const& key)
{
    auto& entries = dictionary.mutableDictionary();
    auto* list = entries.find(key);
    if (!list) {
        entries.set(key, base::Value::emptyArray());
        // Looked up again after set, so list points at the stored entry.
        list = entries.find(key);
    }
    // Keeps each id only once per batch.
    if (!holds(*list, pId))
        list->mutableArray().push_back(pId);
}

void VelmoFavoriteModel::addFavoriteDeal(std::shared_ptr<VelmoDealVo> const& deal)
{
    if (!deal)
        return;
    // Runs first, so m_currentDealKey is set before it is dereferenced below.
    resetCurrentDealKey();
    base::Value pId = deal->dealId;
    // Cancels a removal of the same deal in this batch only. Earlier batches keep theirs.
    removeFrom(m_deleteDealsFavoriteDict, pId, *m_currentDealKey);
    setDictArrayData(m_addDealsFavoriteDict, pId, *m_currentDealKey);
}

void VelmoFavoriteModel::deleteFavoriteDeal(std::shared_ptr<VelmoDealVo> const& deal)
{
    if (!deal)
        return;
    resetCurrentDealKey();
    base::Value pId = deal->dealId;
    removeFrom(m_addDealsFavoriteDict, pId, *m_currentDealKey);
    setDictArrayData(m_deleteDealsFavoriteDict, pId, *m_currentDealKey);
}

void VelmoFavoriteModel::addFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop)
{
    // A shop without an id is ignored, and no batch is opened for it.
    if (!shop || shop->shopId.isNilOrNull())
        return;
    resetCurrentShopKey();
    removeFrom(m_deleteShopsFavoriteDict, shop->shopId, *m_currentShopKey);
    setDictArrayData(m_addShopsFavoriteDict, shop->shopId, *m_currentShopKey);
}

void VelmoFavoriteModel::deleteFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop)
{
    if (!shop || shop->shopId.isNilOrNull())
        return;
    resetCurrentShopKey();
    setDictArrayData(m_deleteShopsFavoriteDict, shop->shopId, *m_currentShopKey);
}

} // namespace app
