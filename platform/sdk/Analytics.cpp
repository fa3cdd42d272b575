/*
 * Records every analytics call as an operation name and its argument in one function-local static
 * list, in call order; calls() returns that list and resetForTesting empties it.
 */
#include "platform/sdk/Analytics.h"

namespace sdk {

namespace {

std::vector<Analytics::Call>& log()
{
    static std::vector<Analytics::Call> calls;
    return calls;
}

} // namespace

void Analytics::start(std::string const& appKey)
{
    log().push_back({ "start", appKey });
}

void Analytics::beginPageView(std::string const& pageName)
{
    log().push_back({ "beginPageView", pageName });
}

void Analytics::endPageView(std::string const& pageName)
{
    log().push_back({ "endPageView", pageName });
}

std::vector<Analytics::Call> const& Analytics::calls()
{
    return log();
}

void Analytics::resetForTesting()
{
    log().clear();
}

} // namespace sdk
