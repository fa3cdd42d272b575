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

bool confirmed(base::Value const& reply)
{
    auto const status = reply["status"].toInt();
    return status == 201 || status == 409;
}

// One kind's view of the model: its fields and its requests.
struct Kind {
    bool& sending;
    bool& unanswered;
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
    kind.unanswered = false;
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
        auto* unanswered = &kind.unanswered;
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
            // An error with an HTTP status is the server's refusal; without one no reply came.
            base::bindWeak(weak, [unanswered, finish](auto const& self, kd::KDErrorDescription const& error) {
                if (error.errorCode == 0 || error.isCancelled)
                    *unanswered = true;
                ((*self).*finish)();
            }));
    }
}

// Both halves finished: the batch leaves the key list, unless a half got no reply at all (no
// connection, time-out); that batch stays first in line and the next synchronisation sends
// again what the server has not confirmed. A half the server refused stays in its dictionary
// and is not sent again, so a refused batch never holds back the later ones.
void halfFinished(VelmoFavoriteModel& model, bool& sending, bool unanswered, std::atomic<std::int32_t>& finished,
    std::optional<std::string> const& sendingKey, base::Value& keys)
{
    if (++finished >= 2) {
        sending = false;
        if (!unanswered && sendingKey && keys.isArray())
            std::erase(keys.mutableArray(), base::Value(*sendingKey));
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
    halfFinished(*this, m_dealSynchronization, m_dealUnanswered, m_dealFinishCount, m_dealSynchronizationKey, m_dealKeyArray);
}

void VelmoFavoriteModel::resetShopFinishState()
{
    halfFinished(*this, m_shopSynchronization, m_shopUnanswered, m_shopFinishCount, m_shopSynchronizationKey, m_shopKeyArray);
}

void VelmoFavoriteModel::saveFinishState()
{
    VelmoDataModelSingleton::sharedInstance()->archive();
}

void VelmoFavoriteModel::synchronizationDealFavorite()
{
    send(*this,
        { m_dealSynchronization, m_dealUnanswered, m_dealFinishCount, m_dealSynchronizationKey, m_dealKeyArray, m_addDealsFavoriteDict,
            m_deleteDealsFavoriteDict, &VelmoDealService::addFavoriteDeal, &VelmoDealService::deleteFavoriteDeal, "dealId",
            "dealids", &VelmoFavoriteModel::resetDealFinishState });
}

void VelmoFavoriteModel::synchronizationShopFavorite()
{
    send(*this,
        { m_shopSynchronization, m_shopUnanswered, m_shopFinishCount, m_shopSynchronizationKey, m_shopKeyArray, m_addShopsFavoriteDict,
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
