/*
 * Reads the list of deal packages, one record per element, keeping the price as a number and the
 * name and id as texts.
 */
#include "app/records/orders/KDPaymentSuitsVo.h"

#include "app/records/orders/ScoreReading.h"

namespace app {

base::Array KDPaymentSuitsVo::listFromReply(base::Value const& list)
{
    base::Array suits;
    if (!list.isArray())
        return suits;
    // Every element gives a record, so the result has the list's length and order.
    for (auto const& element : list.array()) {
        auto suit = std::make_shared<KDPaymentSuitsVo>();
        suit->price = score_reading::number(element["price"]);
        suit->name = score_reading::text(element["name"]);
        suit->misSuitId = score_reading::text(element["mis_suit_id"]);
        suits.push_back(base::Value(suit));
    }
    return suits;
}

} // namespace app
