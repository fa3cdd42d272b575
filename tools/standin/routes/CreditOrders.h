#pragma once

#include "platform/base/Value.h"
#include "tools/standin/KeptState.h"

#include <string>
#include <vector>

namespace standin {

class Context;

// The credits orders of every user, as the buy host keeps them across its starts (the store's
// "orders"): the order records in the order they were made, each with its user ("_user") and the
// other keys the server keeps to itself ("_" first), and the number of the next order.
struct CreditOrderBook {
    long long nextSequence = 0;
    std::vector<base::Value> orders;

    void restore(Context& context, std::string const& user, base::Value const& kept);
    base::Value record() const;
};

// Runs `use` on the order book (one for all users: the payment network's notice names an order,
// not a user), under the state lock.
template<class Use>
auto withCreditOrders(Context& context, Use&& use)
{
    return withKeptUser<CreditOrderBook>(context, "orders", "credits", std::forward<Use>(use));
}

// An order as the API sends it: without the server's own keys, its picture on the static host.
base::Value publicCreditOrder(Context& context, base::Value const& order);
// The orders of one user in the book, newest first, as the API sends them.
base::Array creditOrdersOf(Context& context, CreditOrderBook const& book, std::string const& user);
// The same, under the state lock.
base::Array creditOrdersOf(Context& context, std::string const& user);
// An amount in fen as yuan ("1990" -> "19.9").
std::string yuanOfFen(std::string const& fen);

// The credits orders made on the stand-in, newest first, as the H5 order list shows them: an
// HTML list of each order's product, variant, count, number, amount paid, state and receiver.
std::string creditOrderListHtml(Context& context);

} // namespace standin
