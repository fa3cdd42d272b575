#include "platform/base/Clock.h"
#include "platform/sdk/MailComposer.h"
#include "platform/sdk/SmsComposer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using namespace sdk;

// Plays the app's part: records how the composer finished and dismisses it.
class Sharer : public SmsComposerDelegate
    , public MailComposerDelegate {
public:
    void smsComposerDidFinish(SmsComposer& composer, SmsComposeResult result) override
    {
        log.push_back("sms " + std::to_string(static_cast<int>(result)));
        composer.dismissViewController(/*animated=*/false);
    }
    void mailComposerDidFinish(MailComposer& composer, MailComposeResult result, std::optional<std::string> const& error) override
    {
        log.push_back("mail " + std::to_string(static_cast<int>(result)) + " " + error.value_or("-"));
        composer.dismissViewController(/*animated=*/false);
    }
    std::vector<std::string> log;
};

class ComposerTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        // Runs after the base setup, so the composers are presented from a root that sits in the
        // visible key window.
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    std::shared_ptr<ui::Window> window = ui::Window::create(ui::Screen::main().bounds());
    std::shared_ptr<ui::ViewController> root = ui::ViewController::create();
    std::shared_ptr<Sharer> sharer = std::make_shared<Sharer>();
};

TEST_F(ComposerTest, ComposersHoldWhatTheAppFilledInAndReportTheUsersChoice)
{
    auto sms = SmsComposer::create();
    sms->setBody("好东西 http://m.example.com/d/1");
    // An empty recipient is kept as given, not dropped.
    sms->setRecipients({ "" });
    sms->setComposeDelegate(sharer);
    root->presentViewController(sms, /*animated=*/true);
    // Advances the fixture clock by the presentation time, so the animated presentation has run
    // its full length before the check.
    clock().advance(ui::ViewController::presentationDuration);
    ASSERT_EQ(root->presentedViewController(), sms);
    EXPECT_EQ(sms->recipients(), std::vector<std::string> { "" });
    // The delegate dismisses the composer inside this call, so nothing is presented afterwards.
    sms->finish(SmsComposeResult::Sent);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    auto mail = MailComposer::create();
    mail->setSubject("分享");
    mail->setMessageBody("正文", /*isHtml=*/false);
    mail->setToRecipients({ "" });
    mail->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    mail->setComposeDelegate(sharer);
    root->presentViewController(mail, /*animated=*/false);
    // The error text travels with the result; in the log, Failed shows as 3 and Sent as 1.
    mail->finish(MailComposeResult::Failed, "no account");
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The flag passed with the message body is what isBodyHtml reports.
    EXPECT_FALSE(mail->isBodyHtml());

    // A result the system may add later still reaches the delegate as it is.
    SmsComposer::create()->finish(static_cast<SmsComposeResult>(9));
    // The composer finished just above has no delegate and adds no log line. This one does, and a
    // value outside the named results reaches it unchanged as 9.
    auto other = SmsComposer::create();
    other->setComposeDelegate(sharer);
    other->finish(static_cast<SmsComposeResult>(9));
    EXPECT_EQ(sharer->log, (std::vector<std::string> { "sms 1", "mail 3 no account", "sms 9" }));
}

} // namespace
