#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

// An address found for a position by the geocoding service. The lookup state is not
// archived.
struct KDGpsAddressVo : base::Object {
    BASE_CLASS(KDGpsAddressVo)
public:
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> cityName;
    std::optional<base::Date> created;
    double latitude = 0;
    double longitude = 0;
    bool gpsLocation = false;
    base::Value quotations;
    std::optional<std::string> address;
    // 0 lookup pending, 1 failed, 2 done.
    std::int32_t addressState = 0;

    // A copy of every field, the lookup state included.
    std::shared_ptr<KDGpsAddressVo> copy() const;
};

BASE_PROPERTIES(KDGpsAddressVo, base::Object, name, description, cityName, created, latitude, longitude, gpsLocation, quotations, address, addressState);
BASE_PROPERTY_RULES(KDGpsAddressVo, { .notArchived = { "addressState" } });

} // namespace app
