/*
 * Builds GET requests to two host-table services and tags each with a method flag. requestFinished
 * uses that flag to pick the parser, and each parser builds the result passed to the delegate. A
 * reverse lookup turns the first result's address components into a KDGpsAddressVo with an address
 * and a city. A forward lookup takes latitude and longitude from the first placemark's point.
 */
#include "app/startup/services/KDLbsV2Api.h"

#include "app/records/startup/KDGpsAddressVo.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/base/Format.h"
#include "platform/base/PercentEncoding.h"
#include "platform/net/Url.h"

namespace app {

namespace {

// Returns the empty string when "types" is missing, empty or its first entry is not text, so that
// component matches no kind.
std::string firstType(base::Value const& component)
{
    auto const& types = component["types"];
    if (!types.isArray() || types.count() == 0 || !types.at(0).isText())
        return {};
    return types.at(0).text();
}

std::string shortName(base::Value const& component)
{
    return component["short_name"].toText();
}

} // namespace

bool KDLbsV2Api::getAddressByCoordinateFromGoogle(Coordinate2D coordinate)
{
    // Host from the "geocoding" role, followed by the fixed geocode path.
    auto const base = kd::HostTable::shared().baseUrl(geocodingRole) + geocodePath;
    auto url = net::Url::parse(base::format("%@?latlng=%f,%f&sensor=true&language=zh-CN", base, coordinate.latitude, coordinate.longitude));
    if (!url)
        return false;
    auto request = kd::KDASIFormDataRequest::create(url);
    request->setMethod("GET");
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(addressByCoordinateMethod);
    sendWithRequestKey(request, false);
    return true;
}

// NOTE: the address goes out as one encoded query value, so it can't add parameters.
bool KDLbsV2Api::getCoordinateByAddressFromGoogle(std::string const& address)
{
    auto const base = kd::HostTable::shared().baseUrl(mapSearchRole) + mapSearchPath;
    auto url = net::Url::parse(base::appendQuery(base, base::Dictionary { { "q", address } }));
    if (!url)
        return false;
    auto request = kd::KDASIFormDataRequest::create(url);
    request->setMethod("GET");
    request->setDelegate(base::weakFrom(this));
    request->setServiceMethodFlag(coordinateByAddressMethod);
    sendWithRequestKey(request, false);
    return true;
}

void KDLbsV2Api::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    auto protector = shared_from_this();
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    // Without this check, a failed reply would reach the parsers as if it had succeeded.
    if (!formRequest || !isHttpStatusOk(request)) {
        // Reported to the delegate and the stored reply dropped.
        getResponseJsonResult(request);
        return KDBaseNetworkApi::requestFinished(request);
    }
    // Any other flag produces no finish callback, only base handling.
    if (formRequest->serviceMethodFlag() == addressByCoordinateMethod)
        doGetGetAddressByCoordinate(request);
    else if (formRequest->serviceMethodFlag() == coordinateByAddressMethod)
        doGetCoordinateByAddress(request);
    KDBaseNetworkApi::requestFinished(request);
}

void KDLbsV2Api::doGetGetAddressByCoordinate(std::shared_ptr<net::FormRequest> const& request)
{
    auto const reply = responseJsonValue(request->responseData());
    auto address = std::make_shared<KDGpsAddressVo>();
    // State 1 stays when the service found nothing; address and city are then left unset.
    address->addressState = 1;
    auto const& results = reply["results"];
    // Either "ZERO_RESULTS" or an empty or missing results array counts as nothing found.
    if (reply["status"].toText() != "ZERO_RESULTS" && results.isArray() && results.count() > 0) {
        auto const& components = results.at(0)["address_components"];
        std::optional<std::string> city;
        if (components.isArray()) {
            for (auto const& component : components.array()) {
                // A later "locality" component overwrites an earlier one, so the last one becomes
                // the city.
                if (firstType(component) == "locality")
                    city = shortName(component);
            }
        }
        address->addressState = 2;
        address->address = convertJsonToAddress(components);
        address->cityName = city;
    }
    if (auto listener = std::dynamic_pointer_cast<KDLbsV2ApiDelegate>(delegate()))
        listener->getAddressByCoordinateFromGoogleFinish(base::Dictionary { { "addressVo", std::static_pointer_cast<base::Object>(address) } });
}

std::string KDLbsV2Api::convertJsonToAddress(base::Value const& components)
{
    if (!components.isArray())
        return {};
    std::optional<std::string> locality, sublocality, route, streetNumber;
    for (auto const& component : components.array()) {
        auto const type = firstType(component);
        // Only a component's first type counts; e.g. types ["political","locality"] matches none
        // of these kinds.
        if (type == "locality")
            locality = shortName(component);
        else if (type == "sublocality")
            sublocality = shortName(component);
        else if (type == "route")
            route = shortName(component);
        else if (type == "street_number")
            streetNumber = shortName(component);
    }
    std::string address;
    if (locality)
        address += *locality + "市";
    for (auto const* part : { &sublocality, &route, &streetNumber }) {
        if (*part)
            address += **part;
    }
    return address;
}

void KDLbsV2Api::doGetCoordinateByAddress(std::shared_ptr<net::FormRequest> const& request)
{
    auto const reply = responseJsonValue(request->responseData());
    // The text "0" for both values stands when no placemark or no point is found.
    base::Dictionary result { { "latitude", "0" }, { "longitude", "0" } };
    auto const& placemarks = reply["Placemark"];
    if (placemarks.isArray() && placemarks.count() > 0) {
        auto const& coordinates = placemarks.at(0)["Point"]["coordinates"];
        // The point lists longitude first, so [116.4, 39.9, 0] gives latitude 39.9 and longitude
        // 116.4; the values keep their JSON type.
        if (coordinates.isArray() && coordinates.count() >= 2)
            result = base::Dictionary { { "latitude", coordinates.at(1) }, { "longitude", coordinates.at(0) } };
    }
    if (auto listener = std::dynamic_pointer_cast<KDLbsV2ApiDelegate>(delegate()))
        listener->getCoordinateByAddressFinish(result);
}

base::Array KDLbsV2Api::reversedArray(base::Array const& array)
{
    // A new array with the elements in reverse order; the input is left unchanged.
    return base::Array(array.rbegin(), array.rend());
}

} // namespace app
