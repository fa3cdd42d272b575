#include "platform/base/Digest.h"
#include "platform/base/Format.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/Report.h"
#include "tools/standin/routes/Routes.h"

#include <cmath>
#include <cstdio>
#include <httplib.h>

namespace standin {

namespace {

// Cut-off for nearestPlace: a place more than 30 km from the asked position is not matched, so the
// geocode reply falls back to ZERO_RESULTS.
constexpr double nearbyMetres = 30000.0;

// Great-circle distance by the haversine formula on a sphere whose radius is given in metres; all
// four inputs are in degrees.
double distanceMetres(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double radius = 6371008.8;
    constexpr double degree = 3.14159265358979323846 / 180.0;
    double const dLat = (lat2 - lat1) * degree;
    double const dLon = (lon2 - lon1) * degree;
    // a is the haversine of the central angle, and the result is 2r·asin(√a). Example: two points
    // 0.01° of latitude apart on one meridian give 0.01 × π/180 × 6371008.8, about 1112 metres.
    double const a = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(lat1 * degree) * std::cos(lat2 * degree) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * radius * std::asin(std::sqrt(a));
}

// One address component: the same text serves as long and short name, and the types are the given
// type followed by "political".
base::Value component(base::Value const& place, char const* key, char const* type)
{
    auto const name = place[key].toText();
    return base::Dictionary { { "long_name", name }, { "short_name", name }, { "types", base::Array { type, "political" } } };
}

// Linear scan for the closest place within nearbyMetres. Returns null when the data is not an
// array or no place is close enough. Because the test is <=, a tie goes to the later place in the
// list, and a place exactly 30000 m away still matches. The pointer points into the Value returned
// by context.data.
base::Value const* nearestPlace(Context& context, double latitude, double longitude)
{
    auto const& places = context.data("places")["places"];
    if (!places.isArray())
        return nullptr;
    base::Value const* nearest = nullptr;
    // Starting best at the cut-off folds the distance limit and the minimum search into one
    // comparison.
    double best = nearbyMetres;
    for (auto const& place : places.array()) {
        double const d = distanceMetres(latitude, longitude, place["latitude"].toDouble(), place["longitude"].toDouble());
        if (d <= best) {
            best = d;
            nearest = &place;
        }
    }
    return nearest;
}

// The 1x1 transparent GIF of a beacon.
std::string const& beaconPicture()
{
    // The explicit length of 43 is needed because the bytes contain zeros, which would end a
    // C-string constructor early. The static string is built on the first call and then reused.
    static std::string const gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00"
                                 "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
        43);
    return gif;
}

} // namespace

// Reverse geocoding: the address of the nearest known place, "ZERO_RESULTS" far from all.
void addGeocodingRoutes(Server& server, Context& context)
{
    server.Get("/maps/api/geocode/json", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const latlng = parameter(request, "latlng");
        // latlng is expected as "lat,lng". Without a comma no lookup is made and the reply is
        // ZERO_RESULTS. std::atof turns unparsable text into 0.
        auto const comma = latlng.find(',');
        base::Value const* place = nullptr;
        if (comma != std::string::npos)
            place = nearestPlace(context, std::atof(latlng.substr(0, comma).c_str()), std::atof(latlng.substr(comma + 1).c_str()));
        if (!place)
            return replyJson(response, base::Dictionary { { "status", "ZERO_RESULTS" }, { "results", base::Array {} } });
        auto const& p = *place;
        // Components go from the smallest unit to the largest. The formatted address below goes
        // from the largest unit to the smallest, after a fixed country prefix.
        base::Array components { component(p, "streetNumber", "street_number"), component(p, "route", "route"),
            component(p, "sublocality", "sublocality"), component(p, "locality", "locality") };
        // The %@ placeholders take the Value fields in order: locality, sublocality, route, street
        // number.
        auto const formatted = base::format("中国%@市%@%@%@", p["locality"], p["sublocality"], p["route"], p["streetNumber"]);
        replyJson(response, base::Dictionary { { "status", "OK" }, { "results", base::Array { base::Dictionary { { "address_components", components }, { "formatted_address", formatted } } } } });
    });
}

// Forward lookup: the position of a known place named in the query.
void addMapSearchRoutes(Server& server, Context& context)
{
    // Answers with at most one placemark: the first place whose name or route occurs as a
    // substring of q. An empty q matches nothing but still gets a reply with an empty Placemark
    // list. A place with an empty name or route matches every non-empty query, since find of empty
    // text returns 0.
    server.Get("/maps/geo", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const query = parameter(request, "q");
        base::Array placemarks;
        auto const& places = context.data("places")["places"];
        for (auto const& place : places.isArray() ? places.array() : base::Array {}) {
            if (!query.empty() && (query.find(place["name"].toText()) != std::string::npos || query.find(place["route"].toText()) != std::string::npos)) {
                placemarks.push_back(base::Dictionary { { "address", place["name"] },
                    { "Point", base::Dictionary { { "coordinates", base::Array { place["longitude"], place["latitude"], 0 } } } } });
                break;
            }
        }
        replyJson(response, base::Dictionary { { "name", query }, { "Placemark", placemarks } });
    });
}

// The exposure beacon: a picture, whatever it is told.
void addBeaconRoutes(Server& server, Context&)
{
    server.Get("/v1/global/img/a.gif", [](httplib::Request const&, httplib::Response& response) {
        response.set_content(beaconPicture(), "image/gif");
    });
}

// The start beacons and the crash report on the company API host.
void addDeviceLogRoutes(Server& server, Context&)
{
    // Both start beacons share one handler that answers status 0 whatever the query holds.
    for (auto const* path : { "/operation/click/v2/getmobileinit", "/operation/click/v2/getmobilethree" }) {
        server.Get(path, [](httplib::Request const&, httplib::Response& response) {
            replyJson(response, base::Dictionary { { "status", 0 } });
        });
    }
    server.Post("/mobilelog/errorlog/ios", [](httplib::Request const& request, httplib::Response& response) {
        auto const detail = parameter(request, "errorDetail");
        // Prints the product, the version, the size of errorDetail and only its first line. With
        // no newline, find returns npos and substr keeps the whole text.
        report("stand-in: crash report from %s %s, %zu bytes: %s\n", parameter(request, "product").c_str(),
            parameter(request, "app_version").c_str(), detail.size(), detail.substr(0, detail.find('\n')).c_str());
        replyJson(response, base::Dictionary { { "status", 0 }, { "message", "感谢您的反馈" } });
    });
}

// The push service's device registration on the main API host: a device's token with its
// device, app and user, signed with the push salt the app and the push service share. The
// registrations are kept per device (the MAC address) and each is reported on stderr.
void addPushRoutes(Server& server, Context& context)
{
    // Per-MAC record kept through context.withUser: the latest token and how many times that MAC
    // has registered.
    struct Registration {
        std::string token;
        int registrations = 0;
    };
    server.Get("/push/user", [&context](httplib::Request const& request, httplib::Response& response) {
        auto const product = parameter(request, "product");
        auto const mac = parameter(request, "mac");
        auto const token = parameter(request, "token");
        auto const receive = parameter(request, "recievemsg");
        auto const platform = parameter(request, "platform");
        // The token must be exactly 64 lowercase hex digits; an uppercase digit fails the check.
        bool const hexToken = token.size() == 64 && token.find_first_not_of("0123456789abcdef") == std::string::npos;
        // Status 1 unless product and mac are present, the token has the hex form, "recievemsg" is
        // exactly "0" or "1", and user_type is present, possibly empty.
        if (product.empty() || mac.empty() || !hexToken || (receive != "0" && receive != "1") || !request.has_param("user_type"))
            return replyJson(response, base::Dictionary { { "status", 1 }, { "msg", "参数错误" } });
        // Read on the first request and shared by every later one.
        static std::string const salt = appSecret("pushSalt");
        // The signature is the MD5 hex of salt, product, mac, deviceid, platform, token and
        // recievemsg joined by "|". An empty deviceid or platform still keeps its slot between
        // separators. user_type and user_id are not signed.
        auto const signature = base::md5Hex(salt + "|" + product + "|" + mac + "|" + parameter(request, "deviceid") + "|"
            + platform + "|" + token + "|" + receive);
        // An empty salt rejects every request with status 2, even one whose md5 matches.
        if (salt.empty() || parameter(request, "md5") != signature)
            return replyJson(response, base::Dictionary { { "status", 2 }, { "msg", "签名错误" } });
        // The counter is incremented inside withUser, so the reported count is this registration's
        // number: 1 for a MAC seen for the first time. A repeated registration replaces the stored
        // token.
        int const count = context.withUser<Registration>(mac, [&](Registration& device) {
            device.token = token;
            return ++device.registrations;
        });
        auto const user = parameter(request, "user_id");
        // Only the first 8 characters of the token are printed.
        report("stand-in: push token %s... registered for %s on %s, notifications %s%s (registration %d)\n",
            token.substr(0, 8).c_str(), product.c_str(), platform.c_str(), receive == "1" ? "on" : "off",
            user.empty() ? "" : (", user " + user).c_str(), count);
        replyJson(response, base::Dictionary { { "status", 0 }, { "msg", "ok" } });
    });
}

// The usage log's batches and device information, on each host that takes them (older, main and
// company API). The app doesn't read the body of a 2xx reply.
void addUsageLogRoutes(Server& server, Context&)
{
    // Both log posts answer status 0 without reading the body.
    for (auto const* path : { "/mobilelog/applog/mobilelog", "/mobilelog/applog/mobileinfo" }) {
        server.Post(path, [](httplib::Request const&, httplib::Response& response) {
            replyJson(response, base::Dictionary { { "status", 0 } });
        });
    }
}

} // namespace standin
