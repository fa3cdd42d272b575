#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class SmsComposer;

// How the user left the text-message composer.
enum class SmsComposeResult : int {
    Cancelled = 0,
    Sent = 1,
    Failed = 2,
};

class SmsComposerDelegate {
public:
    virtual ~SmsComposerDelegate() = default;
    virtual void smsComposerDidFinish(SmsComposer& composer, SmsComposeResult result) = 0;
};

// The system's text-message composer: a screen the app presents modally with a body and
// recipients filled in; the user sends or cancels, the delegate (held weakly) hears which, and
// the app dismisses it. Whether the device can send texts at all is the system's to say.
//
// Here nothing is sent: a test reads what was filled in and finishes the composer with the
// result the user would have chosen. Main thread only.
class SmsComposer : public ui::ViewController {
    BASE_CLASS(SmsComposer)
public:
    static std::shared_ptr<SmsComposer> create() { return make<SmsComposer>(); }

    static bool canSendText();

    std::string const& body() const { return m_body; }
    void setBody(std::string body) { m_body = std::move(body); }
    std::vector<std::string> const& recipients() const { return m_recipients; }
    void setRecipients(std::vector<std::string> recipients) { m_recipients = std::move(recipients); }
    std::shared_ptr<SmsComposerDelegate> composeDelegate() const { return m_delegate.lock(); }
    void setComposeDelegate(std::weak_ptr<SmsComposerDelegate> delegate) { m_delegate = std::move(delegate); }

    // Test hooks.
    static void setCanSendText(bool can);
    // What the user did: tells the delegate.
    void finish(SmsComposeResult result);

    static void resetForTesting();

private:
    std::string m_body;
    std::vector<std::string> m_recipients;
    std::weak_ptr<SmsComposerDelegate> m_delegate;
};

} // namespace sdk
