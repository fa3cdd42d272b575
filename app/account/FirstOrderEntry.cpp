/*
 * Holds one process-wide reset callback in a function-local static and runs it on request; it does
 * nothing when no callback has been set.
 */
#include "app/account/FirstOrderEntry.h"

namespace app {

namespace {

std::function<void()>& resetHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void setFirstOrderEntryReset(std::function<void()> reset)
{
    resetHook() = std::move(reset);
}

void resetFirstOrderEntry()
{
    if (auto const& reset = resetHook())
        reset();
}

} // namespace app
