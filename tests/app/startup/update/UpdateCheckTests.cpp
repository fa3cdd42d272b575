/*
 * Checks the update path in three layers. First, the static comparison that turns a reply's
 * version and min_version into a flag. Second, the API and the service that fetch an update record
 * over a fake transport. Third, the prompt utility that shows an alert and reports the user's
 * choice through a callback. The flag is read from the result dictionary given to the delegate,
 * the service's replies from its success and failure callbacks, and the prompt's choices from the
 * list its callback fills. Prompt tests run on a visible key window, and after each tap they
 * advance the clock by the alert's animation time.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "app/startup/update/KDAppUpdateApi.h"
#include "app/startup/update/KDUserManualService.h"
#include "app/startup/update/KarvoUpdateUtil.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/Bundle.h"
#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/net/FakeTransport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/app/startup/StartupServicesTest.h"
#include "tests/support/ScreenTaps.h"

using namespace app;
using base::Value;

namespace {

Value json(char const* text)
{
    // Only well-formed literals are passed in, because the parse result is dereferenced directly.
    return *base::parseJson(std::string(text));
}

TEST(UpdateVersionTest, FlagPerVersionPair)
{
    struct Case {
        char const* current;
        char const* version;
        char const* minVersion;
        // Per the cases below, flag 0 means no update, either because the version text equals the
        // current one or because it is not newer. Flag 1 means the current version is below
        // min_version. Flag 2 means a newer version while the current one still meets min_version.
        // For example, 2.9.0 against 2.10.0 gives 2 because 9 < 10 as numbers.
        int flag;
    } const cases[] = {
        { "2.3.0", "2.3.0", "3.0.0", 0 }, // equal texts win
        { "2.3.0", "2.5.0", "2.4.0", 1 },
        { "2.3.0", "2.3.1", "2.2.9", 2 },
        { "2.3.0", "2.2.9", "2.2.9", 0 },
        { "2.9.0", "2.10.0", "1.0.0", 2 }, // parts compare as numbers
        { "2.3.0.5", "2.3.0", "1.0.0", 0 }, // only three parts count
        { "2.3", "2.3.1", "", 2 }, // short or missing versions read as zeros
        { "", "", "", 0 },
        { "2.3.0", "abc", "x.y", 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / " + c.version + " / " + c.minVersion);
        // Only the two keys that neeUpdate reads are set; the current version is passed on its
        // own.
        Value reply = Value::emptyDictionary();
        reply.set("version", c.version);
        reply.set("min_version", c.minVersion);
        EXPECT_EQ(KDAppUpdateApi::neeUpdate(reply, c.current), c.flag);
    }
}

// Collects every result dictionary the API hands to its delegate, so a test can count calls as
// well as read them.
struct UpdateListener : KDAppUpdateApiDelegate {
    std::vector<base::Dictionary> results;
    void getUpdateVersionFinish(base::Dictionary const& result) override { results.push_back(result); }
};

class UpdateCheckTest : public startup_testing::StartupServicesTest {
};

TEST_F(UpdateCheckTest, CheckReportsTheFlagAndWhatTheReplyHas)
{
    struct Case {
        int status;
        char const* body;
        char const* expected; // nullptr: the delegate hears nothing
    } const cases[] = {
        { 200, R"({"version":"2.4.0","min_version":"1.0.0","description":"新版本","url":"https://d.test/a"})",
            R"({"flag":2,"description":"新版本","updateUrl":"https://d.test/a"})" },
        { 200, R"({"version":"2.4.0","min_version":"2.4.0","url":"https://d.test/a"})", R"({"flag":1})" },
        { 200, R"({"version":"2.3.0","description":"无"})", R"({"flag":0,"description":"无"})" },
        { 503, R"({"version":"9.0.0"})", nullptr },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.body);
        auto listener = std::make_shared<UpdateListener>();
        auto api = KDAppUpdateApi::create("http://update.test/check.json?app=mirelle");
        api->setDelegate(listener);
        ASSERT_TRUE(api->getUpdateVersion({ { "currentVer", "2.3.0" } }));
        // The URL stays exactly as given to create; currentVer is not added to its query.
        EXPECT_EQ(transport().last().urlText(), "http://update.test/check.json?app=mirelle");
        answer(c.status, c.body);
        if (!c.expected) {
            EXPECT_TRUE(listener->results.empty());
            continue;
        }
        ASSERT_EQ(listener->results.size(), 1u);
        // For a 200 reply, flag is present in every case. description and url come through, the
        // latter as updateUrl, only when the reply has them.
        EXPECT_EQ(Value(listener->results[0]), json(c.expected));
    }
}

TEST_F(UpdateCheckTest, LatestVersionRecordFromTheCompanyHost)
{
    auto service = KDUserManualService::create();
    std::vector<Value> replies;
    int failures = 0;
    auto ask = [&] {
        service->getLatestVersion(
            json(R"({"product":"mirelle"})"), [&](Value const& reply) { replies.push_back(reply); },
            [&](auto const&) { ++failures; });
    };
    // Three requests to one service: a JSON reply, a body that is not JSON, and a lost connection.
    ask();
    // The product field of the query dictionary becomes the URL's query on the company host's soft
    // path.
    EXPECT_EQ(transport().last().urlText(), "http://company.test/api/checkconfig/v3/soft?product=mirelle");
    answer(200, R"({"version":"2.4.0"})");
    ask();
    answer(200, "<html>");
    ask();
    ASSERT_TRUE(transport().fail(net::FakeTransport::Failure::NoConnection));
    base::RunLoop::main().runUntilIdle();

    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], json(R"({"version":"2.4.0"})"));
    // The body that is not JSON still reaches the success callback, carrying a KDErrorDescription
    // under kd_error. Only the lost connection counts as a failure.
    EXPECT_TRUE(replies[1]["kd_error"].objectAs<kd::KDErrorDescription>());
    EXPECT_EQ(failures, 1);
}

// Makes a window key and visible before the utility is created, and sets the current version the
// utility compares against to 2.3.0.
class UpdatePromptTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        window = ui::Window::create(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        VelmoDataModelSingleton::sharedInstance()->versions().currentVersion = "2.3.0";
        util = KarvoUpdateUtil::create();
    }
    void TearDown() override
    {
        window.reset();
        MirelleTest::TearDown();
    }
    // Builds a record of the given version and asks the utility whether to prompt. Every choice
    // the callback reports is added to choices.
    void check(bool mustUpdate, bool neverAsk, char const* version = "2.4.0")
    {
        auto record = std::make_shared<VelmoSoftVo>();
        record->version = version;
        record->mustUpdate = mustUpdate;
        record->softDescription = "修复了一些问题";
        util->checkUpdate(record, neverAsk, [this](int choice) { choices.push_back(choice); });
    }
    void tap(std::string const& title)
    {
        // Taps the button with the given title on the current alert, then advances the clock by
        // the alert's animation duration.
        auto alert = util->efAlertView();
        ASSERT_TRUE(alert);
        ASSERT_TRUE(ui::Input::tap(alert->findByText(title))) << title;
        clock().advance(EFAlertView::animationDuration);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<KarvoUpdateUtil> util;
    std::vector<int> choices;
};

TEST_F(UpdatePromptTest, ChoicesPerPromptAndButton)
{
    check(true, true); // a required update shows even when the user asked not to be told
    ASSERT_TRUE(util->efAlertView());
    EXPECT_EQ(util->efAlertView()->tag(), 33334);
    // A required update offers no cancel button.
    EXPECT_FALSE(util->efAlertView()->findByText("取消"));
    tap("立即升级");
    EXPECT_EQ(choices, (std::vector<int> { 3 }));

    choices.clear();
    check(false, false);
    ASSERT_TRUE(util->efAlertView());
    EXPECT_EQ(util->efAlertView()->tag(), 33335);
    tap("取消"); // no answer at all
    EXPECT_TRUE(choices.empty());
    check(false, false);
    tap("立即升级");
    EXPECT_EQ(choices, (std::vector<int> { 3 }));

    choices.clear();
    check(false, false);
    auto box = util->efAlertView()->checkBtn();
    ASSERT_TRUE(box);
    // Tapping the check box ends the prompt with choice 2 and removes the alert once the animation
    // time has passed.
    EXPECT_TRUE(testing_support::tap(box));
    clock().advance(EFAlertView::animationDuration);
    EXPECT_EQ(choices, (std::vector<int> { 2 }));
    EXPECT_FALSE(util->efAlertView());
}

TEST_F(UpdatePromptTest, NoPromptWhenNothingNewOrTheUserDeclinedOffers)
{
    // Three ways to get no alert, each reporting choice 0: an optional update the user asked not
    // to hear about, a required update whose version equals the current one, and an older version.
    check(false, true);
    check(true, false, "2.3.0");
    check(false, false, "2.2.0");
    EXPECT_FALSE(util->efAlertView());
    EXPECT_EQ(choices, (std::vector<int> { 0, 0, 0 }));
}

TEST_F(UpdatePromptTest, OnlyHttpsOrTheStoreOpens)
{
    // The checks run with the main bundle pointed at the app resources; the fixture bundle path is
    // put back afterwards.
    base::Bundle::setMainPath(std::string(MIRELLE_SOURCE_DIR) + "/resources");
    EXPECT_TRUE(KarvoUpdateUtil::isOpenableUpdateUrl("https://d.test/mirelle.html"));
    EXPECT_TRUE(KarvoUpdateUtil::isOpenableUpdateUrl("itms-apps://itunes.test/app/id1"));
    // Plain http, a script scheme, a file path, an empty text and the app's own scheme are all
    // refused.
    for (char const* url : { "http://d.test/a", "javascript:alert(1)", "file:///etc/passwd", "", "mirelle://x" })
        EXPECT_FALSE(KarvoUpdateUtil::isOpenableUpdateUrl(url)) << url;
    base::Bundle::setMainPath(fixturePath("bundle").string());
}

} // namespace
