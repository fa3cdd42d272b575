#pragma once

#include "app/deallists/VelmoDealListModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

class QNDealService;
class QNFendraService;
struct QNCouponItem;

// The model of the shake screen: what the app knows of the user's envelopes (balance, amount
// just won, shakes left, whether the user has shared, whether a claim needs the SMS check, the
// coupon just won, the key that claims a signed-out win) and every request the screen makes to
// the envelope server. Each operation builds the query (the caller's entries, then the model's,
// which win), stores the reply's fields in the properties and then calls the caller, who reads
// the properties; a field that is absent or JSON null leaves its property alone.
//
// It is a deal-list model (VelmoDealListModel, shown as a grid) and carries the envelope deal
// list (loadItems and its rows of two deals), which the shake screen doesn't show.
//
// A shake is in progress from its request until its reply or failure is handled
// (isShakingRequest). Only the latest shake's answer reaches the caller; an answer to an earlier
// shake is ignored altogether.
//
// Owned by the shake screen for its life; never archived. Reply handlers hold the model weakly:
// once it is gone nothing is stored, the shakes call neither callback and the other operations
// still answer. Main thread only.
class QNHomeModel : public VelmoDealListModel {
    BASE_CLASS(QNHomeModel)
public:
    // The error code of a claim with no claim key, which is refused without a request.
    static constexpr int errorNoClaimKey = -1000;
    // The status of a claim the server credited.
    static constexpr int credited = 1;

    static std::shared_ptr<QNHomeModel> create() { return make<QNHomeModel>(); }
    // The envelope client, the device ids and the empty texts.
    void init() override;

    // GET /api/v2/prizeconfig with the device parameters; completion with nil.
    void loadUserFendraInformation(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/verifycode with the caller's "mobilenum" and the device parameters; stores
    // nothing; completion with nil.
    void loadPushVerifyCode(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/shakeprize with the product and device parameters; completion with nil.
    void loadShakeResult(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/shakeprizenotlogin with the product and device parameters; completion with nil.
    void loadShakeResultNotLogin(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/addprize: claims the signed-out win under apikey, with the bind flag and the
    // SMS code; completion with the reply (its "status" says how the claim went). A credited
    // claim (status 1) forgets the win: the key and the amount the claim moved to addPrice; a
    // failed one forgets the key. Without a claim key the failure callback gets errorNoClaimKey
    // at once.
    void loadAddFendraResult(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/myprize with "showlist" 0: the balance; completion with nil.
    void loadMyPriceResult(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/shareprize: reports a share; completion with nil.
    void loadShareResult(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/addprize for a coupon: no token, bind or code; completion with the reply.
    void loadAddCouponResult(base::Value const& params, Completion completion, Failure failure);
    // GET /api/v2/testdelcount with the device parameters; completion with nil.
    void loadDeleteCount(base::Value const& params, Completion completion, Failure failure);

    // Takes the advertising id when the system allows it (6.0 or later, tracking on).
    void getFdidString();
    // Whether the phone is on a Wi-Fi network whose name contains "pravikwifi".
    static bool isPravikWifi();
    // couponItem from the reply's "shopprize", or none.
    void wrapperCouponItem(base::Value const& reply);

    // GET /api/v2/deals through dealService: the page pageNumber of the envelope deal list,
    // pageSize deals. The reply's rows go in (wrapperItems), hasNext follows its meta "has_next",
    // the load-more row is put in place, then completion with nil; a failure goes to the caller
    // as it came. The shake screen loads no list through its model; this is the list's own road.
    void loadItems(base::Value const& params, Completion completion, Failure failure) override;
    // The envelope deal list's rows from a deal-list result ({"items": deals}): rows of two deals
    // (QNHomeDealListItem), after the rows so far unless this is the first page; then the
    // load-more row (the base's: a fresh loading one while another page exists). Every deal is
    // kept, repeats too.
    void wrapperItems(base::Value const& result) override;
    using VelmoDealListModel::wrapperItems;

    // The client of the envelope deal list; made with the model.
    std::shared_ptr<QNDealService> const& dealService() const { return m_dealService; }
    void setDealService(std::shared_ptr<QNDealService> service) { m_dealService = std::move(service); }
    std::shared_ptr<QNFendraService> const& fendraService() const { return m_fendraService; }
    void setFendraService(std::shared_ptr<QNFendraService> service) { m_fendraService = std::move(service); }
    // "pricelist" of the prize configuration.
    base::Array const& fendraPriceCategory() const { return m_fendraPriceCategory; }
    void setFendraPriceCategory(base::Array list) { m_fendraPriceCategory = std::move(list); }
    // The user's envelope balance, whole yuan, as the server sent it (a negative one too); none
    // when the last reply's balance was no count (the screen then shows none).
    std::optional<int> totalPrice() const { return m_totalPrice; }
    void setTotalPrice(std::optional<int> price) { m_totalPrice = price; }
    // Yuan won by a signed-in shake, or the signed-out amount a claim moved over.
    int addPrice() const { return m_addPrice; }
    void setAddPrice(int price) { m_addPrice = price; }
    // Yuan won as "price" reports it; 0 once a claim has moved it to addPrice.
    int addPriceNotLogin() const { return m_addPriceNotLogin; }
    void setAddPriceNotLogin(int price) { m_addPriceNotLogin = price; }
    // Shakes left.
    int totalShake() const { return m_totalShake; }
    void setTotalShake(int count) { m_totalShake = count; }
    bool hasShare() const { return m_hasShare; }
    void setHasShare(bool shared) { m_hasShare = shared; }
    // A claim of a signed-out win needs the SMS check.
    bool verifySwitch() const { return m_verifySwitch; }
    void setVerifySwitch(bool on) { m_verifySwitch = on; }
    // The SMS code typed for the claim.
    std::optional<std::string> const& code() const { return m_code; }
    void setCode(std::optional<std::string> code) { m_code = std::move(code); }
    // While set, shake answers are not handed on.
    bool isShakeOutTime() const { return m_isShakeOutTime; }
    void setIsShakeOutTime(bool on) { m_isShakeOutTime = on; }
    bool isShakingRequest() const { return m_isShakingRequest; }
    void setIsShakingRequest(bool on) { m_isShakingRequest = on; }
    // Texts for a shake without a prize, by message code.
    base::Dictionary const& failMessageDic() const { return m_failMessageDic; }
    void setFailMessageDic(base::Dictionary texts) { m_failMessageDic = std::move(texts); }
    // "msgcode" of the last shake, as text.
    std::string const& failCode() const { return m_failCode; }
    void setFailCode(std::string code) { m_failCode = std::move(code); }
    bool isFirstShare() const { return m_isFirstShare; }
    void setIsFirstShare(bool first) { m_isFirstShare = first; }
    // The user bound a phone just before this claim; cleared by every claim answer.
    bool isFirstBind() const { return m_isFirstBind; }
    void setIsFirstBind(bool bound) { m_isFirstBind = bound; }
    std::shared_ptr<QNCouponItem> const& couponItem() const { return m_couponItem; }
    void setCouponItem(std::shared_ptr<QNCouponItem> item) { m_couponItem = std::move(item); }
    // The key that claims the last signed-out win; none after a claim that was credited or failed.
    std::optional<std::string> const& apikey() const { return m_apikey; }
    void setApikey(std::optional<std::string> key) { m_apikey = std::move(key); }
    std::string const& openudid() const { return m_openudid; }
    void setOpenudid(std::string id) { m_openudid = std::move(id); }
    std::string const& fdid() const { return m_fdid; }
    void setFdid(std::string id) { m_fdid = std::move(id); }

private:
    base::Dictionary queryWith(base::Value const& params) const;
    void addDeviceParameters(base::Dictionary& query) const;
    static void addProductParameters(base::Dictionary& query);
    void storeShakeReply(base::Value const& reply);
    void storeShakeNotLoginReply(base::Value const& reply);
    // Sends one shake; `store` files the reply's fields before the caller hears of it.
    void shake(bool signedIn, base::Value const& params, Completion completion, Failure failure);

    std::shared_ptr<QNFendraService> m_fendraService;
    std::shared_ptr<QNDealService> m_dealService;
    base::Array m_fendraPriceCategory;
    std::optional<int> m_totalPrice = 0;
    int m_addPrice = 0;
    int m_addPriceNotLogin = 0;
    int m_totalShake = 0;
    bool m_hasShare = false;
    bool m_verifySwitch = false;
    std::optional<std::string> m_code;
    bool m_isShakeOutTime = false;
    bool m_isShakingRequest = false;
    base::Dictionary m_failMessageDic;
    std::string m_failCode;
    bool m_isFirstShare = false;
    bool m_isFirstBind = false;
    std::shared_ptr<QNCouponItem> m_couponItem;
    std::optional<std::string> m_apikey;
    std::string m_openudid;
    std::string m_fdid;
    // Numbers the shakes, so an answer to any but the latest is recognised.
    std::uint64_t m_shakeSerial = 0;
};

} // namespace app
