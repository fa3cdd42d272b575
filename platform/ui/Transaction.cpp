#include "platform/ui/Transaction.h"

namespace ui {

namespace {

struct State {
    std::vector<Transaction::Record> open;
    std::vector<Transaction::Record> commits;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

void Transaction::begin()
{
    state().open.push_back({});
}

void Transaction::setDisableActions(bool disable)
{
    if (!state().open.empty())
        state().open.back().disableActions = disable;
}

bool Transaction::disableActions()
{
    return !state().open.empty() && state().open.back().disableActions;
}

void Transaction::setAnimationDuration(double seconds)
{
    if (!state().open.empty())
        state().open.back().animationDuration = seconds;
}

void Transaction::commit()
{
    auto& s = state();
    if (s.open.empty())
        return;
    s.commits.push_back(s.open.back());
    s.open.pop_back();
}

std::vector<Transaction::Record> const& Transaction::commits()
{
    return state().commits;
}

void Transaction::resetForTesting()
{
    state() = {};
}

} // namespace ui
