/*
 * Exercises the commands a web page sends to the app over the JavaScript bridge. Each test pushes
 * a web page onto the fixture's navigation stack, loads the member page from the loopback server,
 * calls the page's ask function with a command name and JSON text, and reads back window.replies
 * joined by '|'. The fixture empties the user-command services for each test and restores the
 * previous ones afterwards, so a test may install its own location or address-list lookups.
 * Effects that push or pop pages are checked on the navigation stack after the test clock is
 * advanced by one.
 */
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardPages.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/web/commands/QNH5ShareCommand.h"
#include "app/web/commands/QNH5TipsCommand.h"
#include "app/web/commands/QNH5UserCommand.h"
#include "app/web/pages/QNInteractionWapWebVCL.h"
#include "app/web/pages/QNWebVCL.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/StoryboardRegistry.h"
#include "tests/app/web/WebPageTest.h"

#include <fstream>
#include <sstream>

namespace {

using app::QNInteractionWapWebVCL;
using app::QNWebVCL;

// The stand-in's member page, whose ask(name, data) sends a message and files each reply in
// window.replies as "name:reply".
std::string memberPage()
{
    // The page is read from the source tree on each call. If the file can't be opened the string
    // comes back empty, and the served page then has no ask function to call.
    std::ifstream file(std::string(MIRELLE_SOURCE_DIR) + "/tools/standin/data/h5/commands.html");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class CommandTest : public web_testing::WebPageTest {
protected:
    void SetUp() override
    {
        WebPageTest::SetUp();
        // The previous services are kept so TearDown can put them back. Clearing them means a
        // command that needs a lookup finds none, which is why get_location answers Beijing until
        // a test installs one.
        saved = app::QNH5UserCommand::services();
        app::QNH5UserCommand::setServices({});
        // serve() creates `server`, installs the curl transport and lets the bridge hear only that
        // server's origin. It has to run before servePage, which routes on `server`.
        serve();
        servePage("/m/h5/commands.html", memberPage());
        // WebPageTest::SetUp resets the forward singleton, so it has to be given the navigation
        // controller again; loadpage and login push their pages through it.
        app::QNForwardSingleton::sharedInstance()->setNavigationController(navigation);
    }
    void TearDown() override
    {
        // Restored before the base TearDown, so the next test starts from the services that were
        // there before this one.
        app::QNH5UserCommand::setServices(saved);
        WebPageTest::TearDown();
    }

    // The query is appended as is, so it has to start with '?': pageUrl("?a=1") is the page's URL
    // followed by ?a=1.
    std::string pageUrl(std::string const& query = "") const { return server->url("/m/h5/commands.html") + query; }

    template<class T = QNWebVCL>
    std::shared_ptr<T> open(std::string const& url)
    {
        // push advances the clock once, then waitFor serves the main loop until the page reports
        // it has loaded. EXPECT rather than ASSERT still returns a page that never loads, so the
        // test goes on and its reply checks fail instead.
        auto opened = push<T>(urlParams(url));
        EXPECT_TRUE(waitFor([&] { return opened->pageLoaded(); }));
        return opened;
    }

    using QNBaseWebVCLPtr = std::shared_ptr<app::QNBaseWebVCL>;

    // Sends `name` with `data` (JSON text; none when empty) and returns the page's replies so far.
    static std::string ask(QNBaseWebVCLPtr const& page, std::string const& name, std::string const& data = "")
    {
        // The call is ask('name', 'data'), or ask('name', null) when data is empty. Both are put
        // between single quotes without escaping, so neither may contain a single quote.
        page->webView()->evaluateScript("ask('" + name + "', " + (data.empty() ? std::string("null") : "'" + data + "'") + ")");
        // Idling the main loop lets the bridge deliver the message and the handler's reply before
        // the replies are read. Replies pile up across calls until a test sets window.replies back
        // to an empty array.
        base::RunLoop::main().runUntilIdle();
        return page->webView()->evaluateScript("window.replies.join('|')");
    }
    app::QNH5UserServices saved;
};

TEST_F(CommandTest, ReadingHandlersAnswerFromTheAppState)
{
    auto page = open(pageUrl());
    auto& state = *app::VelmoDataModelSingleton::sharedInstance();
    state.session().myGradeVo = nullptr;
    state.setNetworkStatus(1);
    // With no grade record the handler answers rank 0.
    EXPECT_EQ(ask(page, "user_rank"), "user_rank:{\"rank\":0}");
    auto grade = std::make_shared<app::VelmoMyGradeVo>();
    grade->grade = 3;
    state.session().myGradeVo = grade;
    // The first reply stays in the list; with grade 3 the handler answers rank 2.
    EXPECT_EQ(ask(page, "user_rank"), "user_rank:{\"rank\":0}|user_rank:{\"rank\":2}");
    // Empties the page's list so the next checks read only new replies.
    page->webView()->evaluateScript("window.replies = []");
    EXPECT_EQ(ask(page, "network_status"), "network_status:1");
    // The operational page's favourite command has no deal: no reply, and "not a favourite".
    EXPECT_EQ(ask(page, "favorite", "{\"cmd\":\"to_favorite\"}"), "network_status:1");
    // The favourite command left no entry in the list, so the only new entry is getfav_status's.
    EXPECT_EQ(ask(page, "getfav_status"), "network_status:1|getfav_status:0");
}

TEST_F(CommandTest, LocationRepliesTheProvinceWithANumericIdAndBeijingWithoutOne)
{
    auto page = open(pageUrl());
    // Until the location lookup is installed the province is not available: Beijing.
    EXPECT_EQ(ask(page, "get_location"), "get_location:{\"pvcid\":110000,\"pvcname\":\"北京\"}");

    page->webView()->evaluateScript("window.replies = []");
    // The installed lookup hands back the province id as the text "440000" and a name containing a
    // double quote.
    app::QNH5UserCommand::setServices({ .locationProvince = [](auto const& found) { found(base::Value("440000"), "广东\"省"); } });
    // The reply turns the text id into the number 440000 and escapes the quote inside the JSON
    // string.
    EXPECT_EQ(ask(page, "get_location"), "get_location:{\"pvcid\":440000,\"pvcname\":\"广东\\\"省\"}");
}

TEST_F(CommandTest, LoadPageOpensAnAllowedPageAndDropsTheCallingPages)
{
    // A plain page between the root and the caller gives clearhistory pages to drop: the stack is
    // root, second, caller.
    auto second = push<kd::KDBaseViewCTL>(base::Value::emptyDictionary());
    auto caller = open(pageUrl());
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    auto target = server->url("/m/h5/toast.html");
    // loadpage answers with the share command's fixed text, under its own name.
    auto fixed = std::string("loadpage:") + app::QNH5ShareCommand::fixedReply;

    // No room for three: nothing at all. A foreign page: nothing either.
    EXPECT_EQ(ask(caller, "loadpage", "{\"url\":\"" + target + "\",\"clearhistory\":3}"), fixed);
    // A host the bridge doesn't allow is refused; its reply is not checked.
    ask(caller, "loadpage", "{\"url\":\"https://evil.example/x\",\"clearhistory\":0}");
    clock().advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 3u);

    // clearhistory 1 drops the caller and pushes an interaction page at the target: 3 pages, minus
    // 1, plus 1 leaves 3, with second still at index 1.
    ask(caller, "loadpage", "{\"url\":\"" + target + "\",\"title\":\"红包\",\"clearhistory\":1}");
    clock().advance(1);
    auto stack = navigation->viewControllers();
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(stack[1], second);
    auto opened = std::dynamic_pointer_cast<QNInteractionWapWebVCL>(stack[2]);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->url());
    EXPECT_EQ(opened->url()->absoluteString(), target);

    // Without "clearhistory" the page is only pushed.
    auto from = open(pageUrl());
    ask(from, "loadpage", "{\"url\":\"" + target + "\"}");
    clock().advance(1);
    // The second caller makes 4 pages, and the plain push of the target makes 5.
    EXPECT_EQ(navigation->viewControllers().size(), 5u);
}

TEST_F(CommandTest, BackReloadMarksOnlyAnInteractionPageAndTakesOnlyAllowedUrls)
{
    auto plain = open(pageUrl());
    // A plain web page answers back_reload with an empty reply and keeps its URL.
    EXPECT_EQ(ask(plain, "back_reload", "{\"url\":\"" + pageUrl("?a=1") + "\"}"), "back_reload:");
    EXPECT_EQ(plain->url()->absoluteString(), pageUrl());

    auto interaction = open<QNInteractionWapWebVCL>(pageUrl());
    ask(interaction, "back_reload", "{\"url\":\"https://evil.example/x\"}");
    // On an interaction page a foreign URL still sets the back-reload mark, but the URL stays the
    // one that was loaded.
    EXPECT_TRUE(interaction->backReload());
    EXPECT_EQ(interaction->url()->absoluteString(), pageUrl());
    ask(interaction, "back_reload", "{\"url\":\"" + pageUrl("?a=1") + "\"}");
    // An allowed URL replaces both the page's URL and its original URL.
    EXPECT_EQ(interaction->url()->absoluteString(), pageUrl("?a=1"));
    EXPECT_EQ(interaction->originalURL()->absoluteString(), pageUrl("?a=1"));
}

TEST_F(CommandTest, LoginForASignedInUserFollowsAnAllowedUrlOnly)
{
    auto user = std::make_shared<app::KDUserVo>();
    user->userId = "1001";
    // The session user is set before the page opens, so login takes the signed-in path.
    app::VelmoDataModelSingleton::sharedInstance()->session().user = user;
    auto page = open(pageUrl());

    // A foreign URL gets an empty reply and nothing is pushed, so the calling page stays on top.
    EXPECT_EQ(ask(page, "login", "{\"url\":\"https://evil.example/x\",\"isreload\":true}"), "login:");
    clock().advance(1);
    EXPECT_EQ(navigation->topViewController(), page);

    ask(page, "login", "{\"url\":\"" + pageUrl("?after=login") + "\",\"isreload\":true}");
    clock().advance(1);
    // An allowed URL is opened in an interaction page pushed over the caller.
    auto opened = std::dynamic_pointer_cast<QNInteractionWapWebVCL>(navigation->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->url()->absoluteString(), pageUrl("?after=login"));
}

TEST_F(CommandTest, SetUserAddressOpensTheListOrTheFormAndReloadsWithTheChoice)
{
    std::vector<std::string> listed;
    app::QNH5UserServices::AddressChosen choose;
    // The list opener records each address id it is given and keeps the last chosen callback,
    // which the test calls later.
    app::QNH5UserCommand::setServices({ .openAddressList = [&](auto const&, std::string const& id, auto chosen) {
        listed.push_back(id);
        choose = chosen;
    } });
    int forms = 0;
    // Registering the form's scene means each form built here is counted instead of being loaded
    // from a storyboard.
    ui::StoryboardRegistry::shared().registerScene("VelmoAddress", "VelmoAddressDetailCTL", [&](ui::SceneCoder const&) {
        auto form = kd::KDBaseViewCTL::create();
        ++forms;
        return form;
    });
    auto page = open(pageUrl());
    auto reloadTo = pageUrl("?step=address");
    // `id` is appended after reload_url; an empty string sends no address_id at all.
    auto send = [&](std::string const& id) { return ask(page, "set_useraddress", "{\"reload_url\":\"" + reloadTo + "\"" + id + "}"); };

    EXPECT_EQ(send(",\"address_id\":\"12\""), "set_useraddress:");
    send("");
    send(",\"address_id\":0");
    // The text id "12", no id, and the number 0 all open the list; the missing id reaches it as ""
    // and the number as "0".
    EXPECT_EQ(listed, (std::vector<std::string> { "12", "", "0" }));
    EXPECT_EQ(forms, 0);
    send(",\"address_id\":\"-1\"");
    send(",\"address_id\":\"0\"");
    // The texts "-1" and "0" open the form instead, one each: the number 0 lists, while the text
    // "0" asks for the form.
    EXPECT_EQ(forms, 2);

    ASSERT_TRUE(choose);
    choose("7");
    // reloadTo already carries a query, so the chosen id is added with '&', as in
    // ...?step=address&address_id=7.
    EXPECT_EQ(page->url()->absoluteString(), reloadTo + "&address_id=7");
    EXPECT_EQ(page->originalURL()->absoluteString(), reloadTo + "&address_id=7");

    // The form's notice: a saved address reloads the page; another code doesn't.
    auto& center = base::NotificationCenter::defaultCenter();
    // Code 2272 leaves the page where the pick put it.
    center.post(app::QNH5UserCommand::addressTipNotification, nullptr, base::Value(2272));
    EXPECT_EQ(page->url()->absoluteString(), reloadTo + "&address_id=7");
    center.post(app::QNH5UserCommand::addressTipNotification, nullptr, base::Value(2268));
    // Code 2268 reloads at reload_url as sent, without the address_id the pick added.
    EXPECT_EQ(page->url()->absoluteString(), reloadTo);
}

// A page may name where it reloads after the address step, but only a page of the app's own
// hosts: a foreign "reload_url" is loaded neither after a pick nor after a saved address.
TEST_F(CommandTest, SetUserAddressReloadsOnlyAtAnAllowedUrl)
{
    app::QNH5UserServices::AddressChosen choose;
    app::QNH5UserCommand::setServices({ .openAddressList = [&](auto const&, std::string const&, auto chosen) { choose = chosen; } });
    auto page = open(pageUrl());
    // A text id opens the list, so choose is set even for a foreign reload_url.
    ask(page, "set_useraddress", "{\"reload_url\":\"https://evil.example/x?a=1\",\"address_id\":\"12\"}");
    ASSERT_TRUE(choose);
    choose("7");
    base::NotificationCenter::defaultCenter().post(app::QNH5UserCommand::addressTipNotification, nullptr, base::Value(2268));
    // Idling lets any queued load start before the page's URL and its web view's request are
    // checked.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(page->url()->absoluteString(), pageUrl());
    EXPECT_EQ(page->originalURL()->absoluteString(), pageUrl());
    ASSERT_TRUE(page->webView()->request());
    EXPECT_EQ(page->webView()->request()->url->absoluteString(), pageUrl());
}

// A share picker that only keeps what it was given.
class RecordingPicker : public kd::KDBaseViewCTL
    , public app::QNForwardSharePicker {
public:
    // The setters other than pre-send keep nothing, and show and dismissView do nothing, so no
    // picker view appears.
    void setFinishCallBack(FinishCallBack) override { }
    void setGoBackCallBack(std::function<void()>) override { }
    // The pre-send callback is called at once with 0 and no view, and the record it returns is
    // kept for the test.
    void setPreSendCallBack(PreSendCallBack callBack) override { record = callBack(0, nullptr); }
    void show() override { }
    void dismissView() override { }
    base::Value record;
};

TEST_F(CommandTest, ShareDialogFillsTheRecordForThePickerAndAlwaysRepliesTheFixedText)
{
    auto page = open(pageUrl());
    auto fixed = std::string("openShareDialog:") + app::QNH5ShareCommand::fixedReply;
    // The share data holds the out link, the content text, the title and the picture.
    auto data = "{\"out_url\":\"https://m.example/s\",\"content\":\"抢红包\",\"title\":\"会员中心\",\"pic_url\":\"p.png\"}";
    // The share picker comes up over the page, and the page hears the fixed text all the same.
    EXPECT_FALSE(ui::findShownViewWithText("朋友圈"));
    EXPECT_EQ(ask(page, "openShareDialog", data), fixed);
    // With the default scene the picker comes up on screen with its channel labels.
    EXPECT_TRUE(ui::findShownViewWithText("朋友圈"));

    std::shared_ptr<RecordingPicker> picker;
    // From here on the share scene builds a RecordingPicker, so the next command's record can be
    // read.
    ui::StoryboardRegistry::shared().registerScene("VelmoShare", "VelmoShareSelectVCL", [&](ui::SceneCoder const&) {
        picker = kd::KDBaseViewCTL::make<RecordingPicker>();
        return picker;
    });
    ask(page, "openShareDialog", data);
    ASSERT_TRUE(picker);
    auto share = picker->record.objectAs<app::VelmoShareVo>();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->shareUrl, "https://m.example/s");
    EXPECT_EQ(share->title, "会员中心");
    EXPECT_EQ(share->imageNormal, "p.png");
    // The suffix is the content followed by " .....", and the preview text is the content, a space
    // and the out link.
    EXPECT_EQ(share->messageSuffix, "抢红包 .....");
    EXPECT_EQ(share->previewText, "抢红包 https://m.example/s");
    // appTitle is the app's own name, not the page's title.
    EXPECT_EQ(share->appTitle, "Karvo");
    EXPECT_FALSE(share->needAppendDostraDownload);
}

TEST_F(CommandTest, TheTipsCommandAnswersToastsWithDataOnlyAndKeepsTheLastDialogsReply)
{
    auto page = open(pageUrl());
    auto tips = std::make_shared<app::QNH5TipsCommand>();
    // Every handler hears the page's own bridge; toast and loadingbar also show on the page.
    tips->initWithJavaScriptBridge(page->javascriptBridge());
    tips->registerToastHandler(page);
    tips->registerAlertHandler();
    tips->registerLoadingbarHandler(page);

    EXPECT_FALSE(kd::isTipExits(*page));
    // A toast without data gets no reply at all.
    EXPECT_EQ(ask(page, "toast"), "");
    // Data without a "text" key still gets an empty reply.
    EXPECT_EQ(ask(page, "toast", "{\"txt\":\"x\"}"), "toast:");
    EXPECT_EQ(ask(page, "toast", "{\"text\":\"签到成功\"}"), "toast:|toast:");
    // After the toast with "text" the page holds a tip.
    EXPECT_TRUE(kd::isTipExits(*page));
    ask(page, "loadingbar", "{\"cmd\":\"show\",\"text\":\"加载中\"}");
    EXPECT_TRUE(ui::findShownViewWithText("加载中"));

    // Without buttons no alert shows, but the reply is kept all the same, and replaced by the next.
    page->webView()->evaluateScript("window.replies = []");
    ask(page, "dialog", "{\"content\":\"确定吗？\"}");
    EXPECT_FALSE(ui::findShownViewWithText("确定吗？"));
    ask(page, "dialog", "{\"content\":\"删除地址？\",\"btn_txt\":[\"取消\",\"删除\"]}");
    EXPECT_TRUE(ui::findShownViewWithText("删除地址？"));
    // A bare alert is enough for the delegate calls below.
    auto alert = app::EFAlertView::create2(std::nullopt, "", {}, 0, {});
    // Only the first click answers: the kept reply gets index 1 and the click at 0 adds nothing.
    // The single entry also shows that the reply of the dialog without buttons was replaced.
    tips->EFAlertViewClickedButtonAtIndex(*alert, 1);
    tips->EFAlertViewClickedButtonAtIndex(*alert, 0);
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(page->webView()->evaluateScript("window.replies.join('|')"), "dialog:1");
}

} // namespace
