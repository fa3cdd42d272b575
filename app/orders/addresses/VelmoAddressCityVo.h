#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <string>

namespace app {

// One region of the city list "addressCity.txt": a province (parent "1"), a city (parent: its
// province) or a district (parent: its city). The address form's placeholder region has id "-1".
struct VelmoAddressCityVo : base::Object {
    BASE_CLASS(VelmoAddressCityVo)
public:
    // The id of a province under which every province of the list sits.
    static constexpr char const* provinceParentId = "1";

    std::string cityId; // "id"
    std::string name; // "name"
    std::string parentId; // "parentid"
    std::string pinyin; // "pinyin"
};

BASE_PROPERTIES(VelmoAddressCityVo, base::Object, cityId, name, parentId, pinyin);

} // namespace app
