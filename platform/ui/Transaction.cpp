/*
 * Keeps one process-wide stack of open transactions and a list of committed records; setters
 * change the innermost open one, and commit moves it to the list.
 */
#include "platform/ui/Transaction.h"

namespace ui {

namespace {

struct TransactionState {
    std::vector<Transaction::Record> open;
    std::vector<Transaction::Record> commits;
};

TransactionState& transactionState()
{
    static TransactionState s;
    return s;
}

} // namespace

void Transaction::begin()
{
    transactionState().open.push_back({});
}

void Transaction::setDisableActions(bool disable)
{
    // With nothing open, setters do nothing and disableActions reads false.
    if (!transactionState().open.empty())
        transactionState().open.back().disableActions = disable;
}

bool Transaction::disableActions()
{
    return !transactionState().open.empty() && transactionState().open.back().disableActions;
}

void Transaction::setAnimationDuration(double seconds)
{
    if (!transactionState().open.empty())
        transactionState().open.back().animationDuration = seconds;
}

void Transaction::commit()
{
    auto& s = transactionState();
    if (s.open.empty())
        return;
    // Nested transactions commit innermost first, so an inner record precedes its outer one in the
    // list.
    s.commits.push_back(s.open.back());
    s.open.pop_back();
}

std::vector<Transaction::Record> const& Transaction::commits()
{
    return transactionState().commits;
}

void Transaction::resetForTesting()
{
    // Clears open transactions as well as commits.
    transactionState() = {};
}

} // namespace ui
