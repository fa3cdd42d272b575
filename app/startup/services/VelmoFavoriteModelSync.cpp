#include "app/catalogue/services/VelmoDealService.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/startup/VelmoFavoriteModel.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"

#include <memory>

namespace app {

namespace {

using Send = void (VelmoDealService::*)(base::Value const&, VelmoDealService::Completion, VelmoDealService::Failure);

std::string joined(base::Value const& ids)
{
    std::string text;
    for (auto const& id : ids.array()) {
        if (!text.empty())
            text += ",";
        text += id.isText() ? id.text() : id.description();
    }
    return text;
}

// Ids under the key wait to be sent: a list that an add and a removal in one batch emptied
// waits for nothing.
bool waits(base::Value const& dictionary, std::string const& key)
{
    if (!dictionary.isDictionary())
        return false;
    auto const& ids = dictionary[key];
    return ids.isArray() && !ids.array().empty();
}

bool confirmed(base::Value const& reply)
{
    auto const status = reply["status"].toInt();
    return status == 201 || status == 409;
}

// One kind's view of the model: its fields and its requests.
struct Kind {
    bool& sending;
    std::atomic<std::int32_t>& finished;
    std::optional<std::string>& sendingKey;
    base::Value& keys;
    base::Value& added;
    base::Value& removed;
    Send add;
    Send remove;
    char const* addParam;
    char const* removeParam;
    void (VelmoFavoriteModel::*halfFinished)();
};

void send(VelmoFavoriteModel& model, Kind kind)
{
    if (kind.sending)
        return;
    if (!kind.keys.isArray() || kind.keys.array().empty()) {
        kind.finished = 2;
        kind.sending = false;
        model.resetFinishState();
        return;
    }
    kind.sending = true;
    kind.finished = 0;
    kind.sendingKey = kind.keys.array().front().text();
    if (!model.dealService()) {
        auto service = std::make_shared<VelmoDealService>();
        service->setEnableExecuteInBackground(true);
        model.setDealService(std::move(service));
    }
    auto const key = *kind.sendingKey;
    std::weak_ptr<VelmoFavoriteModel> weak = base::weakFrom(&model);
    struct Half {
        base::Value* dictionary;
        Send request;
        char const* param;
    } const halves[] = { { &kind.added, kind.add, kind.addParam }, { &kind.removed, kind.remove, kind.removeParam } };
    for (auto const& half : halves) {
        base::Value const ids = half.dictionary->isDictionary() ? (*half.dictionary)[key] : base::Value();
        if (!ids.isArray() || ids.array().empty()) {
            (model.*kind.halfFinished)();
            continue;
        }
        auto* dictionary = half.dictionary;
        auto finish = kind.halfFinished;
        // The service lives as long as the model, and drops its callbacks with it.
        (model.dealService().get()->*half.request)(
            base::Value(base::Dictionary { { half.param, joined(ids) } }),
            base::bindWeak(weak, [dictionary, key, finish](auto const& self, base::Value const& reply) {
                if (confirmed(reply) && dictionary->isDictionary()) {
                    dictionary->mutableDictionary().remove(key);
                    self->saveFinishState();
                }
                ((*self).*finish)();
            }),
            base::bindWeak(weak, [finish](auto const& self, kd::KDErrorDescription const&) {
                ((*self).*finish)();
            }));
    }
}

// Both halves answered: the batch leaves the key list only when the server confirmed both (a
// confirmed half has left its dictionary). A refused or failed half keeps the batch first in
// line, so the next synchronisation sends that half again and no later batch overtakes it.
void halfFinished(VelmoFavoriteModel& model, bool& sending, std::atomic<std::int32_t>& finished,
    std::optional<std::string> const& sendingKey, base::Value& keys, base::Value const& added, base::Value const& removed)
{
    if (++finished >= 2) {
        sending = false;
        bool const confirmed = sendingKey && !waits(added, *sendingKey) && !waits(removed, *sendingKey);
        if (confirmed && keys.isArray()) {
            auto& items = keys.mutableArray();
            std::erase(items, base::Value(*sendingKey));
        }
    }
    model.resetFinishState();
}

} // namespace

void VelmoFavoriteModel::resetFinishState()
{
    m_finishCount = m_dealFinishCount + m_shopFinishCount;
}

void VelmoFavoriteModel::resetDealFinishState()
{
    halfFinished(*this, m_dealSynchronization, m_dealFinishCount, m_dealSynchronizationKey, m_dealKeyArray, m_addDealsFavoriteDict,
        m_deleteDealsFavoriteDict);
}

void VelmoFavoriteModel::resetShopFinishState()
{
    halfFinished(*this, m_shopSynchronization, m_shopFinishCount, m_shopSynchronizationKey, m_shopKeyArray, m_addShopsFavoriteDict,
        m_deleteShopsFavoriteDict);
}

void VelmoFavoriteModel::saveFinishState()
{
    VelmoDataModelSingleton::sharedInstance()->archive();
}

void VelmoFavoriteModel::synchronizationDealFavorite()
{
    send(*this,
        { m_dealSynchronization, m_dealFinishCount, m_dealSynchronizationKey, m_dealKeyArray, m_addDealsFavoriteDict,
            m_deleteDealsFavoriteDict, &VelmoDealService::addFavoriteDeal, &VelmoDealService::deleteFavoriteDeal, "dealId",
            "dealids", &VelmoFavoriteModel::resetDealFinishState });
}

void VelmoFavoriteModel::synchronizationShopFavorite()
{
    send(*this,
        { m_shopSynchronization, m_shopFinishCount, m_shopSynchronizationKey, m_shopKeyArray, m_addShopsFavoriteDict,
            m_deleteShopsFavoriteDict, &VelmoDealService::addFavoriteShop, &VelmoDealService::deleteFavoriteShop, "shopId",
            "id", &VelmoFavoriteModel::resetShopFinishState });
}

void VelmoFavoriteModel::synchronizationFavorite()
{
    m_finishCount = 0;
    synchronizationDealFavorite();
    synchronizationShopFavorite();
}

} // namespace app
