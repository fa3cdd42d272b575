/*
 * Backs the credits orders of the buy host with kept state: CreditOrderBook is loaded by restore
 * and saved by record, and readers reach it through withCreditOrders, which holds the state lock.
 * publicCreditOrder turns a stored order into its API form, creditOrdersOf filters one user's
 * orders newest first, and creditOrderListHtml renders all orders as escaped HTML.
 */
#include "tools/standin/routes/CreditOrders.h"

#include "platform/base/Decimal.h"
#include "platform/base/Text.h"
#include "tools/standin/Context.h"

namespace standin {

void CreditOrderBook::restore(Context&, std::string const&, base::Value const& kept)
{
    // A missing counter reads as whatever toInt64 gives for an absent value.
    nextSequence = kept["nextSequence"].toInt64();
    for (auto const& order : kept["orders"].array()) {
        // Entries that are not dictionaries or lack an orderId are dropped on restore, so a
        // damaged store loses those rows rather than failing.
        if (order.isDictionary() && !order["orderId"].toText().empty())
            orders.push_back(order);
    }
}

base::Value CreditOrderBook::record() const
{
    return base::Dictionary { { "nextSequence", nextSequence }, { "orders", base::Array(orders) } };
}

base::Value publicCreditOrder(Context& context, base::Value const& order)
{
    base::Dictionary shown;
    for (auto const& [key, value] : order.dictionary()) {
        // Drops every key beginning with "_" (such as "_user" and "_picture") from the sent copy.
        if (!key.starts_with("_"))
            shown.set(key, value);
    }
    // Made from the running server's address: a kept order outlasts the port it was made on.
    shown.set("imagesUrl", context.baseUrl("static") + "/" + order["_picture"].toText());
    return shown;
}

base::Array creditOrdersOf(Context& context, CreditOrderBook const& book, std::string const& user)
{
    base::Array mine;
    // Walks the book backwards because orders are stored in the order they were made.
    for (auto it = book.orders.rbegin(); it != book.orders.rend(); ++it) {
        if ((*it)["_user"].toText() == user)
            mine.push_back(publicCreditOrder(context, *it));
    }
    return mine;
}

base::Array creditOrdersOf(Context& context, std::string const& user)
{
    return withCreditOrders(context, [&](CreditOrderBook& book) { return creditOrdersOf(context, book, user); });
}

std::string yuanOfFen(std::string const& fen)
{
    // Exact decimal arithmetic, so "1990" becomes "19.9" without binary rounding.
    return (base::Decimal::fromText(fen) * base::Decimal::fromText("0.01")).text();
}

std::string creditOrderListHtml(Context& context)
{
    // Copies the orders out under the lock, then builds the HTML without holding it.
    auto orders = withCreditOrders(context, [](CreditOrderBook& book) { return book.orders; });
    std::string list = "<ul>";
    for (auto it = orders.rbegin(); it != orders.rend(); ++it) {
        auto const& order = *it;
        // Shows only the first skuDesc entry's value; every text from the order is escaped before
        // it goes into the markup.
        list += "<li><p>" + base::escapeMarkup(order["productName"].toText()) + "</p><p>款式：" + base::escapeMarkup(order["skuDesc"].at(0)["value"].toText())
            + " × " + base::escapeMarkup(order["count"].toText()) + "</p><p>订单号 " + base::escapeMarkup(order["orderId"].toText()) + " · 实付 ¥"
            + yuanOfFen(order["amount"].toText()) + " · " + base::escapeMarkup(order["stateDesc"].toText()) + "</p><p>收货人 "
            + base::escapeMarkup(order["receiverName"].toText()) + "</p></li>";
    }
    return list + "</ul>";
}

} // namespace standin
