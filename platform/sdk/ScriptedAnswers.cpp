/*
 * Hands out the shared arrival numbers and brings the application back from another app with a
 * reply URL.
 */
#include "platform/sdk/ScriptedAnswers.h"

#include "platform/ui/Application.h"

namespace sdk {

std::uint64_t nextArrival()
{
    static std::uint64_t last = 0;
    return ++last;
}

void deliverIncomingReply(IncomingReply const& reply)
{
    auto& application = ui::Application::shared();
    application.returnFromOtherApp([&] { application.openIncomingUrl(reply.url, reply.sourceApplication); });
}

} // namespace sdk
