#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <optional>
#include <string>

namespace app {

// A pushed topic as the older deal service reads it (VelmoService, the topic-for-push reply).
// Not archived, not copied; main thread only.
struct VelmoAdvertVo : base::Object {
    BASE_CLASS(VelmoAdvertVo)
public:
    std::optional<std::string> message;
    std::optional<std::string> data;
    std::optional<std::string> aId;
    std::optional<std::string> title;
    std::optional<std::string> advertType;
    std::optional<std::string> imgUrl;
    bool show_model = false;
};
BASE_PROPERTIES(VelmoAdvertVo, base::Object, message, data, aId, title, advertType, imgUrl, show_model);

} // namespace app
