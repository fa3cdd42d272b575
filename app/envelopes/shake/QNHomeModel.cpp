/*
 * The shake screen's model. It builds the query for each fendra service call from the device ids,
 * platform and token, adding the product fields for shakes and claims, and stores the reply's
 * counts, balance, flags and coupon in its fields before calling back. A shake keeps only the
 * latest request's reply. A signed-out win leaves a claim key in m_apikey and an amount in
 * m_addPriceNotLogin; loadAddFendraResult moves that amount into m_addPrice and sends it with the
 * key, the code and the bind flag. Callbacks hold the model weakly, so a reply that arrives after
 * the model is gone still reaches the caller but stores nothing. It also pages the deal list into
 * grid rows of two.
 */
#include "app/envelopes/shake/QNHomeModel.h"

#include "app/catalogue/services/QNDealService.h"
#include "app/catalogue/services/VelmoJsonReaders.h"
#include "app/core/QNUtils.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/envelopes/records/QNCouponVo.h"
#include "app/envelopes/services/QNFendraService.h"
#include "app/envelopes/shake/QNHomeDealListItem.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/Core/Additions/KDDictionaryAdditions.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/DeviceProfile.h"

#include <limits>
#include <optional>
#include <string>

namespace app {

namespace {

// These three are sent by addProductParameters as productkey, version and source, so every shake,
// claim and coupon request carries them.
constexpr char const* productKey = "fendra";
constexpr char const* productVersion = "1.1.0";
constexpr char const* source = "0";

// The reply's member, nil when it is absent, JSON null or the reply is no object.
base::Value member(base::Value const& reply, char const* key)
{
    return kd::objectForKey(reply, key, true);
}

// A count or an amount of the reply: the entry's integer value, as a number, a truth value or a
// text gives it (a fraction cut toward zero, so an amount of 2.5 is 2; a negative one as it is;
// true is 1; a text its leading whole number, "1e3" is 1, and 0 when it starts with none). Else
// what the model had: a number past an int is no count, and cutting it to an int would make one
// up; a list or an object has no integer value.
std::optional<int> countOf(base::Value const& value, char const* key)
{
    if (value.isNil())
        return std::nullopt;
    auto const number = value.isNumber() || value.isText() ? std::optional<std::int64_t>(value.toInt64()) : std::nullopt;
    // A value that is not a number or a text never gets converted. Both rejected cases are
    // reported through noteDropped and return nullopt, so storeInt leaves its target untouched.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
        jsonread::noteDropped("QNHomeModel", std::string(key) + " values out of range or of the wrong kind");
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

// An absent entry, or one that countOf rejects, leaves the property as it was. Example: a reply
// without "remaincount" keeps the previous shake count.
void storeInt(base::Value const& reply, char const* key, int& property)
{
    if (auto number = countOf(member(reply, key), key))
        property = *number;
}

// The balance: unknown (shown as none) when the reply's is no count, rather than a made-up figure.
void storeBalance(base::Value const& reply, std::optional<int>& property)
{
    auto value = member(reply, "totalprice");
    if (value.isNil())
        return;
    // Unlike storeInt, a present entry that is not a count clears the balance instead of keeping
    // the old one. Example: a list under "totalprice" makes m_totalPrice nullopt.
    property = countOf(value, "totalprice");
}

// An absent or JSON-null entry keeps the old flag; any other value goes through toBool.
void storeFlag(base::Value const& reply, char const* key, bool& property)
{
    if (auto value = member(reply, key); !value.isNil())
        property = value.toBool();
}

} // namespace

// m_fdid is cleared before getFdidString, so it stays empty unless that method fills it. The key
// and the code start as present but empty strings, so loadAddFendraResult's presence check passes
// for the key. The screen's loadAddFendra does its own emptiness check before calling it.
void QNHomeModel::init()
{
    VelmoDealListModel::init();
    m_dealService = std::make_shared<QNDealService>();
    setDisplayAsGrid(true);
    m_fendraService = QNFendraService::create();
    m_openudid = base::DeviceIds::openUdid();
    m_fdid.clear();
    getFdidString();
    m_apikey = std::string();
    m_code = std::string();
    m_failCode.clear();
}

void QNHomeModel::getFdidString()
{
    // The advertising id is used only on system 6.0 or later with tracking enabled. Otherwise
    // m_fdid keeps whatever it held, which after init is empty.
    if (base::DeviceProfile::current()->systemVersionNumber() >= 6.0 && base::DeviceIds::isAdvertisingTrackingEnabled())
        m_fdid = base::DeviceIds::advertisingId();
}

bool QNHomeModel::isPravikWifi()
{
    auto ssid = QNUtils::currentWifiSSID();
    // Gives false when no SSID can be read, and true when the SSID contains the text anywhere in
    // it.
    return ssid && ssid->find("pravikwifi") != std::string::npos;
}

void QNHomeModel::wrapperCouponItem(base::Value const& reply)
{
    // A reply without a usable "shopprize" drops any coupon held before. A usable one replaces it
    // with a fresh item.
    auto vo = QNCouponVo::fromShopPrize(member(reply, "shopprize"));
    if (!vo) {
        m_couponItem.reset();
        return;
    }
    m_couponItem = std::make_shared<QNCouponItem>();
    m_couponItem->vo = std::move(vo);
}

void QNHomeModel::loadItems(base::Value const&, Completion completion, Failure failure)
{
    m_dealService->getFendraDeals(
        base::Dictionary { { "page", pageNumber() }, { "per_page", pageSize() } },
        [weak = base::weakFrom(this), completion](base::Value const& reply) {
            if (auto self = weak.lock()) {
                // The rows end in the load-more row, which asks whether there is a next page.
                self->setHasNext(kd::objectForKey(reply["meta"], "has_next", true).toBool());
                self->wrapperItems(reply);
            }
            if (completion)
                completion(base::Value());
        },
        std::move(failure));
}

void QNHomeModel::wrapperItems(base::Value const& result)
{
    // Page numbers below 2 start a fresh list, and later pages append to it. The position restarts
    // at 0 for every page.
    if (pageNumber() < 2)
        items().clear();
    std::shared_ptr<QNHomeDealListItem> row;
    int position = 0;
    auto const deals = kd::objectForKey(result, "items", true);
    for (auto const& entry : deals.array()) {
        auto deal = entry.objectAs<VelmoDealVo>();
        if (!deal)
            continue;
        deal->sourceType = 1;
        // A new row starts at the first deal and after every second one. sortId is the position of
        // the row's first deal. Example: five deals give rows [0,1] with sortId 0, [2,3] with
        // sortId 2 and [4, empty] with sortId 4. Entries that are not deals are skipped and do not
        // advance the position.
        if (!row || row->items.size() == 2) {
            row = std::make_shared<QNHomeDealListItem>();
            row->sortId = position;
            items().push_back(row);
        }
        row->items.push_back(deal);
        ++position;
    }
    // The grid cell shows two deals side by side; an odd last deal gets an empty partner.
    if (row && row->items.size() == 1)
        row->items.push_back(std::make_shared<VelmoDealVo>());
    wrapperLoadMoreItem();
}

base::Dictionary QNHomeModel::queryWith(base::Value const& params) const
{
    // Params that are not a dictionary, nil included, give an empty query.
    return params.isDictionary() ? params.dictionary() : base::Dictionary();
}

void QNHomeModel::addDeviceParameters(base::Dictionary& query) const
{
    query.set("openudid", m_openudid);
    query.set("fdid", m_fdid);
    query.set("platform", QNFendraService::platformName);
    // The token is worked out from the same udid and fdid that the query carries.
    query.set("token", QNFendraService::requestToken(m_openudid, m_fdid));
}

void QNHomeModel::addProductParameters(base::Dictionary& query)
{
    query.set("productkey", productKey);
    query.set("version", productVersion);
    // When the partner version is absent, channelid is sent as an empty string.
    query.set("channelid", VelmoDataModelSingleton::sharedInstance()->versions().partner.value_or(std::string()));
    query.set("source", source);
}

void QNHomeModel::loadUserFendraInformation(base::Value const& params, Completion completion, Failure failure)
{
    // The openudid is read again before each info, verify-code and shake-related call, so
    // m_openudid follows the device's current value.
    m_openudid = base::DeviceIds::openUdid();
    auto query = queryWith(params);
    addDeviceParameters(query);
    m_fendraService->getUserFendraInformation(
        query,
        [weak = base::weakFrom(this), completion](base::Value const& reply) {
            if (auto self = weak.lock()) {
                // The price list and the fail texts are replaced only when the reply holds the
                // right kind of value. Anything else keeps the previous ones.
                if (auto list = member(reply, "pricelist"); list.isArray())
                    self->m_fendraPriceCategory = list.array();
                storeInt(reply, "remaincount", self->m_totalShake);
                if (auto texts = member(reply, "failmessage"); texts.isDictionary())
                    self->m_failMessageDic = texts.dictionary();
                storeFlag(reply, "share", self->m_hasShare);
                storeFlag(reply, "verifyswitch", self->m_verifySwitch);
            }
            if (completion)
                completion(base::Value());
        },
        failure);
}

void QNHomeModel::loadPushVerifyCode(base::Value const& params, Completion completion, Failure failure)
{
    m_openudid = base::DeviceIds::openUdid();
    auto query = queryWith(params);
    addDeviceParameters(query);
    m_fendraService->getPushVerifyCode(
        query,
        [completion](base::Value const&) {
            if (completion)
                completion(base::Value());
        },
        failure);
}

void QNHomeModel::loadShakeResult(base::Value const& params, Completion completion, Failure failure)
{
    // Both entry points share shake(). The flag picks the service endpoint and which store method
    // reads the reply.
    shake(/*signedIn=*/true, params, std::move(completion), std::move(failure));
}

void QNHomeModel::loadShakeResultNotLogin(base::Value const& params, Completion completion, Failure failure)
{
    shake(/*signedIn=*/false, params, std::move(completion), std::move(failure));
}

void QNHomeModel::shake(bool signedIn, base::Value const& params, Completion completion, Failure failure)
{
    auto query = queryWith(params);
    addProductParameters(query);
    addDeviceParameters(query);
    m_isShakeOutTime = false;
    m_isShakingRequest = true;
    // Each shake takes a new serial. Example: shake A gets serial 1, then shake B gets 2. When A's
    // reply arrives, 1 differs from 2, so it is dropped without storing anything.
    auto const serial = ++m_shakeSerial;

    // Only the latest shake's answer counts. It is handed on while the shake is still in
    // progress and not given up; the flag is cleared before the caller hears of it, so the
    // caller may start the next shake from its callback.
    auto settle = base::bindWeak(this, [serial](auto const& self, auto&& store, auto&& tell) {
        if (serial != self->m_shakeSerial)
            return;
        // The reply is stored before the hand-on check. So a reply that arrives after
        // m_isShakeOutTime was set still updates the model, but the caller is not told.
        store(*self);
        bool const handOn = self->m_isShakingRequest && !self->m_isShakeOutTime;
        self->m_isShakingRequest = false;
        if (handOn)
            tell();
    });
    auto onReply = [settle, signedIn, completion](base::Value const& reply) {
        settle(
            [&](QNHomeModel& self) {
                if (signedIn)
                    self.storeShakeReply(reply);
                else
                    self.storeShakeNotLoginReply(reply);
            },
            [&] {
                if (completion)
                    completion(base::Value());
            });
    };
    auto onFailure = [settle, failure](kd::KDErrorDescription const& error) {
        // A failed shake stores nothing. It goes through settle so that a stale failure is dropped
        // and the in-progress flag is cleared.
        settle([](QNHomeModel&) {}, [&] {
            if (failure)
                failure(error); });
    };
    if (signedIn)
        m_fendraService->getShakeResult(query, onReply, onFailure);
    else
        m_fendraService->getShakeResultNotLogin(query, onReply, onFailure);
}

void QNHomeModel::storeShakeReply(base::Value const& reply)
{
    storeInt(reply, "remaincount", m_totalShake);
    storeBalance(reply, m_totalPrice);
    // A missing or unreadable "addprice" leaves the cash win and the coupon as they were. A coupon
    // is read only when the win is 0; a nonzero win keeps whatever coupon item was held before.
    if (auto added = countOf(member(reply, "addprice"), "addprice")) {
        m_addPrice = *added;
        // Nothing in cash: the prize, if any, is a coupon.
        if (m_addPrice == 0)
            wrapperCouponItem(reply);
    }
    // The signed-in reply's "price" also lands in m_addPriceNotLogin, which the screen compares
    // against its SMS threshold.
    storeInt(reply, "price", m_addPriceNotLogin);
    storeFlag(reply, "share", m_hasShare);
    if (auto code = member(reply, "msgcode"); !code.isNil())
        m_failCode = code.toText();
}

void QNHomeModel::storeShakeNotLoginReply(base::Value const& reply)
{
    if (auto price = countOf(member(reply, "price"), "price")) {
        m_addPriceNotLogin = *price;
        // The coupon is read from this reply only while m_addPrice is 0.
        if (m_addPrice == 0)
            wrapperCouponItem(reply);
    }
    // A text or numeric key is stored as text. Any other kind of value keeps the previous key.
    if (auto key = member(reply, "apikey"); key.isText() || key.isNumber())
        m_apikey = key.toText();
    storeFlag(reply, "share", m_hasShare);
    storeInt(reply, "remaincount", m_totalShake);
    if (auto code = member(reply, "msgcode"); !code.isNil())
        m_failCode = code.toText();
}

void QNHomeModel::loadAddFendraResult(base::Value const& params, Completion completion, Failure failure)
{
    // The signed-out win is moved before the key check, so it moves even when no claim follows.
    // Example: addPriceNotLogin 6 and addPrice 0 become addPrice 6 and addPriceNotLogin 0.
    if (m_addPriceNotLogin >= 1) {
        m_addPrice = m_addPriceNotLogin;
        m_addPriceNotLogin = 0;
    }
    if (!m_apikey) {
        // Nothing to claim: say so at once, so the screen doesn't wait for an answer.
        m_isFirstBind = false;
        kd::KDErrorDescription error;
        error.errorCode = errorNoClaimKey;
        // The failure is called synchronously, inside this call, with errorNoClaimKey. No request
        // is sent.
        if (failure)
            failure(error);
        return;
    }
    auto query = queryWith(params);
    addProductParameters(query);
    query.set("openudid", m_openudid);
    query.set("fdid", m_fdid);
    query.set("platform", QNFendraService::platformName);
    query.set("apikey", *m_apikey);
    query.set("bind", m_isFirstBind ? "1" : "0");
    // A missing code is stored and sent as an empty string.
    if (!m_code)
        m_code = std::string();
    query.set("code", *m_code);
    query.set("token", QNFendraService::requestToken(m_openudid, m_fdid));
    m_fendraService->getAddFendraResult(
        query,
        [weak = base::weakFrom(this), completion](base::Value const& reply) {
            if (auto self = weak.lock()) {
                storeBalance(reply, self->m_totalPrice);
                storeInt(reply, "remaincount", self->m_totalShake);
                // The bind flag is used for one claim only. It is cleared on every reply and on
                // every failure.
                self->m_isFirstBind = false;
                // A credited win is over: its key would only be refused at the next sign-in.
                if (QNFendraService::statusOf(reply) == credited) {
                    self->m_apikey.reset();
                    self->m_addPrice = 0;
                }
            }
            if (completion)
                completion(reply);
        },
        [weak = base::weakFrom(this), failure](kd::KDErrorDescription const& error) {
            if (auto self = weak.lock()) {
                // A failed claim also drops the key. A retry then finds no key, and the screen's
                // loadAddFendra returns before calling here.
                self->m_isFirstBind = false;
                self->m_apikey.reset();
            }
            if (failure)
                failure(error);
        });
}

void QNHomeModel::loadMyPriceResult(base::Value const& params, Completion completion, Failure failure)
{
    auto query = queryWith(params);
    addDeviceParameters(query);
    // The request always sets showlist to "0".
    query.set("showlist", "0");
    m_fendraService->getMyPriceResult(
        query,
        [weak = base::weakFrom(this), completion](base::Value const& reply) {
            if (auto self = weak.lock()) {
                storeBalance(reply, self->m_totalPrice);
                storeFlag(reply, "share", self->m_hasShare);
                storeInt(reply, "remaincount", self->m_totalShake);
            }
            if (completion)
                completion(base::Value());
        },
        failure);
}

void QNHomeModel::loadShareResult(base::Value const& params, Completion completion, Failure failure)
{
    auto query = queryWith(params);
    addDeviceParameters(query);
    m_fendraService->getShareResult(
        query,
        [weak = base::weakFrom(this), completion](base::Value const& reply) {
            if (auto self = weak.lock()) {
                // The reply's "status" entry becomes m_hasShare.
                storeFlag(reply, "status", self->m_hasShare);
                storeInt(reply, "remaincount", self->m_totalShake);
                storeFlag(reply, "firstshare", self->m_isFirstShare);
            }
            if (completion)
                completion(base::Value());
        },
        failure);
}

void QNHomeModel::loadAddCouponResult(base::Value const& params, Completion completion, Failure failure)
{
    auto query = queryWith(params);
    addProductParameters(query);
    query.set("openudid", m_openudid);
    query.set("fdid", m_fdid);
    query.set("platform", QNFendraService::platformName);
    // Unlike loadAddFendraResult, a missing key is not refused here. It is sent as an empty
    // string.
    query.set("apikey", m_apikey.value_or(std::string()));
    m_fendraService->getAddCouponResult(
        query,
        [weak = base::weakFrom(this), completion](base::Value const& reply) {
            if (auto self = weak.lock()) {
                storeBalance(reply, self->m_totalPrice);
                storeInt(reply, "remaincount", self->m_totalShake);
            }
            if (completion)
                completion(reply);
        },
        failure);
}

void QNHomeModel::loadDeleteCount(base::Value const& params, Completion completion, Failure failure)
{
    auto query = queryWith(params);
    addDeviceParameters(query);
    m_fendraService->getDeleteCount(
        query,
        [completion](base::Value const&) {
            if (completion)
                completion(base::Value());
        },
        failure);
}

} // namespace app
