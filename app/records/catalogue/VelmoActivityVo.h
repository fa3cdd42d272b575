#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// An activity of the home pages, or a child topic of a banner (which fills only its kind, middle
// image, title and value). Not archived, not copied; main thread only.
struct VelmoActivityVo : base::Object {
    BASE_CLASS(VelmoActivityVo)
public:
    // The kind, as the server sent it (a number).
    base::Value bannerType;
    // As the server sent it (a number).
    base::Value activityId;
    std::int32_t status = 0;
    std::optional<std::string> dealUrl;
    std::optional<std::string> lImageUrl;
    std::optional<std::string> mImageUrl;
    std::optional<std::string> sImageUrl;
    std::optional<std::string> title;
    std::optional<std::string> value;
    std::optional<std::string> wapUrl;
    std::optional<std::string> detailString;
    std::optional<std::string> ext;
    std::optional<std::string> urlName;
    bool show_model = false;
};
BASE_PROPERTIES(VelmoActivityVo, base::Object, bannerType, activityId, status, dealUrl, lImageUrl, mImageUrl,
    sImageUrl, title, value, wapUrl, detailString, ext, urlName, show_model);

} // namespace app
