#pragma once

#include "framework/share/KDShareBaseModel.h"
#include "platform/sdk/MailComposer.h"
#include "platform/sdk/SmsComposer.h"

namespace kd {

// Shares by text message: the system's message composer, filled with the share's text and
// link, over the topmost screen. A device that can't send texts shows nothing and answers
// nothing. The user's choice in the composer is the result.
class KDShareSMSModel : public KDShareBaseModel
    , public sdk::SmsComposerDelegate {
    BASE_CLASS(KDShareSMSModel)
public:
    void sendContent(base::Value const& params, Callback completion, Callback failure) override;
    void smsComposerDidFinish(sdk::SmsComposer& composer, sdk::SmsComposeResult result) override;
};

// Shares by e-mail: the system's mail composer with the share's title and text, over the
// topmost screen. A saved draft counts as a success.
class KDShareMailModel : public KDShareBaseModel
    , public sdk::MailComposerDelegate {
    BASE_CLASS(KDShareMailModel)
public:
    void sendContent(base::Value const& params, Callback completion, Callback failure) override;
    void mailComposerDidFinish(sdk::MailComposer& composer, sdk::MailComposeResult result, std::optional<std::string> const& error) override;
};

} // namespace kd
