#include "platform/store/Database.h"
#include "tests/support/StoreOccupants.h"
#include "tests/tools/mirelle/ProgramTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>

// The program's runs of a person's account: the shake and its claim, sign-in, registration and
// web authorisation, the personal centre, coupons, reminders, shares, the configuration's
// switches and a crash report; favourites of two accounts and of one signed in again; and what
// is kept across a restart: the user signed in, a favourite made offline, and the kept files set
// aside when something else stands at their paths.
namespace {

namespace fs = std::filesystem;

using mirelle_testing::keptFiles;
using mirelle_testing::occurrences;
using mirelle_testing::ProgramTest;
using mirelle_testing::readFile;
using mirelle_testing::setAsideBeside;

// The shake screen's chances, the shake and its prize come from the embedded stand-in servers
// over HTTP; the seed makes the first shake a win, which is claimed after a sign-in over HTTPS.
TEST_F(ProgramTest, TheExampleScriptWinsAnEnvelopeFromTheEmbeddedServers)
{
    auto result = runExample("first-session.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 4u) << result.out;
    EXPECT_NE(screens[0].find("\"今天还有5次机会哦\"\n"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("  button \"摇红包\" [tab_shake_selected@2x.png 28x28] (selected)\n"), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("\"今天还有4次机会哦\"\n"), std::string::npos) << screens[1];
    // The prize: one yuan, with its picture.
    EXPECT_NE(screens[1].find("  picture home_coin_1@2x.png 200x180\n"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("  button \"领取红包\"\n"), std::string::npos) << screens[1];
    EXPECT_EQ(screens[2].find("领取红包"), std::string::npos) << screens[2];
    // The win was made signed out: the sign-in page, then the claim after the sign-in.
    EXPECT_NE(screens[2].find("\"用户登录\""), std::string::npos) << screens[2];
    EXPECT_NE(screens[3].find("\"领取成功\""), std::string::npos) << screens[3];
    EXPECT_NE(result.err.find("[passport] POST /m/sessions -> 200"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("[envelope] GET /api/v2/addprize?"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("[envelope] GET /api/v2/prizeconfig?"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("[envelope] GET /api/v2/shakeprizenotlogin?"), std::string::npos) << result.err;
}

// A cash win of 5 yuan made signed out asks for the SMS code after the sign-in. The code typed and
// the popup closed, the shake screen takes the next shake at once (the code's field had taken the
// shakes' first responder); under a push's alert a shake plays nothing and spends no chance, and
// once the alert is answered the screen shakes again.
TEST_F(ProgramTest, TheCashCodeScriptShakesAgainOnceThePopupAndTheAlertHaveGone)
{
    m_environment.push_back("MIRELLE_STANDIN_PRIZE=cash");
    auto result = runExample("cash-code.txt", { "--fresh", "--seed", "10" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 4u) << result.out;
    EXPECT_NE(screens[0].find("  \"短信验证\"\n"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[1].find("短信验证"), std::string::npos) << screens[1];
    EXPECT_NE(result.out.find("> shake\nshook the phone\n> sounds\nplayed shake_sound.wav\nplayed shake_get.caf\n> tap 确定\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("delivered the push to the app in front\n> shake\nshook the phone\n> sounds\nno sound since the last call\n"),
        std::string::npos)
        << result.out;
    EXPECT_NE(screens[2].find("  \"今天还有3次机会哦\"\n"), std::string::npos) << screens[2];
    EXPECT_NE(screens[2].find("alert \"\" \"今晚八点抢红包\" buttons \"确定\"\n"), std::string::npos) << screens[2];
    EXPECT_NE(screens[3].find("  \"今天还有2次机会哦\"\n"), std::string::npos) << screens[3];
    EXPECT_EQ(screens[3].find("alert "), std::string::npos) << screens[3];
}

// The personal tab against the embedded servers: a shake there draws nothing, a row that needs a
// user opens the sign-in page and then its page, feedback reaches the server, the cache is cleared
// and the user signs out.
TEST_F(ProgramTest, ThePersonalCentreScriptSignsInSendsFeedbackAndSignsOut)
{
    auto result = runExample("personal-centre.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 5u) << result.out;
    EXPECT_NE(screens[0].find("  \"个人中心\"\n"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("  \"清除缓存\"\n"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("退出登录"), std::string::npos) << screens[0];
    // A shake on this tab plays nothing and asks for no draw.
    EXPECT_NE(result.out.find("> shake\nshook the phone\n> sounds\nno sound since the last call\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.err.find("/api/v2/shakeprize"), std::string::npos) << result.err;
    // After the sign-in the chosen page opened by itself (with nothing won yet, its no-data tip).
    EXPECT_NE(screens[1].find("  \"我的红包\" #"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("  picture message_nodata@2x.png"), std::string::npos) << screens[1];
    EXPECT_NE(screens[2].find("  \"13800138000\"\n"), std::string::npos) << screens[2];
    EXPECT_NE(screens[2].find("  button \"退出登录\"\n"), std::string::npos) << screens[2];
    EXPECT_NE(screens[4].find("  \"个人中心\"\n"), std::string::npos) << screens[4];
    EXPECT_EQ(screens[4].find("退出登录"), std::string::npos) << screens[4];
    // The centre's list counts the rows of both its sections.
    EXPECT_NE(result.out.find("> scroll end\nscrolled to the end (8 rows in 2 sections)\n"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("stand-in feedback from 13800138000: 希望多些红包活动"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("[api] POST /user/feedback -> 200"), std::string::npos) << result.err;
}

// Alerts answer with the app's own texts, as a Chinese phone shows them: the sign-in's check and
// the feedback form's, each with its "确定"; nothing shows an English "OK".
TEST_F(ProgramTest, AlertsShowTheirButtonsInChinese)
{
    auto script = write("alerts.txt",
        "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap 我的\ntap 我的\ntap 我的红包\n"
        "type 100 ab\ntype 101 hongbao88\ntap 登录\nscreen\ntap 确定\n"
        "clear 100\ntype 100 13800138000\ntap 登录\nuntil 红包余额 10\nwait 3\nback\nuntil 13800138000 5\n"
        "tap 意见反馈\ntap 提交\nscreen\ntap 确定\n");
    auto result = run({ "--fresh", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 2u) << result.out;
    EXPECT_NE(screens[0].find("alert \"\" \"用户名不能少于3位!\" buttons \"确定\"\n"), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("alert \"\" \"您还未输入任何意见呢\" buttons \"确定\"\n"), std::string::npos) << screens[1];
    EXPECT_EQ(result.out.find("\"OK\""), std::string::npos) << result.out;
}

// A new user registers with the code the embedded stand-in passport prints, and is signed in; the
// code typed before it was sent to the number is refused, and the page says so.
TEST_F(ProgramTest, TheRegistrationScriptSignsUpANewUserWithTheLoggedCode)
{
    auto result = runExample("register-session.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const refused = result.err.find("[passport] POST /m/users -> 400");
    auto const sent = result.err.find("stand-in SMS to 137****5678: 【米瑞乐】您的验证码是123456");
    EXPECT_NE(sent, std::string::npos) << result.err;
    EXPECT_LT(refused, sent) << result.err;
    EXPECT_NE(result.out.find("  field #101 \"123456\" placeholder \"请输入验证码\"\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  \"验证码错误\"\n"), std::string::npos) << result.out;
    auto const form = result.out.find("field #100 \"\" placeholder \"请输入手机号\"\n");
    EXPECT_NE(form, std::string::npos) << result.out;
    // The agreement shows its title in its own bar.
    EXPECT_NE(result.out.find("  \"米瑞乐用户注册协议\" #556677889\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("alert \"\" \"恭喜您注册成功！\" buttons \"确定\" #666\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"我的红包(元)\"\n"), std::string::npos) << result.out;
    auto const signUp = result.err.find("[passport] POST /m/users -> 201");
    ASSERT_NE(signUp, std::string::npos) << result.err;
    EXPECT_NE(result.err.find("[passport] POST /m/sessions -> 200", signUp), std::string::npos) << result.err;
}

// The get-code button's two looks, read from the tree: ready (yellow, dark title), sending while
// the countdown runs (a grey of 60%, white title, untappable), and ready again once the clock has
// passed its 60 s.
TEST_F(ProgramTest, TheTreeTellsTheGetCodeButtonsLooksApart)
{
    auto result = runExample("sms-code-button.txt", { "--fresh" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::vector<std::string> looks;
    for (auto at = result.out.find("> tree\n"); at != std::string::npos; at = result.out.find("> tree\n", at + 1)) {
        auto const end = result.out.find("\n> ", at + 1);
        auto const tree = result.out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        auto const line = tree.find(" at 212,77 88x38");
        auto const start = tree.rfind("Button ", line);
        looks.push_back(line == std::string::npos || start == std::string::npos ? tree : tree.substr(start, line - start));
    }
    EXPECT_EQ(looks, (std::vector<std::string> {
                         "Button \"获取验证码\" bg #FEDA59 title #444444",
                         "Button \"60s\" (disabled) bg #444444 60% title #FFFFFF",
                         "Button \"获取验证码\" bg #FEDA59 title #444444",
                     }));
}

// The web authorisation page over the stand-in's Weibo: the page, the answer, the code
// exchange over HTTPS; the page closes once the token is kept. Last, a page left by its 返回.
TEST_F(ProgramTest, TheAuthorisationScriptKeepsAWeiboToken)
{
    auto result = runExample("web-authorisation.txt", { "--fresh", "--verbose" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("  navigation \"新浪微博-用户授权\"\n    button \"返回\"\n  web https://127.0.0.1:"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("authorised 新浪微博-用户授权: token kept\n"), std::string::npos) << result.out;
    auto last = result.out.rfind("> screen\n");
    EXPECT_EQ(result.out.find("新浪微博-用户授权", last), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("[weiboApi] POST /weibo/oauth2/access_token -> 200"), std::string::npos) << result.err;
    // RenRen's page took RenRen's own key and callback.
    EXPECT_NE(result.err.find(" GET /renren/oauth/authorize/approve?"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(" POST /renren/oauth/token -> 200"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("-> 400"), std::string::npos) << result.err;
    EXPECT_NE(readFile(m_folder / "home/Library/Preferences/defaults.json").find("\"token_sina\""), std::string::npos);
    // A script runs in QZone's page, presented over the app. QZone's approval, then Tencent's
    // refusal: each command ends with its page closed and says how it ended; neither page is left
    // behind.
    EXPECT_NE(result.out.find("> script document.title\nran document.title -> QQ空间授权\n> approve\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("> approve\nauthorised QQ空间-用户授权: token kept\n> authorize tencent\nopened 腾讯微博-用户授权\n"
                              "> refuse\nauthorisation cancelled: 腾讯微博-用户授权\n> "),
        std::string::npos)
        << result.out;
    // A tap on the page's 返回 says its own line first, then what followed from it.
    EXPECT_NE(result.out.find("> tap 返回\ntapped Button \"返回\"\nauthorisation cancelled: 新浪微博-用户授权\n> screen\n"), std::string::npos) << result.out;
    // QZone's grant ended on its success page, whose token the page took to the openid lookup.
    EXPECT_NE(result.err.find(" GET /qzoneid/moc2/me?access_token=(hidden) -> 200"), std::string::npos) << result.err;
    last = result.out.rfind("> screen\n");
    EXPECT_EQ(result.out.find("用户授权", last), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("摇红包", last), std::string::npos) << result.out;
}

// Sharing from the shake screen through the share apps' stand-ins: a failed WeChat share and a
// share cancelled in QQ earn nothing; the sent one asks for the extra chance, once. WeChat's word
// shows with the picture of how it went; QQ's return shows none. The console says what WeChat
// was given, and the phone shows WeChat until it answers.
TEST_F(ProgramTest, TheShareScriptAsksForTheExtraChanceOnlyAfterASentShare)
{
    auto result = runExample("share-envelope.txt", { "--fresh", "--verbose" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const first = result.err.find("[envelope] GET /api/v2/shareprize");
    ASSERT_NE(first, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("[envelope] GET /api/v2/shareprize", first + 1), std::string::npos) << result.err;
    // Asked for after WeChat's "sent", not after its "failed".
    EXPECT_LT(result.out.find("wechat comes back from the share (success)"), result.out.find("\"今天还有6次机会哦\"")) << result.out;
    EXPECT_NE(result.out.find("  \"您已分享成功 !\"\n"), std::string::npos) << result.out;
    // WeChat's failure shows with the failure picture; QQ's return shows no tip.
    EXPECT_NE(result.out.find("  picture tip_error.png 37x37\n  \"发送失败\"\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("\"分享成功\""), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("\"分享失败\""), std::string::npos) << result.out;
    // WeChat gets the app's title and slogan, with the download page tagged for a WeChat chat.
    std::string const page = "http://127\\.0\\.0\\.1:\\d+/static/ms/karvohd/app/mirelle/download\\.html\\?source=fendra_app&share_Type=0&mId=\\w+";
    EXPECT_TRUE(std::regex_search(result.out,
        std::regex("> tap 2238\ntapped Button #2238 home_share_weixin@2x\\.png\nthe phone opens WeChat with a link to share in a chat:\n  title \"Mirelle\"\n"
                   "  text \"你还在等什么？我在Mirelle领奖领到手软，据说好友一起来摇中奖率更高！ "
            + page + "\"\n  link " + page
            + "\n  picture 120x120\n"
              "the app waits in the background while WeChat shows \\(answer wechat success\\|cancel\\|fail brings it back\\)\n"
              "> screen\nthe phone shows WeChat, which the app handed a message to share \\(")))
        << result.out;
    EXPECT_NE(result.out.find("> tap 2239\ntapped Button #2239 home_share_pengyouquan@2x.png\nthe phone opens WeChat with a link to share in the moments:\n"),
        std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\nWeChat came back to the app at once, with the answer given before\n"), std::string::npos) << result.out;
}

// The personal centre's prompt on its own road: on the first screen of a fresh start and of a
// later one, once per return to the front and never two at a time; the "检查更新" row offers the
// same version from the last answer.
TEST_F(ProgramTest, TheCentresUpdatePromptShowsAtEachActivationOneAtATime)
{
    m_environment.push_back("MIRELLE_STANDIN_OFFER_VERSION=1.2.0");
    auto result = runExample("update-prompt.txt", { "--fresh" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 3u) << result.out;
    for (auto const& screen : screens) {
        EXPECT_EQ(occurrences(screen, "alert \"升级提醒\""), 1u) << screen;
        EXPECT_EQ(occurrences(screen, "不再提示"), 0u) << screen;
    }
    EXPECT_EQ(occurrences(screens[0], "跳过"), 0u) << screens[0];
    EXPECT_NE(screens[2].find("buttons \"立即升级\" \"取消\""), std::string::npos) << screens[2];
    EXPECT_TRUE(std::regex_search(result.out, std::regex("\nthe phone opens https://127\\.0\\.0\\.1:\\d+/download/mirelle\\.html outside the app\n")))
        << result.out;

    auto later = run({ "--script", write("later.txt", "screen\n").string() });
    ASSERT_EQ(later.status, 0) << later.out << later.err;
    auto const launched = screensOf(later.out).at(0);
    EXPECT_EQ(occurrences(launched, "alert \"升级提醒\""), 1u) << launched;
    for (char const* text : { "查看详情", "跳过", "不再提示" })
        EXPECT_EQ(occurrences(launched, text), 0u) << text << "\n"
                                                   << launched;
}

// The switch command lists the stand-in's configuration switches and sets one; the app asks for
// its configuration again and has it before the next command.
TEST_F(ProgramTest, TheSwitchScriptSetsSwitchesAndTheAppReloadsItsConfiguration)
{
    auto result = runExample("switches.txt", { "--fresh", "--verbose" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("switched velmo.deals.user.define.url = \"true\"; the app has the new configuration\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("switched velmo.shangcheng.checkconfig = \"{\"cookie_cet\": 0, \"karvo_h5_pj\": 0}\""), std::string::npos)
        << result.out;
    EXPECT_GE(occurrences(result.err, "[api] GET /api/checkconfig/v3?"), 2u) << result.err;
}

// What the console did, said as done: the switches the configuration has (none set), a day that
// exists, a reminder the phone scheduled (asked again, it says there is one), and a share app's
// answer given before anything was handed to it.
TEST_F(ProgramTest, SwitchDateRemindAndAnswerSayWhatTheyDid)
{
    auto script = write("said.txt",
        "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap home_mask@2x.png\n"
        "switch\ndate 2028-02-29 09:00:00\nremind 42 2028-02-29 10:00:00\nnotifications\ninstalled wechat yes\nanswer wechat success\n"
        "remind 42 2028-02-29 10:00:00\n");
    auto result = run({ "--fresh", "--script", script.string() });
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    for (auto const* line : {
             "> switch\nvelmo.closelogin.url = \"\"\nvelmo.out.protocol = \"taobao,tmall\"\n",
             "velmo.deals.user.define.url = \"false\"\n",
             "the phone's clock reads 2028-02-29 09:00:00 Tue",
             "the phone will remind of deal 42 at 2028-02-29 09:55:00: 您设置的1个在10点开卖的宝贝，将在5分钟后开卖！\n",
             "> notifications\n2028-02-29 09:55:00  您设置的1个在10点开卖的宝贝，将在5分钟后开卖！\n",
             "nothing is handed to wechat yet: it comes back from the next share (success)\n",
             "! remind: deal 42 has a reminder already\n! the script stops at line 12\n",
         })
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n"
                                                            << result.out;
}

// A coupon won signed out is claimed at the sign-in, once: signing out and in again sends no
// second claim, and nothing shows a network error.
TEST_F(ProgramTest, TheCouponClaimScriptClaimsTheWinOnce)
{
    m_environment = { "MIRELLE_STANDIN_PRIZE=coupon" };
    auto result = runExample("coupon-claim.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("  \"领取成功\"\n"), std::string::npos) << result.out;
    EXPECT_EQ(occurrences(result.err, "GET /api/v2/addprize?"), 1u) << result.err;
    EXPECT_EQ(result.out.find("网络连接错误"), std::string::npos) << result.out;
}

// Reminders as the phone delivers them: to the app in front at their time, as a notice of the
// home screen while the app is away (its tap brings the app back), at once for a sale that has
// started; page pushes whose alerts each ask for their own deal (a page of the sibling app: nothing
// opens), and a page push in the background as a notice, as a push is.
TEST_F(ProgramTest, TheRemindersScriptDeliversRemindersAndPushesAsThePhoneDoes)
{
    auto result = runExample("reminders.txt", { "--fresh" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::string const eight = "您设置的1个在20点开卖的宝贝，将在5分钟后开卖！";
    std::string const nine = "您设置的1个在21点开卖的宝贝，将在5分钟后开卖！";
    // The phone's clock runs on between the commands: on a loaded machine the clock moved on may
    // read a second or two past the whole minute.
    auto const out = std::regex_replace(result.out, std::regex("(the phone's clock reads 2026-03-01 [0-9]{2}:[0-9]{2}):0[0-9]"), "$1:00");
    for (auto const& line : {
             "> clock +56m\nthe phone's clock reads 2026-03-01 19:56:00 Sun\nthe phone hands the app in front its notification: " + eight
                 + "\n> notifications\nno reminders scheduled\n",
             "> clock +1h\nthe phone's clock reads 2026-03-01 20:56:00 Sun\na notice shows on the phone's home screen: " + nine + " (notice 1 taps it)\n",
             "> screen\nthe app is in the background: the phone shows its home screen (foreground brings the app back)\nnotice 1: " + nine + "\n",
             "> notice\ntapped the notice \"" + nine + "\": the app is in front\n> screen\nwindow\n",
             // A push in the background is a notice too, which reaches the app when tapped.
             std::string("> push {\"aps\":{\"alert\":\"今晚八点红包雨\"},\"i\":\"77\"}\na notice shows on the phone's home screen: 今晚八点红包雨 (notice 1 taps it)\n"
                         "> screen\nthe app is in the background: the phone shows its home screen (foreground brings the app back)\nnotice 1: 今晚八点红包雨\n"),
             std::string("> notice\ntapped the notice \"今晚八点红包雨\": the app is in front\n> log 3\n"),
             "at 2026-03-01 20:25:00: " + eight + " (a time gone by: at once)\nthe phone hands the app in front its notification: " + eight + "\n",
             std::string("> tap 取消\ntapped \"取消\" on the alert\n> tap 查看\nthe push manager asks the shared router for the banner page of type 22, "
                         "value 1001: only the sibling app has that page, so nothing opens\n"),
             std::string("> pagepush {\"p\":32,\"u\":\"a-7\"}\ndelivered the push to the page-code push manager\nthe push manager asks the shared router "
                         "for the auction a-7: only the sibling app has that page, so nothing opens\n"),
             // In the background a page push is a notice, or nothing without an alert; the tap
             // hands it over as the push that opened the app: its page is asked for at once.
             std::string("> pagepush {\"p\":22,\"u\":\"3003\"}\nthe push has no alert: with the app in the background the phone shows nothing\n"
                         "> pagepush {\"aps\":{\"alert\":\"周末秒杀开始\"},\"p\":22,\"u\":\"3003\"}\n"
                         "a notice shows on the phone's home screen: 周末秒杀开始 (notice 1 taps it)\n"
                         "> screen\nthe app is in the background: the phone shows its home screen (foreground brings the app back)\nnotice 1: 周末秒杀开始\n"),
             std::string("> notice\ntapped the notice \"周末秒杀开始\": the app is in front\nthe push manager asks the shared router for the banner page "
                         "of type 22, value 3003: only the sibling app has that page, so nothing opens\n> screen\nwindow\n"),
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n"
                                                     << result.out;
    EXPECT_EQ(result.out.find("value 2002"), std::string::npos) << result.out;
    // Nothing opened: no screen came over the shake screen, and no alert asked about the noticed push.
    auto const last = result.out.substr(result.out.rfind("> screen\n"));
    EXPECT_TRUE(last.starts_with("> screen\nwindow\n  \"摇红包\"\n  picture home_main_bg@2x.png 320x504\n")) << last;
    EXPECT_EQ(last.find("\nalert "), std::string::npos) << last;
    // The push was heard only once its notice was tapped.
    EXPECT_GT(result.out.find("Push: message \"77\" opened the app\n"), result.out.find("> notice\ntapped the notice \"今晚八点红包雨\"")) << result.out;
}

// Without the crash report's handlers a crash leaves nothing; with them (the console's
// crashhandler) the crash still ends the program by its signal, and the next start offers the
// signal it left, sends it when asked, and the start after that offers nothing.
TEST_F(ProgramTest, ACrashIsOfferedAtTheNextStartAndSentOnce)
{
    auto unhandled = run({ "--fresh", "--script", write("crash.txt", "crash\n").string() });
    EXPECT_NE(unhandled.status, 0) << unhandled.out << unhandled.err;
    EXPECT_FALSE(fs::exists(m_folder / "home/Library/crash-report.txt"));
    auto crashed = run({ "--fresh", "--script", write("handled.txt", "crashhandler\ncrash\n").string() });
    EXPECT_NE(crashed.status, 0) << crashed.out << crashed.err;
    EXPECT_EQ(readFile(m_folder / "home/Library/crash-report.txt"), "6\n");

    auto offered = run({ "--script", write("offer.txt", "screen\ntap 发送错误报告\nuntil 日志发送成功\ntap 继续\n").string() });
    ASSERT_EQ(offered.status, 0) << offered.out << offered.err;
    EXPECT_NE(offered.out.find("alert \"异常崩溃提示\""), std::string::npos) << offered.out;
    EXPECT_NE(offered.err.find("stand-in: crash report from"), std::string::npos) << offered.err;
    EXPECT_NE(offered.err.find(", 1 bytes: 6\n"), std::string::npos) << offered.err;

    auto again = run({ "--script", write("again.txt", "screen\n").string() });
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out.find("异常崩溃提示"), std::string::npos) << again.out;
}

// "退出" after a sent crash report ends the app, and with it the program: the rest of the script
// doesn't run.
TEST_F(ProgramTest, QuittingFromTheCrashReportEndsTheProgram)
{
    auto crashed = run({ "--fresh", "--script", write("crash.txt", "crashhandler\ncrash\n").string() });
    ASSERT_NE(crashed.status, 0) << crashed.out << crashed.err;
    auto quit = run({ "--script", write("quit.txt", "tap 发送错误报告\nuntil 日志发送成功\ntap 退出\nscreen\n").string() });
    EXPECT_EQ(quit.status, 0) << quit.out << quit.err;
    EXPECT_NE(quit.out.find("the app has ended: the program exits"), std::string::npos) << quit.out;
    EXPECT_EQ(quit.out.find("> screen"), std::string::npos) << quit.out;
}

// A favourite made off the network is kept: a restart and a return to the front send nothing,
// and the synchronisation before the sign-out sends it.
TEST_F(ProgramTest, AFavouriteMadeOfflineIsKeptUntilTheSignOutSendsIt)
{
    auto offline = runExample("favourite-offline.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(offline.status, 0) << offline.out << offline.err;
    EXPECT_EQ(offline.err.find("POST /cn/favorites"), std::string::npos) << offline.err;
    auto activated = run({ "--verbose", "--seed", "1", "--script", write("activate.txt", "wait 3\nbackground\nforeground\nwait 1\n").string() });
    ASSERT_EQ(activated.status, 0) << activated.out << activated.err;
    EXPECT_EQ(activated.err.find("/cn/favorites"), std::string::npos) << activated.err;
    auto signedOut = runExample("favourite-restart.txt", { "--verbose", "--seed", "1" });
    ASSERT_EQ(signedOut.status, 0) << signedOut.out << signedOut.err;
    EXPECT_EQ(occurrences(signedOut.err, "POST /cn/favorites -> 201"), 1u) << signedOut.err;
}

// Two accounts on one phone each favour a deal: each favourite goes to the server at its account's
// sign-out and is kept there under that account, not shared (the requests name no user; the
// server goes by the account signed in on the phone). The second account sees no heart of the
// first one's.
TEST_F(ProgramTest, TheFavouritesOfTwoAccountsOnOnePhoneAreKeptApart)
{
    auto result = runExample("favourites-accounts.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 2u) << result.out;
    EXPECT_EQ(occurrences(screens[0], "[favorite_grid@2x.png "), 1u) << screens[0];
    EXPECT_EQ(occurrences(screens[1], "[favorite_grid@2x.png "), 1u) << screens[1];
    EXPECT_EQ(occurrences(result.err, "[userApi] POST /cn/favorites -> 201"), 2u) << result.err;
    auto const kept = readFile(m_folder / "home/standin/favourites.json");
    EXPECT_NE(kept.find(R"("user:10001":{"deals":[880101],)"), std::string::npos) << kept;
    EXPECT_NE(kept.find(R"("user:10002":{"deals":[880104],)"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("guest"), std::string::npos) << kept;
}

// One account signed out and in again keeps its favourites: the heart made before the sign-out
// shows at once, a second joins it, and the next start of the program shows both.
TEST_F(ProgramTest, AnAccountSignedInAgainKeepsItsFavouritesAcrossARestart)
{
    auto result = runExample("favourite-sign-in-again.txt", { "--fresh", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 2u) << result.out;
    EXPECT_EQ(occurrences(screens[0], "[favorite_grid@2x.png "), 1u) << screens[0];
    EXPECT_EQ(occurrences(screens[1], "[favorite_grid@2x.png "), 2u) << screens[1];
    auto again = run({ "--seed", "1", "--script", write("hearts.txt", "wait 3\ndeals grid\nuntil 雪纺连衣裙 10\nscreen\n").string() });
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    auto const restarted = screensOf(again.out);
    ASSERT_EQ(restarted.size(), 1u) << again.out;
    EXPECT_EQ(occurrences(restarted[0], "[favorite_grid@2x.png "), 2u) << restarted[0];
}

// An account's favourite shows as soon as the account signs in again: on the own shop's deal page,
// signed in on its buy road, the heart turns red, and the 特卖 tab drawn while signed out shows
// the deal's heart red, without being opened again. The favourite stays kept.
TEST_F(ProgramTest, AFavouriteShowsOnTheScreensOpenWhenTheAccountSignsIn)
{
    auto result = runExample("favourite-signed-in-on-the-page.txt", { "--fresh", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 3u) << result.out;
    EXPECT_EQ(occurrences(screens[0], "[favorite_grid@2x.png "), 0u) << screens[0];
    EXPECT_EQ(occurrences(screens[0], "[favorite_grid_never@2x.png "), 4u) << screens[0];
    EXPECT_NE(screens[1].find("button [h5_favorite_sel@2x.png 28x28] (selected)"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("\"确认订单\""), std::string::npos) << screens[1];
    EXPECT_EQ(occurrences(screens[2], "[favorite_grid@2x.png "), 1u) << screens[2];
    EXPECT_EQ(occurrences(screens[2], "[favorite_grid_never@2x.png "), 3u) << screens[2];
    auto const kept = readFile(m_folder / "home/standin/favourites.json");
    EXPECT_NE(kept.find(R"("user:10001":{"deals":[880106],)"), std::string::npos) << kept;
}

// The stand-in keeps its sessions in the home, as a real server keeps them across its starts: the
// app still signed in after a restart opens the user's addresses without being asked to sign in
// again. The servers' file holds access tokens: it is theirs alone.
TEST_F(ProgramTest, TheUserStaysSignedInAcrossARestart)
{
    auto first = run({ "--fresh", "--script",
        write("sign-in.txt", "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap 我的\ntap 我的\ntap 我的地址\ntype 100 13800138000\n"
                             "type 101 hongbao88\ntap 登录\nuntil 王建国 10\n")
            .string() });
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    auto const kept = m_folder / "home/standin/passport-sessions.json";
    ASSERT_TRUE(fs::is_regular_file(kept));
    EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // The second start shows the personal centre of the user still signed in.
    auto again = run({ "--script", write("again.txt", "tap 我的\nuntil 13800138000 5\ntap 我的地址\nuntil 王建国 10\nscreen\n").string() });
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    auto const screens = screensOf(again.out);
    ASSERT_EQ(screens.size(), 1u) << again.out;
    EXPECT_EQ(screens[0].find("用户登录"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("\"王建国\""), std::string::npos) << screens[0];
}

TEST_F(ProgramTest, AFolderAtEachKeptPathIsSetAsideAndTheRoadKeepsItsData)
{
    walkTheRoadOver(testing_support::Occupant::Folder);
}

TEST_F(ProgramTest, ANamedPipeAtEachKeptPathIsSetAsideUnreadAndTheRoadKeepsItsData)
{
    walkTheRoadOver(testing_support::Occupant::NamedPipe);
}

TEST_F(ProgramTest, ALinkToDevZeroAtEachKeptPathIsSetAsideUnfollowedAndTheRoadKeepsItsData)
{
    walkTheRoadOver(testing_support::Occupant::LinkToZeros);
}

TEST_F(ProgramTest, A3GBSparseFileAtEachKeptPathIsSetAsideUnreadAndTheRoadKeepsItsData)
{
    walkTheRoadOver(testing_support::Occupant::SparseFile);
}

// The records' database cut short with a non-empty log beside it: the first start sets both aside
// with the shared index, as they were, and the records are kept again in a file that checks whole.
TEST_F(ProgramTest, ARecordsFileCutShortBesideALogIsSetAsideWithItAndTheRoadKeepsItsData)
{
    auto const path = m_folder / "home" / keptFiles[4];
    fs::create_directories(path.parent_path());
    auto const shipped = readFile(fs::path(MIRELLE_SOURCE_DIR) / "resources/kd.sqlite");
    ASSERT_GT(shipped.size(), 2 * 4096u);
    std::ofstream(path, std::ios::binary) << shipped.substr(0, 2 * 4096);
    std::ofstream(path.string() + "-wal", std::ios::binary) << std::string(3 * 4096, 'x');
    std::ofstream(path.string() + "-shm", std::ios::binary) << std::string(32768, '\0');

    auto const said = walkTheRoad();
    EXPECT_NE(said.find(path.string() + " is not a usable database"), std::string::npos) << said;
    for (char const* suffix : { "", "-wal", "-shm" })
        EXPECT_EQ(setAsideBeside(path.string() + suffix).size(), 1u) << suffix;
    EXPECT_EQ(readFile(setAsideBeside(path.string() + "-wal").at(0)), std::string(3 * 4096, 'x'));
    auto rows = store::Database::open(path.string())->query("PRAGMA integrity_check");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.columnText("integrity_check"), "ok");
}

} // namespace
