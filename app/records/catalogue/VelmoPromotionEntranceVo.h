#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

namespace app {

// A promotion entrance of the home pages. Every field keeps the JSON value the server sent (a
// number stays a number; "show_model" is not turned into a flag). Not archived; main thread only.
struct VelmoPromotionEntranceVo : base::Object {
    BASE_CLASS(VelmoPromotionEntranceVo)
public:
    base::Value bannerType;
    base::Value detail;
    base::Value idString;
    base::Value imgUrl;
    base::Value showModel;
    base::Value title;
    base::Value value;
    base::Value wapUrl;
    base::Value imgGifUrl;
};
BASE_PROPERTIES(VelmoPromotionEntranceVo, base::Object, bannerType, detail, idString, imgUrl, showModel, title, value,
    wapUrl, imgGifUrl);

} // namespace app
