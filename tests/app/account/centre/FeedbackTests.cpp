/*
 * Tests for the feedback form, its request client and the wireless feedback service, driven
 * through the personal centre that CentreTest builds over a fake transport. SetUp puts a fully
 * filled device header on the shared data model. The form, the API and the service flatten that
 * header into the pipe-separated device line that is sent as extinfo and folded into the md5 key.
 * Form tests open the form from the centre's row, fill both fields and call submitFeedback. They
 * then answer the recorded request with respond or fail and settle, so the callbacks, tips and
 * navigation run before anything is checked.
 */
#include "app/account/centre/KDFeedBackApi.h"
#include "app/account/centre/KDFeedBackReplyVo.h"
#include "app/account/centre/KDWirelessFeedbackService.h"
#include "app/account/centre/QNAboutAppCTL.h"
#include "app/account/centre/QNFeedbackViewCTL.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/KDUIPlaceHolderTextView.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "tests/app/account/centre/CentreTest.h"
#include "tests/support/ScreenTaps.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class FeedbackTest : public centre_testing::CentreTest {
protected:
    // Every header field is set so the expected device line in the send tests is fully determined.
    // networkStatus 2 is the value the device-line test maps to "wifi". The header goes on the
    // singleton, so the client and wireless service tests below also read it, as a base::Value
    // wrapping the same object.
    void SetUp() override
    {
        CentreTest::SetUp();
        auto header = std::make_shared<kd::KDLogAnalysisBaseHeader>();
        header->systemName = "iPhone OS";
        header->phoneVersion = "8.0";
        header->phoneModel = "iPhone";
        header->appName = "fendra";
        header->appVersion = "1.1.0";
        header->networkStatus = 2;
        header->deviceId = "dev-1";
        header->resolution = "320*568";
        VelmoDataModelSingleton::sharedInstance()->versions().headerVo = header;
    }

    // The personal centre with the feedback form pushed from its row.
    std::shared_ptr<QNFeedbackViewCTL> openForm()
    {
        // Returns nullptr when the centre cannot be opened, so every caller asserts on the result
        // before using it.
        if (!openCentre())
            return nullptr;
        // Row {1,0} is the first row of the second section, the feedback row. settle lets the push
        // finish before the top controller is read, and the dynamic cast yields null if any other
        // page ended up on top.
        EXPECT_TRUE(testing_support::tapRow(*screen->tableView(), { 1, 0 }));
        settle();
        return std::dynamic_pointer_cast<QNFeedbackViewCTL>(navigation->topViewController());
    }

    // Sets the raw text with no trimming, so the whitespace handling checked below belongs to the
    // form's submit, not to this helper.
    static void fill(QNFeedbackViewCTL& form, std::string content, std::string contact)
    {
        form.feedbackTextView()->setText(std::move(content));
        form.contactTextField()->setText(std::move(contact));
    }

    // Gives "none" when no alert was raised, so a case table can compare one string whether or not
    // a notice appeared.
    static std::string alertMessage()
    {
        auto alert = lastAlert();
        return alert ? alert->message() : "none";
    }

    // Joins the recorded form fields as key=value pairs in the order the request holds them. A
    // whole request body then compares as one string, and any reordering of the fields shows up as
    // a failure.
    static std::string fieldsOf(net::FakeTransport::Recorded const& recorded)
    {
        std::vector<std::string> fields;
        for (auto const& [key, value] : recorded.request.fields)
            fields.push_back(key + "=" + value);
        return base::join(fields, "&");
    }
};

} // namespace

TEST_F(FeedbackTest, SendsTheFormWithTheDeviceLineAndTheKey)
{
    auto form = openForm();
    ASSERT_TRUE(form);
    // The blanks and newline around both values show that submitting trims them: the expected
    // fields and the key hold the trimmed content and contact.
    fill(*form, "  希望多些红包\n", " 13800138000 ");
    form->submitFeedback();
    // Submitting sends at once with no answer needed, and exactly one request must reach the path
    // before last() is read.
    ASSERT_EQ(requestsTo("/user/feedback"), 1u);
    auto const& sent = transport().last();
    EXPECT_EQ(sent.request.method, "POST");
    EXPECT_EQ(sent.urlText(), kd::HostTable::shared().baseUrl("api") + "/user/feedback");
    // The eight SetUp header fields joined with '|', with network status 2 written as "wifi".
    auto const extinfo = "iPhone OS|8.0|iPhone|fendra|1.1.0|wifi|dev-1|320*568";
    // The key: the salt, then platform, product, version, contact, content and the device line.
    auto const key = kd::md5Hash(std::string("Qv7m2Rk9") + "iPhone" + "fendra" + "1.1.0" + "13800138000" + "希望多些红包" + extinfo);
    // Fields must come as extinfo, product, contact, content, platform, version, key, with the key
    // computed over the trimmed values.
    EXPECT_EQ(fieldsOf(sent),
        std::string("extinfo=") + extinfo + "&product=fendra&contact=13800138000&content=希望多些红包&platform=iPhone&version=1.1.0&key=" + key);
}

// Unset header fields come out empty but keep their separator, so the line always has eight slots.
// Network status 1 becomes "wwan" and 2 becomes "wifi"; 0 and any other value, such as 7, leave
// the slot empty. A null header gives seven bars and nothing else.
TEST_F(FeedbackTest, DeviceLineLeavesMissingFieldsEmpty)
{
    struct Case {
        int network;
        char const* line;
    };
    Case const cases[] = {
        { 2, "iPhone OS||iPhone||1.1.0|wifi||" },
        { 1, "iPhone OS||iPhone||1.1.0|wwan||" },
        { 0, "iPhone OS||iPhone||1.1.0|||" },
        { 7, "iPhone OS||iPhone||1.1.0|||" },
    };
    // Only the system name, model and app version are set, so the phone version, app name, device
    // id and resolution slots stay empty, as in "iPhone OS||iPhone||1.1.0|wifi||".
    kd::KDLogAnalysisBaseHeader header;
    header.systemName = "iPhone OS";
    header.phoneModel = "iPhone";
    header.appVersion = "1.1.0";
    for (auto const& c : cases) {
        header.networkStatus = c.network;
        EXPECT_EQ(KDFeedBackApi::extinfo(&header), c.line) << c.network;
    }
    EXPECT_EQ(KDFeedBackApi::extinfo(nullptr), "|||||||");
}

// Each case either raises exactly one notice and sends nothing, or, when alert is nullptr, sends
// one request and raises none. Empty content, whitespace-only content and content equal to the
// hint text all count as no suggestion. A contact of blanks counts as no contact. Content of 201
// characters is refused, while exactly 200 is sent.
TEST_F(FeedbackTest, FormChecksItsFieldsBeforeSending)
{
    struct Case {
        std::string content;
        char const* contact;
        char const* alert; // nullptr: sent
    };
    Case const cases[] = {
        { "", "13800138000", "您还未输入任何意见呢" },
        { " \n ", "13800138000", "您还未输入任何意见呢" },
        { "请输入您的建议", "13800138000", "您还未输入任何意见呢" },
        { "好", "   ", "您的联系方式为空哦" },
        // The full-width and the no-break space are blanks too.
        { "\u3000\u3000", "13800138000", "您还未输入任何意见呢" },
        { "好", "\u00a0\u3000", "您的联系方式为空哦" },
        { std::string(201, 'a'), "13800138000", "字数不能超过200字" },
        { std::string(200, 'a'), "13800138000", nullptr },
    };
    // One form serves every case, and the single sending case comes last in the table.
    auto form = openForm();
    ASSERT_TRUE(form);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 10));
        // Clears the alert registry so lastAlert reflects only this case's notice.
        ui::AlertView::resetForTesting();
        // Requests pile up on the shared transport across cases, so the check compares the
        // difference from this baseline.
        auto const before = requestsTo("/user/feedback");
        fill(*form, c.content, c.contact);
        form->submitFeedback();
        EXPECT_EQ(requestsTo("/user/feedback") - before, c.alert ? 0u : 1u);
        EXPECT_EQ(alertMessage(), c.alert ? c.alert : "none");
        // Each notice is answered with its "确定".
        if (c.alert) {
            // Dismissing the notice means the next case starts with no alert shown.
            EXPECT_TRUE(testing_support::tapAlertButton("确定"));
        }
    }
}

// The suggestion view caps its text at 200 UTF-16 units. Input that would go past the cap is
// refused and raises the limit notice. A replacement is measured by its net change, not by the
// length of the inserted text.
TEST_F(FeedbackTest, SuggestionStopsAtTwoHundredCharacters)
{
    auto form = openForm();
    ASSERT_TRUE(form);
    auto text = form->feedbackTextView();
    // Editing a suggestion that still reads as the hint starts from nothing.
    text->setText("请输入您的建议");
    // Typing into text that still equals the hint replaces the hint instead of appending to it.
    EXPECT_TRUE(text->type("好"));
    EXPECT_EQ(text->text(), "好");

    // 199 characters plus one CJK character, which is one UTF-16 unit, reach exactly 200 with no
    // notice. The next character would make 201.
    text->setText(std::string(199, 'a'));
    EXPECT_TRUE(text->type("红"));
    EXPECT_EQ(alertMessage(), "none");
    EXPECT_FALSE(text->type("b"));
    EXPECT_EQ(alertMessage(), "字数不能超过200字");
    // The refused input left the text at the cap; the count is in UTF-16 units.
    EXPECT_EQ(base::utf16Length(text->text()), 200u);
    // A paste that replaces as much as it adds fits.
    EXPECT_TRUE(text->replace({ 0, 2 }, "cd"));
    // Replacing one character with two would grow the text to 201, so it is refused.
    EXPECT_FALSE(text->replace({ 0, 1 }, "ef"));
}

// Any answer of the server closes the form; it was taken unless it names a status other than 0.
TEST_F(FeedbackTest, OutcomesOfASubmission)
{
    // status 0 fails the request with no connection instead of answering it. taken means the text
    // is cleared and the success notification is posted; closes means the form pops back to the
    // centre.
    struct Case {
        char const* name;
        int status; // 0: no connection
        char const* body;
        char const* tip;
        bool taken, closes;
    };
    // Any 200 answer that names no status other than 0 counts as taken, including a body that is
    // not JSON. Status 3 closes the form but counts as refused.
    Case const cases[] = {
        { "taken", 200, R"({"status":0})", "提交成功，感谢您的宝贵意见！", true, true },
        { "no status", 200, R"({"msg":"ok"})", "提交成功，感谢您的宝贵意见！", true, true },
        { "not json", 200, "<html>", "提交成功，感谢您的宝贵意见！", true, true },
        { "refused", 200, R"({"status":3})", "提交失败，请稍后重试", false, true },
        // A failed request shows the base screen's page tip over the form; a tap on it hides it.
        { "server error", 500, R"({"status":0})", "page tip", false, false },
        { "no connection", 0, "", "page tip", false, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the transport makes respond and fail act on this case's request, and each case
        // opens a fresh form.
        transport().reset();
        auto form = openForm();
        ASSERT_TRUE(form);
        fill(*form, "希望多些红包", "13800138000");
        // Notification counts accumulate across cases, so they are taken as baselines before
        // submitting.
        int const successes = posts(QNFeedbackViewCTL::didSubmitSuccessNotification);
        int const failures = posts(QNFeedbackViewCTL::didSubmitFailNotification);
        form->submitFeedback();
        // The loading popup sits on the window while the request is outstanding. It must be gone
        // after every outcome.
        EXPECT_TRUE(window->viewWithTag(app::qnchrome::popupLoadingTag));
        if (c.status == 0)
            ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
        else
            ASSERT_TRUE(transport().respond(c.status, c.body));
        settle();
        EXPECT_FALSE(window->viewWithTag(app::qnchrome::popupLoadingTag));
        // A failed request leaves the base screen's page tip inside the form's own view. Otherwise
        // the outcome is read from the screen tip.
        bool const pageTip = form->view()->viewWithTag(app::qnchrome::pageTipTag) != nullptr;
        EXPECT_EQ(pageTip ? "page tip" : tipText(), c.tip);
        EXPECT_EQ(topPage(), c.closes ? "QNPersonalCenterVCL" : "QNFeedbackViewCTL");
        EXPECT_EQ(form->feedbackTextView()->text(), c.taken ? "" : "希望多些红包");
        EXPECT_EQ(posts(QNFeedbackViewCTL::didSubmitSuccessNotification) - successes, c.taken ? 1 : 0);
        // The fail notification is posted only for an answered refusal. A server error or a lost
        // connection posts neither notification.
        EXPECT_EQ(posts(QNFeedbackViewCTL::didSubmitFailNotification) - failures, c.closes && !c.taken ? 1 : 0);
        // Moves the clock on so this case's tip is gone before the next case opens a form.
        clock().advance(5);
    }
}

// The form's own back button, which nothing of the app adds: its bar lies along the top.
TEST_F(FeedbackTest, TheFormsOwnBackButtonSitsInABarAtTheTop)
{
    // Under system 6.1 the bar starts at y 0; under 7.0 it starts at y 20. It is 44 high in both.
    for (auto const& [system, top] : { std::pair { "6.1", 0.0 }, std::pair { "7.0", 20.0 } }) {
        SCOPED_TRACE(system);
        base::DeviceProfile::setCurrent(base::DeviceProfile::phone(568, system));
        auto form = openForm();
        ASSERT_TRUE(form);
        form->addBackButton();
        auto bar = form->kdNavigatorView();
        EXPECT_EQ(bar->frame().y(), top);
        EXPECT_EQ(bar->frame().height(), 44);
        // No system back item is set. Going back relies on the button found in the bar by
        // backButtonTag.
        EXPECT_FALSE(form->navigationItem()->backBarButtonItem());
        auto back = bar->viewWithTag(kd::KDBaseViewCTL::backButtonTag);
        ASSERT_TRUE(back);
        EXPECT_TRUE(testing_support::tap(back));
        settle();
        EXPECT_EQ(topPage(), "QNPersonalCenterVCL");
    }
}

// The about page, reached from row {1,3}, opens the same form. After a taken submission,
// navigation returns to the about page rather than the centre, and the success tip shows there.
TEST_F(FeedbackTest, FeedbackFromTheAboutPageReturnsThereWithTheTip)
{
    ASSERT_TRUE(openCentre());
    EXPECT_TRUE(testing_support::tapRow(*screen->tableView(), { 1, 3 }));
    settle();
    auto about = std::dynamic_pointer_cast<QNAboutAppCTL>(navigation->topViewController());
    ASSERT_TRUE(about);
    // The about page's label is drawn in the hex 999999 grey.
    EXPECT_EQ(about->qqLabel()->textColor(), kd::colorWithHex(0x999999));
    EXPECT_TRUE(testing_support::tap(about->feedbackButton()));
    settle();
    auto form = std::dynamic_pointer_cast<QNFeedbackViewCTL>(navigation->topViewController());
    ASSERT_TRUE(form);
    fill(*form, "希望多些红包", "qq 10001");
    form->submitFeedback();
    ASSERT_TRUE(transport().respond(200, R"({"status":0})"));
    settle();
    EXPECT_EQ(topPage(), "QNAboutAppCTL");
    EXPECT_EQ(tipText(), "提交成功，感谢您的宝贵意见！");
}

// The listener keeps the dictionary passed to its delegate. getFeedbackReply sends the userId as
// the username query parameter, percent-escaped: "a&b=c" becomes "a%26b%3Dc". Each reply item
// becomes a KDFeedBackReplyVo.
TEST_F(FeedbackTest, ClientReadsTheAnswersAndSendsJsonReports)
{
    struct Listener : KDFeedBackApiDelegate {
        base::Dictionary replies;
        void getFeedbackReplyFinish(base::Dictionary const& result) override { replies = result; }
    };
    auto listener = std::make_shared<Listener>();
    auto api = KDFeedBackApi::create();
    api->setDelegate(std::static_pointer_cast<KDFeedBackApiDelegate>(listener));
    api->getFeedbackReply(base::Dictionary { { "userId", "a&b=c" } });
    EXPECT_EQ(transport().last().urlText(), kd::HostTable::shared().baseUrl("companyApi") + "/user/feedbackreply?username=a%26b%3Dc");
    ASSERT_TRUE(transport().respond(200,
        R"([{"id":12,"msg":"谢谢","content":"已加","createtime":"2015-03-01T10:00:00"},{"id":null,"msg":null}])"));
    // The answer is delivered on the main run loop, so the loop must run before the listener is
    // read.
    base::RunLoop::main().runUntilIdle();
    auto const& items = listener->replies.get("items");
    ASSERT_EQ(items.count(), 2u);
    auto first = items.array()[0].objectAs<KDFeedBackReplyVo>();
    ASSERT_TRUE(first);
    // The numeric id 12 is stored as the text "12".
    EXPECT_EQ(first->relpyId, "12");
    EXPECT_EQ(first->msg, "谢谢");
    EXPECT_EQ(first->content, "已加");
    // The 'T' between date and time becomes a space.
    EXPECT_EQ(first->createTime, "2015-03-01 10:00:00");
    auto second = items.array()[1].objectAs<KDFeedBackReplyVo>();
    ASSERT_TRUE(second);
    // JSON nulls leave these fields unset.
    EXPECT_FALSE(second->relpyId);
    EXPECT_FALSE(second->msg);

    // The correction report goes as JSON, the device line in place of the header.
    base::Value report = base::Dictionary {
        { "dealId", 7 },
        { "headervo", base::Value(std::static_pointer_cast<base::Object>(VelmoDataModelSingleton::sharedInstance()->versions().headerVo)) },
    };
    // The report goes out as JSON with headervo replaced by the device line under extinfo. The
    // caller's report itself loses headervo, as checked after the send.
    api->feedbackCorrection(report);
    auto const& sent = transport().last();
    EXPECT_EQ(sent.urlText(), kd::HostTable::shared().baseUrl("companyApi") + "/feedback/api/v1/dealfeedback/");
    ASSERT_TRUE(sent.header("Content-Type"));
    EXPECT_EQ(*sent.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.bodyText(), R"({"dealId":7,"extinfo":"iPhone OS|8.0|iPhone|fendra|1.1.0|wifi|dev-1|320*568"})");
    EXPECT_FALSE(report.contains("headervo"));
}

// The service builds the same form fields and the same key as the form, from a params dictionary
// whose headervo is the SetUp header. addDealFeedBack posts a JSON copy and leaves the caller's
// params untouched. A 500 answer to it calls neither callback: reply stays nil and failures stays
// 0.
TEST_F(FeedbackTest, WirelessServiceSendsTheSameFormAndACopyOfTheReport)
{
    auto service = KDWirelessFeedbackService::create();
    auto header = base::Value(std::static_pointer_cast<base::Object>(VelmoDataModelSingleton::sharedInstance()->versions().headerVo));
    base::Value params = base::Dictionary { { "contact", "10001" }, { "content", "好" }, { "platform", "iPhone" },
        { "product", "fendra" }, { "version", "1.1.0" }, { "headervo", header } };
    base::Value reply;
    int failures = 0;
    // addFeedBack returns true when the request went out. The lambdas capture locals by reference,
    // so they must run before the test returns.
    ASSERT_TRUE(service->addFeedBack(
        params, [&](base::Value const& value) { reply = value; }, [&](auto const&) { ++failures; }));
    auto const& sent = transport().last();
    EXPECT_EQ(sent.urlText(), kd::HostTable::shared().baseUrl("companyApi") + "/user/feedback");
    auto const extinfo = std::string("iPhone OS|8.0|iPhone|fendra|1.1.0|wifi|dev-1|320*568");
    // The key is the md5 of salt, platform, product, version, contact, content and the device
    // line, in that order, matching the form's key.
    EXPECT_EQ(fieldsOf(sent), "extinfo=" + extinfo + "&product=fendra&contact=10001&content=好&platform=iPhone&version=1.1.0&key=" + kd::md5Hash("Qv7m2Rk9iPhonefendra1.1.010001好" + extinfo));
    ASSERT_TRUE(transport().respond(200, R"({"status":0})"));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(reply["status"].toInt(), 0);

    service->addDealFeedBack(
        params, [&](base::Value const& value) { reply = value; }, [&](auto const&) { ++failures; });
    EXPECT_TRUE(params.contains("headervo"));
    // The JSON keeps the params' keys in order and puts extinfo last, in place of headervo.
    EXPECT_EQ(transport().last().bodyText(), R"({"contact":"10001","content":"好","platform":"iPhone","product":"fendra","version":"1.1.0","extinfo":")" + extinfo + R"("})");
    ASSERT_TRUE(transport().respond(500, "{}"));
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(reply.isNil());
    EXPECT_EQ(failures, 0);
}
