/*
 * Runs housekeeping requests for the app's deals and favourites on a one-at-a-time operation
 * queue, and prefetches pictures. Each VelmoBackServiceOperation starts its request on the main
 * thread and blocks its queue thread until a callback sets m_operationFinish. Success and failure
 * both set it, so the next queued task starts only then. Results go into VelmoDataModelSingleton
 * and VelmoConfigManage. The manager drops a task whose flag is already queued. Picture URLs are
 * recorded under m_lock from any thread, then queued on the main thread, where at most
 * maxImageDownloads run at once. Each URL is removed from the pending set when its download fails
 * or its picture has been decoded.
 */
#include "app/startup/services/VelmoBackgroundServiceManage.h"

#include "app/catalogue/services/VelmoDealService.h"
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/startup/VelmoFavoriteGoodsItem.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDURLImageLoader.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Singleton.h"
#include "platform/net/Url.h"
#include "platform/ui/Image.h"

namespace app {

namespace {

// A session user whose userId is missing or empty counts as signed out.
std::shared_ptr<KDUserVo> signedInUser()
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    return user && user->userId && !user->userId->empty() ? user : nullptr;
}

// A favourites row wraps a deal, and a bare deal is also accepted. Anything else gives null.
std::shared_ptr<VelmoDealVo> dealOf(base::Value const& item)
{
    if (auto row = item.objectAs<VelmoFavoriteGoodsItem>())
        return row->dealVo();
    return item.objectAs<VelmoDealVo>();
}

// Joins ["12", "40"] into "12,40"; an empty list gives "".
std::string joined(std::vector<std::string> const& ids)
{
    std::string text;
    for (auto const& id : ids)
        text += (text.empty() ? "" : ",") + id;
    return text;
}

// A reply without an "items" array yields an empty array, so the stored lists are always arrays.
base::Value itemsOf(base::Value const& reply)
{
    auto const& items = reply["items"];
    return items.isArray() ? items : base::Value::emptyArray();
}

} // namespace

VelmoBackServiceOperation::VelmoBackServiceOperation(int flag)
    : base::Operation(flag)
{
}

void VelmoBackServiceOperation::main()
{
    auto self = std::static_pointer_cast<VelmoBackServiceOperation>(shared_from_this());
    // Waits until startTask() has returned on the main thread, so the request has been issued
    // before polling starts.
    base::performOnMain([self] { self->startTask(); }, /*waitUntilDone=*/true);
    // Blocking here keeps the queue thread busy, so the queue of width 1 runs the next task only
    // after this one's callback. A task that has already finished is seen at the first check and
    // causes no sleep.
    while (!m_operationFinish)
        base::sleepFor(pollInterval);
}

void VelmoBackServiceOperation::startTask()
{
    // The service is created on the first start and kept for the life of the operation.
    if (!m_dealService)
        m_dealService = std::make_shared<VelmoDealService>();
    switch (flag()) {
    case LoadFavoriteDealIds:
        return loadFavoriteDealIds();
    case LoadFavoriteShopIds:
        return loadFavoriteShopIds();
    case LoadTagsOfRecommend:
        return loadTagsOfRecommend();
    case LoadCid:
        return loadCid();
    case AddLocalFavoriteDeals:
        return addLocalFavoriteDeals();
    case AddLocalFavoriteShops:
        return addLocalFavoriteShops();
    case LoadOperationModel:
        return loadOperationModel();
    default:
        // The tag list and unknown flags have no task; the queue goes on.
        m_operationFinish = true;
    }
}

// Callbacks capture the operation weakly, so a pending request never keeps the operation alive.
#define OPERATION_WEAK_SELF std::weak_ptr<VelmoBackServiceOperation> weak = base::weakFrom(this)
// Any failure still ends the task through dealError(), so the polling in main() stops.
#define OPERATION_FAILURE [weak](kd::KDErrorDescription const&) { if (auto self = weak.lock()) self->dealError(); }

void VelmoBackServiceOperation::loadFavoriteDealIds()
{
    auto user = signedInUser();
    // Signed out means no request is made and the task ends at once.
    if (!user)
        return dealError();
    OPERATION_WEAK_SELF;
    // Only page 1 with up to 200 ids is requested. The reply replaces the whole in-memory list.
    m_dealService->getFavoriteDealIds(
        base::Value(base::Dictionary { { "page", "1" }, { "pageset", "200" } }),
        [weak, user](base::Value const& reply) {
            auto ids = itemsOf(reply);
            VelmoDataModelSingleton::sharedInstance()->favorites().favoriteDealIds = ids;
            // The list is saved for the user captured when the task started, not for whoever is
            // signed in when the reply arrives.
            VelmoConfigManage().saveFavoriteDealIdsOfUser(user, ids);
            if (auto self = weak.lock())
                self->setOperationFinish(true);
        },
        OPERATION_FAILURE);
}

void VelmoBackServiceOperation::loadFavoriteShopIds()
{
    auto user = signedInUser();
    if (!user)
        return dealError();
    OPERATION_WEAK_SELF;
    m_dealService->getFavoriteShopIds(
        base::Value(base::Dictionary { { "page", "1" }, { "pageset", "200" } }),
        [weak, user](base::Value const& reply) {
            auto ids = itemsOf(reply);
            VelmoDataModelSingleton::sharedInstance()->favorites().favoriteShopIds = ids;
            VelmoConfigManage().saveFavoriteShopIdsOfUser(user, ids);
            if (auto self = weak.lock())
                self->setOperationFinish(true);
        },
        OPERATION_FAILURE);
}

void VelmoBackServiceOperation::loadTagsOfRecommend()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    base::Dictionary params;
    // The role and the device id are sent only when present and non-empty. The user type is always
    // sent.
    if (auto role = state->getUserRole(); role && !role->empty())
        params.set("user_role", *role);
    params.set("user_type", std::to_string(state->session().userType));
    if (auto device = state->macAddress(); device && !device->empty())
        params.set("device_id", *device);
    OPERATION_WEAK_SELF;
    m_dealService->getTagsOfRecommend(
        base::Value(std::move(params)),
        [weak](base::Value const& reply) {
            VelmoConfigManage().saveTagsOfRecommend(itemsOf(reply));
            if (auto self = weak.lock())
                self->setOperationFinish(true);
        },
        OPERATION_FAILURE);
}

void VelmoBackServiceOperation::loadCid()
{
    // With no MAC address, device_id is sent as "".
    auto device = VelmoDataModelSingleton::sharedInstance()->macAddress();
    OPERATION_WEAK_SELF;
    m_dealService->getCid(
        base::Value(base::Dictionary { { "device_id", device.value_or("") } }),
        [weak](base::Value const& reply) {
            auto const& cid = reply["cid"];
            // A nil or null cid clears the stored value. Text is kept as it is, and any other
            // value is stored as its toText().
            VelmoDataModelSingleton::sharedInstance()->lists().recommendCid = cid.isNilOrNull() ? std::nullopt : std::optional<std::string>(cid.isText() ? cid.text() : cid.toText());
            if (auto self = weak.lock())
                self->setOperationFinish(true);
        },
        OPERATION_FAILURE);
}

void VelmoBackServiceOperation::addLocalFavoriteDeals()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto const& goods = state->favorites().goods;
    // A signed-out user or an empty local goods list ends the task without a request.
    if (!signedInUser() || !goods.isArray() || goods.array().empty())
        return dealError();
    std::vector<std::string> texts;
    base::Array numbers;
    for (auto const& item : goods.array()) {
        auto deal = dealOf(item);
        // Rows that yield no deal are left out of both the request and the new id list.
        if (!deal)
            continue;
        texts.push_back(std::to_string(deal->dealId));
        numbers.push_back(deal->dealId);
    }
    OPERATION_WEAK_SELF;
    m_dealService->addFavoriteDeal(
        base::Value(base::Dictionary { { "dealId", joined(texts) } }),
        [weak, numbers = base::Value(std::move(numbers))](base::Value const& reply) {
            // Only status 201 clears the local goods and sets favoriteDealIds to exactly the ids
            // just sent, then archives the state. Any other reply leaves the local list in place,
            // and the task still ends.
            if (reply["status"].toInt() == 201) {
                auto state = VelmoDataModelSingleton::sharedInstance();
                state->favorites().goods = {};
                state->favorites().favoriteDealIds = numbers;
                state->archive();
            }
            if (auto self = weak.lock())
                self->setOperationFinish(true);
        },
        OPERATION_FAILURE);
}

void VelmoBackServiceOperation::addLocalFavoriteShops()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto const& shops = state->favorites().shops;
    if (!signedInUser() || !shops.isArray() || shops.array().empty())
        return dealError();
    std::vector<std::string> ids;
    base::Array texts;
    for (auto const& item : shops.array()) {
        auto deal = dealOf(item);
        std::string url = deal && deal->shopVo && deal->shopVo->clickUrl ? *deal->shopVo->clickUrl : "";
        // The shop id is whatever follows the last "/" of the click URL, so a URL ending in
        // "/shop/889" gives "889". A URL without "/" is used whole, and a missing deal or URL
        // gives "".
        auto id = url.substr(url.rfind('/') == std::string::npos ? 0 : url.rfind('/') + 1);
        ids.push_back(id);
        texts.push_back(id);
    }
    OPERATION_WEAK_SELF;
    m_dealService->addFavoriteShop(
        base::Value(base::Dictionary { { "shopId", joined(ids) } }),
        [weak, texts = base::Value(std::move(texts))](base::Value const& reply) {
            // As with deals, only status 201 replaces favoriteShopIds with the ids sent, clears
            // the local shops and archives the state.
            if (reply["status"].toInt() == 201) {
                auto state = VelmoDataModelSingleton::sharedInstance();
                state->favorites().shops = {};
                state->favorites().favoriteShopIds = texts;
                state->archive();
            }
            if (auto self = weak.lock())
                self->setOperationFinish(true);
        },
        OPERATION_FAILURE);
}

void VelmoBackServiceOperation::loadOperationModel()
{
    OPERATION_WEAK_SELF;
    m_dealService->getHomePageOperationInfo(
        {},
        [weak](base::Value const& reply) {
            // A reply that is not an array is saved as an empty list.
            auto list = reply.isArray() ? reply : base::Value::emptyArray();
            VelmoConfigManage().saveOperationModel(list);
            auto self = weak.lock();
            if (!list.array().empty() && self) {
                // The delayed closure holds the operation strongly, so the notification is posted
                // even after the task has left the queue.
                base::RunLoop::main().postDelayed(operationRefreshDelay, [self] { self->operationModelRefresh(); });
            }
            // The finish flag is set only while the operation still exists.
            if (self)
                self->setOperationFinish(true);
        },
        OPERATION_FAILURE);
}

void VelmoBackServiceOperation::operationModelRefresh()
{
    base::NotificationCenter::defaultCenter().post(operationModelDidChangeNotification);
}

#undef OPERATION_WEAK_SELF
#undef OPERATION_FAILURE

// The manager.

namespace {

} // namespace

VelmoBackgroundServiceManage::VelmoBackgroundServiceManage() = default;

std::shared_ptr<VelmoBackgroundServiceManage> VelmoBackgroundServiceManage::sharedInstance()
{
    // Created on first use, with new, because the constructor is private.
    return base::Singleton<VelmoBackgroundServiceManage>::get([] { return std::shared_ptr<VelmoBackgroundServiceManage>(new VelmoBackgroundServiceManage); });
}

void VelmoBackgroundServiceManage::resetForTesting()
{
    // Drops the shared instance, so the next sharedInstance() builds a fresh one.
    base::Singleton<VelmoBackgroundServiceManage>::reset();
}

bool VelmoBackgroundServiceManage::isContainOperationFlag(int flag) const
{
    return m_queue.contains(flag);
}

void VelmoBackgroundServiceManage::addOperation(int flag)
{
    // The lock makes the check and the add one step, so two threads cannot both queue the same
    // flag.
    std::lock_guard guard(m_lock);
    if (!isContainOperationFlag(flag))
        m_queue.addOperation(std::make_shared<VelmoBackServiceOperation>(flag));
}

std::set<std::string> VelmoBackgroundServiceManage::imageDict() const
{
    std::lock_guard guard(m_lock);
    // Returns a copy taken under the lock, so the caller can read it while downloads change the
    // set.
    return m_imageDict;
}

void VelmoBackgroundServiceManage::downloadImage(std::string const& url)
{
    {
        std::lock_guard guard(m_lock);
        // An empty URL, a URL already pending or a picture already cached is skipped. The check
        // against the cache happens under the lock as well.
        if (url.empty() || m_imageDict.contains(url))
            return;
        if (auto cache = kd::KDURLCache::sharedCache(); cache && cache->hasImageForURL(url, /*fromDisk=*/true))
            return;
        // Inserted before the lock is released, so a second call for the same URL returns at the
        // check above.
        m_imageDict.insert(url);
    }
    std::weak_ptr<VelmoBackgroundServiceManage> weak = base::weakFrom(this);
    // The waiting list and the running count are touched only on the main thread, so the URL is
    // handed over there.
    base::performOnMain(base::bindWeak(weak, [url](auto const& self) {
        self->m_waitingImages.push_back(url);
        self->startDownloads();
    }));
}

void VelmoBackgroundServiceManage::startDownloads()
{
    // With 3 downloads running, queued URLs wait. Each finished or failed request frees one slot
    // and calls this loop again.
    while (m_runningImages < maxImageDownloads && !m_waitingImages.empty()) {
        auto url = m_waitingImages.front();
        m_waitingImages.pop_front();
        auto parsed = net::Url::parse(url);
        if (!parsed) {
            std::lock_guard guard(m_lock);
            // An unparsable URL is removed from the pending set, so a later call may queue it
            // again.
            m_imageDict.erase(url);
            continue;
        }
        ++m_runningImages;
        auto request = net::Request::create(parsed);
        // The URL travels on the request so that both callbacks can find its entry again.
        request->setUserInfo(url);
        request->setDelegate(std::static_pointer_cast<VelmoBackgroundServiceManage>(shared_from_this()));
        request->startAsynchronous();
    }
}

void VelmoBackgroundServiceManage::downloadEnded(std::string const& url)
{
    {
        std::lock_guard guard(m_lock);
        // The entry goes only after decoding or failure, so calls made in between are still
        // treated as pending.
        m_imageDict.erase(url);
    }
}

void VelmoBackgroundServiceManage::requestFinished(std::shared_ptr<net::Request> const& request)
{
    // The slot is freed and the next download started before decoding, so decoding does not hold a
    // slot.
    --m_runningImages;
    startDownloads();
    auto const url = request->userInfo().toText();
    kd::decodeDownloadedImage(request->responseData(), url, kd::shownPictureSide(),
        base::bindWeak(this, [url](auto const& self, std::shared_ptr<ui::Image> const& image) {
            self->downloadEnded(url);
            if (image)
                base::NotificationCenter::defaultCenter().post(downImageFinishNotification);
        }));
}

void VelmoBackgroundServiceManage::requestFailed(std::shared_ptr<net::Request> const& request)
{
    --m_runningImages;
    // Removing the URL from the pending set lets a later downloadImage() try it again.
    downloadEnded(request->userInfo().toText());
    startDownloads();
}

} // namespace app
