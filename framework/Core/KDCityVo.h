#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kd {

// One city of the built-in city list. The app state keeps the current city and the located
// city as values of this record in its archive; the address service reads them. A plain value:
// made and read on the main thread.
struct KDCityVo : base::Object {
    BASE_CLASS(KDCityVo)
public:
    std::optional<std::string> cityId;
    std::optional<std::string> name;
    std::optional<std::string> pinyin;
    // A time text; nothing sets it.
    std::optional<std::string> shopNextUpdateTime;
    double latitude = 0;
    double longitude = 0;
    std::int32_t flag = 0;
    // A sort position; nothing sets it and it is not archived.
    std::int32_t cityOrder = 0;

    // A copy of the city's id, name, pinyin, coordinates and flag; the update time and the
    // sort position start empty in the copy.
    std::shared_ptr<KDCityVo> copy() const;
    // "<KDCityVo: self.cityId=1, self.name=北京>".
    std::string description() const;
};

BASE_PROPERTIES(KDCityVo, base::Object, cityId, name, pinyin, shopNextUpdateTime, latitude, longitude, flag, cityOrder);
BASE_PROPERTY_RULES(KDCityVo, { .notArchived = { "cityOrder" }, .notCopied = { "shopNextUpdateTime", "cityOrder" } });

} // namespace kd
