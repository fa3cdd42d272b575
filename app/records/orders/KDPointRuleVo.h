#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// One rule of the points service: what a task earns. Archived under the field names and copied
// through the property table.
struct KDPointRuleVo : base::Object {
    BASE_CLASS(KDPointRuleVo)
public:
    base::Value pointRuleId;
    base::Value pointRuleScore;
    std::optional<std::string> pointRuleDescription;
    std::optional<std::string> pointRuleKey;
    std::optional<std::string> title;

    // A rule of the reply: "id", "score", "description", "key", "title".
    static std::shared_ptr<KDPointRuleVo> fromRule(base::Value const& rule);
};
BASE_PROPERTIES(KDPointRuleVo, base::Object, pointRuleId, pointRuleScore, pointRuleDescription, pointRuleKey, title);

} // namespace app
