#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

// An operation button of the home page: its texts, picture, link and points. Archived with all
// six fields. A plain value, used on the main thread.
struct VelmoHomeOperationVo : base::Object {
    BASE_CLASS(VelmoHomeOperationVo)
public:
    std::optional<std::string> primaryText;
    std::optional<std::string> minorText;
    std::optional<std::string> urlPath;
    std::int32_t buttonType = 0;
    // As the server sent it (a number); nil for JSON null.
    base::Value point;
    std::optional<std::string> url;

    // A button from its JSON object ("title", "content", "pic", "point", "url") and its kind.
    static std::shared_ptr<VelmoHomeOperationVo> wrapperOperationVo(base::Value const& json, std::int32_t buttonType);
};
BASE_PROPERTIES(VelmoHomeOperationVo, base::Object, primaryText, minorText, urlPath, buttonType, point, url);

} // namespace app
