#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// A banner of the home pages, possibly with child topics. Its kind (bannerType) says what value
// and wapUrl mean: 1 a web page (wapUrl), 2 a category (value), 5 the sign-in page, 8 a browse
// category (value), 22 a deal page (value is the deal id), 100 a topic activity (value). Not
// archived, not copied; main thread only.
struct VelmoBannerVo : base::Object {
    BASE_CLASS(VelmoBannerVo)
public:
    // As the server sent them (numbers).
    base::Value bannerId;
    base::Value bannerType;
    std::optional<std::string> title;
    std::optional<std::string> dealUrl;
    std::optional<std::string> wapUrl;
    std::optional<std::string> value;
    std::optional<std::string> bigImageUrl;
    std::optional<std::string> imageBigUrl;
    std::optional<std::string> normalImageUrl;
    std::optional<std::string> smallImageUrl;
    std::optional<std::string> detailString;
    bool show_model = false;
    // The page-source code the deal page it opens is told.
    std::int32_t dealDetailFrom = 2;
    // An array of VelmoActivityVo; nil when there are none.
    base::Value childTopics;

    // The kind as an integer; 0 when there is none.
    std::int64_t getBannerType() const { return bannerType.toInt64(); }
};
BASE_PROPERTIES(VelmoBannerVo, base::Object, bannerId, bannerType, title, dealUrl, wapUrl, value, bigImageUrl,
    imageBigUrl, normalImageUrl, smallImageUrl, detailString, show_model, dealDetailFrom, childTopics);

} // namespace app
