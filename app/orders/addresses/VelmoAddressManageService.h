#pragma once

#include "app/core/VelmoBaseService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kd {
struct KDErrorDescription;
}

namespace app {

struct VelmoAddressCityVo;

// The client of the delivery-address API on the buy host, and the reader of the region list
// "addressCity.txt" in the cache folder.
//
// Over HTTPS it lists the signed-in user's addresses, fetches one, adds, edits, deletes and
// marks one as the default. Every reply is one object {"ret", "data", "msg"}: a non-zero "ret"
// (number or text) ends on the failure callback with that code and "msg"; a zero "ret" (or none)
// on the completion, as each operation says. Every request carries the user's access token, so
// a host that is not HTTPS gets nothing sent: the failure callback says so at once. Parameters
// go out one by one, percent-encoded in the query (GET) or the form (POST).
//
// Made by each caller with create(); holds nothing between calls but its requests in flight,
// which it cancels when destroyed. Main thread only; callbacks come back on the main thread.
class VelmoAddressManageService : public VelmoBaseService {
    BASE_CLASS(VelmoAddressManageService)
public:
    using Regions = std::vector<std::shared_ptr<VelmoAddressCityVo>>;

    // The host role of the address API in the host table.
    static constexpr char const* hostRole = "buyApi";
    static constexpr char const* regionFileName = "addressCity.txt";

    // A refused request ends with an error tagged refusedTag (isRefusal): its "ret" as the error
    // code and its "msg" as the message.

    static std::shared_ptr<VelmoAddressManageService> create();

    // GET /address: the caller's parameters as they stand ("user_id", "access_token", and
    // "default" for the default filter). Completion: {"items": array of VelmoAddressListVo,
    // "ret": the reply's "ret"}; without a "ret" in the reply, "items" alone.
    void getAddressList(base::Value const& params, Completion completion, Failure failure);
    // GET /address/queryAddressById with "id" and the user's credentials. Completion:
    // {"items": one VelmoAddressListVo}; when "data" is no object neither callback runs.
    void getAddressDetail(base::Value const& params, Completion completion, Failure failure);
    // POST /address/add with the form fields and the user's credentials. Completion: the reply.
    void addAddress(base::Value const& params, Completion completion, Failure failure);
    // POST /address/edit, as addAddress.
    void editAddress(base::Value const& params, Completion completion, Failure failure);
    // GET /address/default with "id": makes that address the user's default. Completion: the
    // reply.
    void getDefaultAddress(base::Value const& params, Completion completion, Failure failure);
    // GET /address/delete with "id". Completion: the reply.
    void getDeleteAddress(base::Value const& params, Completion completion, Failure failure);

    // Reads the region list on the global queue; `callback` gets {"items": array of
    // VelmoAddressCityVo in file order} on the main thread, an empty array when the file is
    // missing or unreadable.
    void getCitiesList(Completion callback);
    // The province of the located city: {"locationProvince": VelmoAddressCityVo}. Without a
    // located city the answer is Beijing ("110000", "北京") at once, before this returns;
    // otherwise the list is read on the global queue and the answer comes on the main thread.
    void getLocationProvince(Completion callback);

    // The regions of the list file's text, in order; empty for text that is no JSON array.
    static Regions parseRegions(std::string_view text);
    // The regions of the cached list file.
    static Regions readRegions();
    // The province whose region (itself, or a city directly under it) is the first whose name
    // contains `locatedName`; Beijing ("110000", "北京") when there is none. Plain and
    // synchronous, for callers that hold the list already.
    static std::shared_ptr<VelmoAddressCityVo> locationProvince(Regions const& regions, std::string const& locatedName);

private:
    VelmoAddressManageService() = default;

    enum class Reading {
        List,
        Detail,
        Reply,
    };
    enum class Method {
        Get,
        Post,
    };
    void request(char const* path, Method method, bool withUser, Reading reading, base::Value const& params,
        Completion completion, Failure failure);
    static void readReply(Reading reading, base::Value const& reply, Completion const& completion, Failure const& failure);
};

} // namespace app
