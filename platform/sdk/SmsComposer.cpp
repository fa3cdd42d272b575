/*
 * Keeps the device's text-sending ability in one process-wide flag that tests set, and lets a test
 * finish a composer with a chosen result.
 */
#include "platform/sdk/SmsComposer.h"

#include "platform/sdk/DeviceCapability.h"

namespace sdk {

namespace {

constinit DeviceCapability textMessages;

} // namespace

bool SmsComposer::canSendText()
{
    return textMessages.isAvailable();
}

void SmsComposer::setCanSendText(bool can)
{
    textMessages.setAvailable(can);
}

void SmsComposer::finish(SmsComposeResult result)
{
    auto protector = base::sharedFrom(this);
    // Nothing happens without a live delegate; the composer is not dismissed here.
    if (auto delegate = composeDelegate())
        delegate->smsComposerDidFinish(*this, result);
}

void SmsComposer::resetForTesting()
{
    textMessages = {};
}

} // namespace sdk
