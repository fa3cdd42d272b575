#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The user's Tencent account, kept and archived by the app state. Nothing makes one: it exists
// only when an app-state archive holds it; the automatic sign-in's sign-out clears it.
struct VelmoTencentVo : base::Object {
    BASE_CLASS(VelmoTencentVo)
public:
    std::optional<std::string> nickName;
    std::optional<base::Date> expiresAt;
    std::optional<std::string> accessToken;
    std::int32_t partnerType = 0;
};

BASE_PROPERTIES(VelmoTencentVo, base::Object, nickName, expiresAt, accessToken, partnerType);
BASE_PROPERTY_RULES(VelmoTencentVo, { .notPrinted = { "accessToken" } });

} // namespace app
