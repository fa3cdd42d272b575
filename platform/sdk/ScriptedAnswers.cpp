#include "platform/sdk/ScriptedAnswers.h"

#include "platform/ui/Application.h"

namespace sdk {

void deliverIncomingReply(IncomingReply const& reply)
{
    ui::Application::shared().openIncomingUrl(reply.url, reply.sourceApplication);
}

} // namespace sdk
