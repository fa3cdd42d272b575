/*
 * Builds one points rule from a reply rule: id and score are kept as numbers, and the description,
 * key and title as texts.
 */
#include "app/records/orders/KDPointRuleVo.h"

#include "app/records/orders/ScoreReading.h"

namespace app {

std::shared_ptr<KDPointRuleVo> KDPointRuleVo::fromRule(base::Value const& rule)
{
    auto record = std::make_shared<KDPointRuleVo>();
    record->pointRuleId = score_reading::number(rule["id"]);
    record->pointRuleScore = score_reading::number(rule["score"]);
    record->pointRuleDescription = score_reading::text(rule["description"]);
    record->pointRuleKey = score_reading::text(rule["key"]);
    record->title = score_reading::text(rule["title"]);
    return record;
}

} // namespace app
