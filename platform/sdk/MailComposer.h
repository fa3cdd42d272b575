#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class MailComposer;

// How the user left the mail composer.
enum class MailComposeResult : int {
    Cancelled = 0,
    Saved = 1,
    Sent = 2,
    Failed = 3,
};

class MailComposerDelegate {
public:
    virtual ~MailComposerDelegate() = default;
    // `error` is set when the mail could not be saved or sent.
    virtual void mailComposerDidFinish(MailComposer& composer, MailComposeResult result, std::optional<std::string> const& error) = 0;
};

// The system's mail composer: a screen the app presents modally with subject, body and
// recipients filled in; the user sends, saves a draft or cancels, the delegate (held weakly)
// hears which, and the app dismisses it. Whether the device has a mail account is the system's
// to say.
//
// Here no mail goes out: a test reads what was filled in and finishes the composer with the
// result the user would have chosen. Main thread only.
class MailComposer : public ui::ViewController {
    BASE_CLASS(MailComposer)
public:
    static std::shared_ptr<MailComposer> create() { return make<MailComposer>(); }

    static bool canSendMail();

    std::string const& subject() const { return m_subject; }
    void setSubject(std::string subject) { m_subject = std::move(subject); }
    std::string const& messageBody() const { return m_body; }
    bool isBodyHtml() const { return m_bodyIsHtml; }
    void setMessageBody(std::string body, bool isHtml);
    std::vector<std::string> const& toRecipients() const { return m_toRecipients; }
    void setToRecipients(std::vector<std::string> recipients) { m_toRecipients = std::move(recipients); }
    std::shared_ptr<MailComposerDelegate> composeDelegate() const { return m_delegate.lock(); }
    void setComposeDelegate(std::weak_ptr<MailComposerDelegate> delegate) { m_delegate = std::move(delegate); }

    // Test hooks.
    static void setCanSendMail(bool can);
    // What the user did: tells the delegate.
    void finish(MailComposeResult result, std::optional<std::string> error = std::nullopt);

    static void resetForTesting();

private:
    std::string m_subject;
    std::string m_body;
    bool m_bodyIsHtml = false;
    std::vector<std::string> m_toRecipients;
    std::weak_ptr<MailComposerDelegate> m_delegate;
};

} // namespace sdk
