#include "platform/sdk/MailComposer.h"

namespace sdk {

namespace {

bool& canSend()
{
    static bool can = true;
    return can;
}

} // namespace

bool MailComposer::canSendMail()
{
    return canSend();
}

void MailComposer::setCanSendMail(bool can)
{
    canSend() = can;
}

void MailComposer::setMessageBody(std::string body, bool isHtml)
{
    m_body = std::move(body);
    m_bodyIsHtml = isHtml;
}

void MailComposer::finish(MailComposeResult result, std::optional<std::string> error)
{
    auto protector = base::sharedFrom(this);
    if (auto delegate = composeDelegate())
        delegate->mailComposerDidFinish(*this, result, error);
}

void MailComposer::resetForTesting()
{
    canSend() = true;
}

} // namespace sdk
