/*
 * Builds score records from the rows of two score lists: a history row gives description, creation
 * time, rule, score and id; an account row gives description, score, income and the expiry's first
 * word.
 */
#include "app/orders/records/KDScoreConsume.h"

namespace app {

namespace {

// Numbers become their text, so a numeric rule_id still reads; other kinds give nothing.
std::optional<std::string> optionalText(base::Value const& value)
{
    if (value.isText())
        return value.text();
    if (value.isNumber())
        return value.toText();
    return std::nullopt;
}

base::Value number(base::Value const& value)
{
    return value.isNull() ? base::Value() : value;
}

} // namespace

std::string textBeforeFirstSpace(base::Value const& value)
{
    if (!value.isText())
        return {};
    auto const& text = value.text();
    // find gives npos when there is no space, so the whole text is kept: "abc def" gives "abc",
    // and "abc" gives "abc".
    return text.substr(0, text.find(' '));
}

std::shared_ptr<KDScoreConsume> KDScoreConsume::convertToScoreHistoory(base::Value const& row)
{
    auto record = std::make_shared<KDScoreConsume>();
    record->spendDescription = optionalText(row["description"]);
    record->createAt = optionalText(row["create_time"]);
    record->ruleId = optionalText(row["rule_id"]);
    record->score = number(row["score"]);
    record->spendId = number(row["id"]);
    return record;
}

std::shared_ptr<KDScoreConsume> KDScoreConsume::convertToScoreAccount(base::Value const& row)
{
    auto record = std::make_shared<KDScoreConsume>();
    record->spendDescription = optionalText(row["description"]);
    record->score = number(row["score"]);
    record->income = number(row["income"]);
    record->expireDate = textBeforeFirstSpace(row["expire_time"]);
    return record;
}

} // namespace app
