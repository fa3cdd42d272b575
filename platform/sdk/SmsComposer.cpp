#include "platform/sdk/SmsComposer.h"

namespace sdk {

namespace {

bool& canSend()
{
    static bool can = true;
    return can;
}

} // namespace

bool SmsComposer::canSendText()
{
    return canSend();
}

void SmsComposer::setCanSendText(bool can)
{
    canSend() = can;
}

void SmsComposer::finish(SmsComposeResult result)
{
    auto protector = base::sharedFrom(this);
    if (auto delegate = composeDelegate())
        delegate->smsComposerDidFinish(*this, result);
}

void SmsComposer::resetForTesting()
{
    canSend() = true;
}

} // namespace sdk
