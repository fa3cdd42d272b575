#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The user's Sina Weibo account from earlier versions of the app, kept and archived by the
// app state. Nothing makes one any more: it exists only when an archive written by such a
// version holds it; the automatic sign-in looks for it and sign-out clears it.
struct VelmoSinaWeiboVo : base::Object {
    BASE_CLASS(VelmoSinaWeiboVo)
public:
    std::optional<std::string> nickName;
    std::optional<base::Date> expiresAt;
    std::optional<std::string> accessToken;
    std::int32_t partnerType = 0;
};

BASE_PROPERTIES(VelmoSinaWeiboVo, base::Object, nickName, expiresAt, accessToken, partnerType);
BASE_PROPERTY_RULES(VelmoSinaWeiboVo, { .notPrinted = { "accessToken" } });

} // namespace app
