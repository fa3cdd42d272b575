/*
 * Checks the behaviour every share channel inherits from the base model. It covers how
 * failureCallBack and completionCallBack treat the stored login and send callbacks, that the base
 * model is never authorised, and where popViewCTL presents a page. It also covers how
 * convertImageUrl rewrites picture links, how KDShareVo copies and archives its download flag, and
 * how the service form-encodes a post body. Each test builds its own model through
 * KDShareBaseModel::create on the ShareTest fixture, whose clock() drives presentation timing.
 * Delivered results are written into one Calls log, so their order and content can be compared as
 * a single vector.
 */
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/share/KDShareBaseModel.h"
#include "framework/share/KDShareBaseService.h"
#include "framework/share/KDShareVo.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/framework/share/ShareTest.h"

#include <vector>

namespace {

using kd::KDShareBaseModel;

// Turns each delivered result into a log entry "name:message". It appends +hide when the result
// carries a hideLoading key, so interim notices and final results can be told apart in the same
// vector.
struct Calls {
    std::vector<std::string> log;
    KDShareBaseModel::Callback record(std::string name)
    {
        // The lambda captures this, so a Calls object must outlive any model that still holds one
        // of its callbacks; here both live in the same test scope.
        return [this, name](base::Value const& result) { log.push_back(name + ":" + result["message"].toText() + (result["hideLoading"].isNil() ? "" : "+hide")); };
    }
};

class KDShareBaseModelTest : public ShareTest { };

TEST_F(KDShareBaseModelTest, InterimNoticeKeepsTheCallbacksAndAFinalResultDropsThemAll)
{
    auto model = KDShareBaseModel::create();
    Calls calls;
    // Login and send each store a success and failure pair, giving four stored callbacks. The
    // failures below reach sendFail only.
    model->login({}, calls.record("login"), calls.record("loginFail"));
    model->sendContent({}, calls.record("sent"), calls.record("sendFail"));

    // A result with hideLoading is an interim notice. It reaches sendFail but leaves all four
    // callbacks stored, whether or not it also carries a message.
    model->failureCallBack(base::Dictionary { { "hideLoading", "" } });
    model->failureCallBack(base::Dictionary { { "hideLoading", "" }, { "message", "稍候" } });
    EXPECT_EQ(model->callbackCount(), 4u);

    // Without hideLoading the result is final. sendFail receives it and the whole table, login's
    // pair included, is emptied, so the count drops from 4 to 0.
    model->failureCallBack(base::Dictionary { { "message", "网络错误" } });
    EXPECT_EQ(calls.log, (std::vector<std::string> { "sendFail:+hide", "sendFail:稍候+hide", "sendFail:网络错误" }));
    EXPECT_EQ(model->callbackCount(), 0u);

    // Nothing is stored any more: later results are dropped, login's included.
    model->loginCompletionCallBack({});
    model->completionCallBack(base::Dictionary { { "message", "发送成功" } });
    EXPECT_EQ(calls.log.size(), 3u);
}

TEST_F(KDShareBaseModelTest, NilResultIsFinal)
{
    auto model = KDShareBaseModel::create();
    Calls calls;
    model->sendContent({}, calls.record("sent"), calls.record("sendFail"));
    // An empty dictionary has no hideLoading key, so it is final. Its message reads as empty text,
    // which gives "sendFail:".
    model->failureCallBack({});
    EXPECT_EQ(calls.log, (std::vector<std::string> { "sendFail:" }));
    EXPECT_EQ(model->callbackCount(), 0u);
}

TEST_F(KDShareBaseModelTest, CallbackMayReplaceTheCallbacksOfItsOwnModel)
{
    auto model = KDShareBaseModel::create();
    Calls calls;
    // The failure callback calls sendContent on the same model while it is being delivered. The
    // pair it installs is still stored afterwards, because completionCallBack then reaches
    // "second" and never "first".
    model->sendContent({}, calls.record("first"), [&](base::Value const&) { model->sendContent({}, calls.record("second"), calls.record("secondFail")); });
    model->failureCallBack({});
    model->completionCallBack({});
    EXPECT_EQ(calls.log, (std::vector<std::string> { "second:" }));
}

TEST_F(KDShareBaseModelTest, BaseModelIsNeverAuthorisedAndFetchesNoUser)
{
    auto model = KDShareBaseModel::create();
    EXPECT_FALSE(model->authorized());
    Calls calls;
    // On the base model getUserInfo stores nothing and answers nothing. didNetworkError then finds
    // no callback to call, so the log stays empty.
    model->getUserInfo({}, calls.record("user"), calls.record("userFail"));
    EXPECT_EQ(model->callbackCount(), 0u);
    model->didNetworkError({});
    EXPECT_TRUE(calls.log.empty());
}

// The composer pages go over the navigation's top screen, or over what that screen presents
// (one level only).
TEST_F(KDShareBaseModelTest, PresentsOverTheTopmostScreen)
{
    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    // The window starts at alert level; presenting a page is expected to bring it back to normal
    // level.
    window->setWindowLevel(ui::WindowLevel::Alert);
    auto first = kd::KDBaseViewCTL::create();
    auto top = kd::KDBaseViewCTL::create();
    auto navigation = ui::NavigationController::create(first);
    navigation->pushViewController(top, /*animated=*/false);
    window->setRootViewController(navigation);
    auto model = KDShareBaseModel::create();

    auto composer = kd::KDBaseViewCTL::create();
    // The presenting controller reported for the composer is the navigation controller that holds
    // top, not top itself.
    model->popViewCTL(composer);
    // A presentation completes only once the clock has moved by presentationDuration, so every
    // check on it follows this advance.
    clock().advance(ui::ViewController::presentationDuration);
    EXPECT_EQ(window->windowLevel(), ui::WindowLevel::Normal);
    EXPECT_EQ(composer->presentingViewController(), navigation);

    composer->dismissViewController(/*animated=*/false);
    auto sheet = kd::KDBaseViewCTL::create();
    // Once top presents a sheet, the next page goes over that sheet instead of the navigation
    // controller.
    top->presentViewController(sheet, /*animated=*/false);
    auto second = kd::KDBaseViewCTL::create();
    model->popViewCTL(second);
    clock().advance(ui::ViewController::presentationDuration);
    EXPECT_EQ(second->presentingViewController(), sheet);
}

TEST_F(KDShareBaseModelTest, PictureUrlForTheNetworks)
{
    auto model = KDShareBaseModel::create();
    // appIconUrl returns exactly this joined address, and the empty and absent inputs below fall
    // back to it too.
    std::string const defaultPicture = "http://img.test/static" + std::string(KDShareBaseModel::defaultIconPath);
    EXPECT_EQ(model->appIconUrl(), defaultPicture);
    struct Case {
        std::optional<std::string> url;
        bool needDefault;
        std::optional<std::string> expected;
    };
    // A trailing .webp in any letter case is cut when another extension precedes it, so a.png.webp
    // becomes a.png. A name whose only extension is .webp gets .jpg, so a_300x300.WebP becomes
    // a_300x300.jpg. URLs without .webp pass unchanged. Empty or absent input gives the default
    // picture only while needDefault is true; otherwise the result is nothing.
    Case const cases[] {
        { "http://i.test/a.png.webp", true, "http://i.test/a.png" },
        { "http://i.test/a.JPEG.WEBP", true, "http://i.test/a.JPEG" },
        { "http://i.test/a.webp", true, "http://i.test/a.jpg" },
        { "http://i.test/a_300x300.WebP", true, "http://i.test/a_300x300.jpg" },
        { "http://i.test/a.jpg", true, "http://i.test/a.jpg" },
        { "http://i.test/a", true, "http://i.test/a" },
        { "", true, defaultPicture },
        { std::nullopt, true, defaultPicture },
        { "", false, std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url.value_or("(nil)"));
        EXPECT_EQ(model->convertImageUrl(c.url, c.needDefault), c.expected);
    }
}

TEST_F(KDShareBaseModelTest, DownloadFlagIsOnForFreshRecordsAndCopiesAndOffWhenUnarchived)
{
    kd::KDShareVo record;
    EXPECT_TRUE(record.needAppendDostraDownload);
    auto shared = std::make_shared<kd::KDShareVo>();
    shared->title = "摇红包";
    shared->message = "快来摇红包";
    shared->shareUrl = "http://m.test/s?";
    shared->data = base::Dictionary { { "k", "v" } };
    shared->order = 3;
    shared->needAppendDostraDownload = false;

    // copy() carries title, data and order over, but sets the download flag back to true even
    // though the source holds false.
    auto copy = shared->copy();
    EXPECT_TRUE(copy->needAppendDostraDownload);
    EXPECT_EQ(copy->title, "摇红包");
    EXPECT_EQ(copy->data["k"].toText(), "v");
    EXPECT_EQ(copy->order.toInt(), 3);

    shared->needAppendDostraDownload = true;
    // The record is archived with the flag set to true, yet the decoded record reads false. The
    // flag is therefore not restored by unarchiving, while message, shareUrl and order come back.
    auto bytes = base::KeyedArchiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(shared)));
    ASSERT_TRUE(bytes);
    auto decoded = base::KeyedUnarchiver::unarchive(*bytes);
    auto back = std::dynamic_pointer_cast<kd::KDShareVo>(decoded.object());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->needAppendDostraDownload);
    EXPECT_EQ(back->message, "快来摇红包");
    EXPECT_EQ(back->shareUrl, "http://m.test/s?");
    EXPECT_EQ(back->order.toInt(), 3);
}

TEST_F(KDShareBaseModelTest, FormEncodingEscapesWhatMeansSomethingInAForm)
{
    // Every form-reserved character is escaped, and a space becomes %20 rather than +.
    EXPECT_EQ(kd::KDShareBaseService::encodeString("a&b=c d"), "a%26b%3Dc%20d");
    EXPECT_EQ(kd::KDShareBaseService::encodeString("http://x/y?p=1,2;@#"), "http%3A%2F%2Fx%2Fy%3Fp%3D1%2C2%3B%40%23");
    // Pairs are joined as key=value with &, in the order given here. Values are UTF-8
    // percent-encoded, + becomes %2B, and the number 2 is written as plain text.
    auto body = kd::KDShareBaseService::generatePostBody(base::Dictionary { { "status", "好 的+" }, { "n", 2 } });
    EXPECT_EQ(std::string(body.begin(), body.end()), "status=%E5%A5%BD%20%E7%9A%84%2B&n=2");
}

} // namespace
