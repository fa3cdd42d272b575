/*
 * Keeps one process-wide mail-account capability behind canSendMail and lets finish report the
 * user's choice to the compose delegate.
 */
#include "platform/sdk/MailComposer.h"

#include "platform/sdk/DeviceCapability.h"

namespace sdk {

namespace {

constinit DeviceCapability mailAccount;

} // namespace

bool MailComposer::canSendMail()
{
    return mailAccount.isAvailable();
}

void MailComposer::setCanSendMail(bool can)
{
    mailAccount.setAvailable(can);
}

void MailComposer::setMessageBody(std::string body, bool isHtml)
{
    m_body = std::move(body);
    m_bodyIsHtml = isHtml;
}

void MailComposer::finish(MailComposeResult result, std::optional<std::string> error)
{
    auto protector = base::sharedFrom(this);
    // With no delegate left, the result is dropped.
    if (auto delegate = composeDelegate())
        delegate->mailComposerDidFinish(*this, result, error);
}

void MailComposer::resetForTesting()
{
    // A default DeviceCapability is available, so this sets canSendMail back to true.
    mailAccount = {};
}

} // namespace sdk
