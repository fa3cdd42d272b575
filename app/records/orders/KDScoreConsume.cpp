/*
 * Reads rows of the user's points in three shapes. Each converter fills only the fields its row
 * carries; the others stay nil or at their defaults. textBeforeFirstSpace cuts a timestamp down to
 * its date.
 */
#include "app/records/orders/KDScoreConsume.h"

#include "app/records/orders/ScoreReading.h"

namespace app {

using score_reading::number;
using score_reading::text;

std::string textBeforeFirstSpace(base::Value const& value)
{
    if (!value.isText())
        return {};
    auto const& whole = value.text();
    // With no space, find returns npos and the whole text is kept.
    return whole.substr(0, whole.find(' '));
}

std::shared_ptr<KDScoreConsume> KDScoreConsume::convertToSpendScoreVo(base::Value const& row)
{
    auto record = std::make_shared<KDScoreConsume>();
    record->userId = number(row["user_id"]);
    record->spendDescription = text(row["description"]);
    // Points rows carry "create_at"; history rows carry "create_time" for the same field.
    record->createAt = text(row["create_at"]);
    // The rule id is stored as text, so a numeric id is kept in its printed form.
    record->ruleId = text(row["rule_id"]);
    record->score = number(row["score"]);
    record->spendId = number(row["id"]);
    record->title = text(row["title"]);
    record->todayTaskKey = text(row["key"]);
    return record;
}

std::shared_ptr<KDScoreConsume> KDScoreConsume::convertToScoreHistoory(base::Value const& row)
{
    auto record = std::make_shared<KDScoreConsume>();
    record->spendDescription = text(row["description"]);
    record->createAt = text(row["create_time"]);
    record->ruleId = text(row["rule_id"]);
    record->score = number(row["score"]);
    record->spendId = number(row["id"]);
    return record;
}

std::shared_ptr<KDScoreConsume> KDScoreConsume::convertToScoreAccount(base::Value const& row)
{
    auto record = std::make_shared<KDScoreConsume>();
    record->spendDescription = text(row["description"]);
    record->score = number(row["score"]);
    record->income = number(row["income"]);
    // For a missing or non-text expiry, expireDate becomes empty text rather than nil.
    record->expireDate = textBeforeFirstSpace(row["expire_time"]);
    return record;
}

} // namespace app
