#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

// One row of the user's points: a rule or bill entry, a task, an account or a history row.
// Numbers are kept as the server sent them (nil when absent). Not archived.
struct KDScoreConsume : base::Object {
    BASE_CLASS(KDScoreConsume)
public:
    base::Value userId;
    std::optional<std::string> spendDescription;
    std::optional<std::string> createAt;
    std::optional<std::string> ruleId;
    base::Value score;
    base::Value income;
    base::Value spendId;
    std::optional<std::string> title;
    // Filled by no reading.
    std::int32_t sendChannel = 0;
    std::optional<std::string> todayTaskKey;
    // Filled by no reading.
    bool taskStatus = false;
    // The date part ("yyyy-MM-dd") of the account's expiry time.
    std::optional<std::string> expireDate;

    // A points row (rules, bills, the day's tasks): "user_id", "description", "create_at",
    // "rule_id", "score", "id", "title", "key".
    static std::shared_ptr<KDScoreConsume> convertToSpendScoreVo(base::Value const& row);
    // A history row: "description", "create_time", "rule_id", "score", "id".
    static std::shared_ptr<KDScoreConsume> convertToScoreHistoory(base::Value const& row);
    // An account row: "description", "score", "income", and the date part of "expire_time"
    // (empty text when it is absent).
    static std::shared_ptr<KDScoreConsume> convertToScoreAccount(base::Value const& row);
};
BASE_PROPERTIES(KDScoreConsume, base::Object, userId, spendDescription, createAt, ruleId, score, income, spendId, title,
    sendChannel, todayTaskKey, taskStatus, expireDate);

// The text before the first space ("2015-01-31 23:59:59" -> "2015-01-31"); empty text for nil,
// JSON null or a value that is not text.
std::string textBeforeFirstSpace(base::Value const& value);

} // namespace app
