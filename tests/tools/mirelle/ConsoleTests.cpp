#include "app/views/alerts/EFAlertView.h"
#include "app/views/pages/VelmoHorizontalScrollBar.h"
#include "platform/base/Value.h"
#include "tools/mirelle/AppLog.h"
#include "tools/mirelle/Boot.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"
#include "tools/mirelle/LineEditor.h"

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/Wechat.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/CopyableLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Picker.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/SwipeGesture.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"
#include "tests/tools/mirelle/HelpLines.h"

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>

namespace {

using namespace ui;
using mirelle::Console;

class Recorder : public ApplicationDelegate
    , public ApplicationOpenUrlDelegate {
public:
    std::vector<std::string> heard;
    // The app's main window, for start-up code (none unless a test sets it).
    std::shared_ptr<Window> mainWindow;
    std::shared_ptr<Window> window() const override { return mainWindow; }
    bool applicationOpenURLSourceApplicationAnnotation(Application&, std::string const& url, std::string const& source, base::Value const&) override
    {
        heard.push_back("open " + url + " from " + source);
        return true;
    }
    void applicationDidReceiveRemoteNotification(Application&, base::Dictionary const& payload) override
    {
        bool const inFront = Application::shared().applicationState() == ApplicationState::Active;
        heard.push_back("push " + payload["aps"]["alert"].toText() + (inFront ? "" : " (opened the app)"));
    }
};

// A navigation screen with a pushed page holding a field and a button.
class ConsoleTest : public testing_support::MirelleTest {
protected:
    void SetUp() override
    {
        MirelleTest::SetUp();
        log.install(false);
        mirelle::addBasicCommands(console, log);
        mirelle::addInputCommands(console);
        mirelle::addOutsideCommands(console);
        recorder = std::make_shared<Recorder>();
        Application::shared().setDelegate(recorder);
        Application::shared().becomeActive();

        window = Window::create({ 0, 0, 320, 568 });
        auto home = ViewController::create();
        home->setTitle("首页");
        navigation = NavigationController::create(home);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        page = ViewController::create();
        page->setTitle("登录");
        field = TextField::create({ 10, 80, 200, 30 });
        field->setPlaceholder("请输入手机号");
        field->setTag(3);
        page->view()->addSubview(field);
        auto button = Button::create(ButtonType::Custom, { 10, 120, 100, 40 });
        button->setTitle("登录", ControlState::Normal);
        button->setTag(12);
        button->addTarget(
            nullptr, [this](Control&) { ++taps; }, ControlEvent::TouchUpInside);
        page->view()->addSubview(button);
        navigation->pushViewController(page, false);
        clock().advance(1);
    }

    std::string run(std::string const& line)
    {
        out.str("");
        last = console.execute(line);
        return out.str();
    }

    std::ostringstream out;
    Console console { out };
    mirelle::AppLog log;
    Console::Result last = Console::Result::Done;
    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<Window> window;
    std::shared_ptr<NavigationController> navigation;
    std::shared_ptr<ViewController> page;
    std::shared_ptr<TextField> field;
    int taps = 0;
};

TEST_F(ConsoleTest, WordsSplitOnSpacesAndQuotesKeepThem)
{
    EXPECT_EQ(Console::splitWords(R"(tap "立即 领取"  12 "")"), (std::vector<std::string> { "tap", "立即 领取", "12", "" }));
    // \" is a quote and \\ a backslash, in quotes or out; a backslash before anything else is
    // itself. The quote left open is found where it stands.
    auto const none = std::string::npos;
    struct Case {
        char const* text;
        std::vector<std::string> words;
        std::size_t open;
    };
    for (auto const& c : std::initializer_list<Case> {
             { R"("a\"b" say\"hi\")", { "a\"b", "say\"hi\"" }, none },
             { R"("ends in \\" C:\temp "a\d")", { "ends in \\", "C:\\temp", "a\\d" }, none },
             { R"("a b 1)", { "a b 1" }, 0 },
             { R"(x "a\" b)", { "x", "a\" b" }, 2 },
             { R"(x "a\\" b")", { "x", "a\\", "b" }, 9 },
             { R"(\)", { "\\" }, none },
         }) {
        EXPECT_EQ(Console::splitWords(c.text), c.words) << c.text;
        EXPECT_EQ(Console::unclosedQuote(c.text), c.open) << c.text;
    }
}

// A line that leaves a double quote open is refused before its command runs (until would
// otherwise wait for "a b 1"); \" types a quote into a field. A command that takes its text as
// typed (push's JSON) gets the line, open quote and all.
TEST_F(ConsoleTest, AQuoteLeftOpenIsRefusedAndABackslashTypesOne)
{
    std::string const refused = "! the line leaves a double quote open (\"a b 1): it was not run (\\\" types a quote, \\\\ a backslash)\n";
    EXPECT_EQ(run(R"(until "a b 1)"), refused);
    EXPECT_EQ(last, Console::Result::Failed);
    EXPECT_EQ(run(R"(type 3 "a b 1)"), refused);
    EXPECT_EQ(field->text(), "");

    run(R"(type 3 "他说\"好\"")");
    EXPECT_EQ(last, Console::Result::Done);
    EXPECT_EQ(field->text(), "他说\"好\"");

    EXPECT_EQ(run(R"(push {"aps":{"alert":"x}})").rfind("! usage: push {JSON payload}", 0), 0u);
    EXPECT_EQ(run(R"(push {"aps":{"alert":"5\" 屏"}})"), "delivered the push to the app in front\n");
    EXPECT_EQ(recorder->heard, std::vector<std::string> { "push 5\" 屏" });
}

// The editor at the terminal is handed whole keys only, so it never waits for one inside the
// run loop: an Esc, a sequence a key sends, a Ctrl-V or a character not yet whole waits for the
// rest; a byte that is no UTF-8 goes alone.
TEST(LineEditorKeys, OnlyWholeKeysGoToTheEditor)
{
    struct Case {
        std::string typed;
        std::size_t whole;
    };
    for (auto const& c : std::initializer_list<Case> {
             { "dev", 3 },
             { "dev\x1b", 3 },
             { "dev\x1b"
               "b",
                 5 },
             { "\x1b[1;5", 0 },
             { "\x1b[1;5Dx", 7 },
             { "\x1bOA", 3 },
             { "\x1b\x1b", 0 },
             { "a\x16", 1 },
             { "a\x16\t", 3 },
             { "\x16\xe5\xa5", 0 },
             { "好\xe5\xa5", 3 },
             { "\x1b好", 4 },
             { "\x80x", 2 },
             { "\xe5x", 2 },
         })
        EXPECT_EQ(mirelle::LineEditor::wholeKeys(c.typed), c.whole) << testing::PrintToString(c.typed);
}

TEST_F(ConsoleTest, TapTypeAndBackDriveTheScreen)
{
    EXPECT_EQ(run("tap 12"), "tapped Button #12 \"登录\"\n");
    EXPECT_EQ(taps, 1);
    // By title, the button wins over the navigation bar showing the same text.
    run("tap 登录");
    EXPECT_EQ(taps, 2);

    EXPECT_EQ(run("type 请输入手机号 138 0000"), "typed into TextField #3 \"138 0000\"\n");
    EXPECT_EQ(field->text(), "138 0000");
    EXPECT_NE(run("screen").find("field #3 \"138 0000\" placeholder \"请输入手机号\" (editing)"), std::string::npos);

    EXPECT_NE(run("screen").find("navigation \"登录\" back \"首页\""), std::string::npos);
    EXPECT_EQ(run("back"), "went back\n");
    clock().advance(1);
    EXPECT_EQ(navigation->topViewController(), navigation->viewControllers().front());
    EXPECT_EQ(run("back"), "! there is no back button on the screen\n");
    EXPECT_EQ(last, Console::Result::Failed);
}

// The tree says why a view can't be seen, and of one partly seen how much shows in all and the
// largest piece of it left uncovered.
TEST_F(ConsoleTest, APasswordShowsAsDotsAndTheTreeSaysWhatCantBeSeen)
{
    auto password = TextField::create({ 10, 170, 200, 30 });
    password->setSecureTextEntry(true);
    password->setTag(101);
    page->view()->addSubview(password);
    auto underBar = Label::create({ 10, 30, 100, 20 });
    underBar->setText("藏在栏下");
    page->view()->addSubview(underBar);
    // A tab with a red dot over a corner: most of it shows, but in no one piece of its size.
    auto tab = Button::create(ButtonType::Custom, { 0, 260, 106.7, 65 });
    tab->setTitle("特卖", ControlState::Normal);
    page->view()->addSubview(tab);
    auto dot = ImageView::create(Image::withColor(Color::redColor(), { 8, 8 })->withResourceName("tab_red_point@2x.png"));
    dot->setFrame({ 76.7, 268, 8, 8 });
    page->view()->addSubview(dot);

    std::istringstream script("type 101 PASSWORD\nscreen\ntree\n");
    out.str("");
    EXPECT_EQ(console.runScript(script), 0);
    auto const said = out.str();
    EXPECT_EQ(said.find("PASSWORD"), std::string::npos) << said;
    EXPECT_NE(said.find("> type 101 ••••••••\ntyped into TextField #101 \"••••••••\"\n"), std::string::npos) << said;
    EXPECT_EQ(password->text(), "PASSWORD");
    // The screen leaves out the label under the bar; the tree shows it and says why.
    EXPECT_EQ(run("screen").find("藏在栏下"), std::string::npos);
    EXPECT_NE(run("tree").find("\"藏在栏下\" at 10,30 100x20 (unseen: covered by NavigationBar)\n"), std::string::npos) << run("tree");
    EXPECT_NE(run("tree").find("Button \"特卖\" at 0,260 106.7x65 (partly seen: 99% of it shows, the largest part left uncovered 106.7x49; covered by "
                               "ImageView tab_red_point@2x.png)\n"),
        std::string::npos)
        << run("tree");
}

TEST_F(ConsoleTest, PressBringsUpACopyableTextsMenuAndTheCopyReachesThePasteboard)
{
    auto code = CopyableLabel::create({ 10, 200, 120, 18 });
    code->setText("YP2015-0001");
    page->view()->addSubview(code);
    EXPECT_EQ(run("pasteboard"), "(empty)\n");
    EXPECT_EQ(run("press YP2015-0001"), "long-pressed CopyableLabel \"YP2015-0001\"\n");
    EXPECT_NE(run("screen").find("menu \"拷贝\"\n"), std::string::npos) << run("screen");
    EXPECT_EQ(run("tap 拷贝"), "tapped \"拷贝\" on the menu\n");
    EXPECT_EQ(run("pasteboard"), "\"YP2015-0001\"\n");
    EXPECT_EQ(run("screen").find("menu"), std::string::npos);
}

TEST_F(ConsoleTest, AnAlertTakesTheTapsWhileItIsUp)
{
    auto alert = AlertView::create("提示", "确定要退出吗？", {}, "取消", { "确定" });
    alert->show();
    EXPECT_EQ(run("tap 12"), "! an alert is up (alert \"提示\" \"确定要退出吗？\" buttons \"取消\" \"确定\") and has no button \"12\": a finger can't reach the app behind it\n");
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(run("back"), "! an alert is up (alert \"提示\" \"确定要退出吗？\" buttons \"取消\" \"确定\"): a finger can't reach the back button behind it\n");
    clock().advance(1);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(run("tap 确定"), "tapped \"确定\" on the alert\n");
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(run("tap 12"), "tapped Button #12 \"登录\"\n");
}

// An alert shown over another hides that one's buttons: a finger reaches only the front alert's,
// and a button of the one behind is refused, naming both. Once the front one is answered, the one
// behind is in front.
TEST_F(ConsoleTest, OnlyTheFrontAlertsButtonsTakeATap)
{
    auto behind = AlertView::create("发现新版本", "", {}, "取消", { "不再提示" });
    behind->show();
    auto front = AlertView::create("提示", "网络不可用", {}, "确定", {});
    front->show();
    EXPECT_EQ(run("tap 不再提示"), "! \"不再提示\" is a button of an alert behind the front one (alert \"发现新版本\" buttons \"取消\" \"不再提示\"): a finger "
                                   "reaches only the front alert (alert \"提示\" \"网络不可用\" buttons \"确定\")\n");
    EXPECT_EQ(last, Console::Result::Failed);
    EXPECT_EQ(run("tap 登录"), "! an alert is up (alert \"提示\" \"网络不可用\" buttons \"确定\") and has no button \"登录\": a finger can't reach the app behind it\n");
    EXPECT_TRUE(behind->isVisible());
    EXPECT_TRUE(front->isVisible());
    EXPECT_EQ(taps, 0);

    EXPECT_EQ(run("tap 确定"), "tapped \"确定\" on the alert\n");
    EXPECT_FALSE(front->isVisible());
    EXPECT_TRUE(behind->isVisible());
    EXPECT_EQ(run("tap 不再提示"), "tapped \"不再提示\" on the alert\n");
    EXPECT_FALSE(behind->isVisible());

    // Two alerts with a button of one title: the front one's is answered, not the older one's.
    auto older = AlertView::create("", "推送一", {}, "确定", {});
    older->show();
    auto newer = AlertView::create("", "推送二", {}, "确定", {});
    newer->show();
    EXPECT_EQ(run("tap 确定"), "tapped \"确定\" on the alert\n");
    EXPECT_FALSE(newer->isVisible());
    EXPECT_TRUE(older->isVisible());
}

// An alert up keeps the finger from what is behind it: type and web are refused and name it.
// Typing key by key stops where the field brings an alert up (a text past its limit), so a long
// text raises one alert, as a paste would, not one per key.
TEST_F(ConsoleTest, AnAlertUpKeepsTypeAndWebFromWhatIsBehindIt)
{
    struct Limit : TextFieldDelegate {
        bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& edited, base::Range range, std::string const& text) override
        {
            if (base::utf16Length(edited.text()) - range.length + base::utf16Length(text) <= 3)
                return true;
            AlertView::create("", "总字数不能超过3字", {}, "确定", {})->show();
            return false;
        }
    };
    auto limit = std::make_shared<Limit>();
    field->setDelegate(limit);
    EXPECT_EQ(run("type 3 一二三四五六"),
        "typed into TextField #3 \"一二三\", but an alert came up at character 4 of 6 (alert \"\" \"总字数不能超过3字\" buttons \"确定\"); the rest wasn't typed\n");
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1u);

    mirelle::addWebCommands(console);
    std::string const up = "! an alert is up (alert \"\" \"总字数不能超过3字\" buttons \"确定\"): a finger can't reach ";
    EXPECT_EQ(run("type 3 x"), up + "the field behind it\n");
    EXPECT_EQ(last, Console::Result::Failed);
    EXPECT_EQ(run("web /m/h5/toast.html"), up + "the app behind it\n");
    EXPECT_EQ(last, Console::Result::Failed);
    EXPECT_EQ(field->text(), "一二三");
    EXPECT_EQ(navigation->topViewController(), page);

    run("tap 确定");
    field->setDelegate({});
    EXPECT_EQ(run("type 3 x"), "typed into TextField #3 \"一二三x\"\n");
}

// Ctrl-C ends the command running (a long wait, or a wait for a text) and the console goes on:
// it says only that it was interrupted, not that the wait ran out.
TEST_F(ConsoleTest, AnInterruptEndsTheCommandNotTheConsole)
{
    for (auto const* line : { "wait 3600", "until 没有这种字 3600", "gone 登录 3600" }) {
        base::RunLoop::main().post([] { Console::interrupt(); });
        EXPECT_EQ(run(line), "! interrupted\n") << line;
        EXPECT_FALSE(Console::interrupted());
    }
    EXPECT_EQ(run("tap 12"), "tapped Button #12 \"登录\"\n");
}

TEST_F(ConsoleTest, ClearTapAtAndDrag)
{
    run("type 3 13800138000");
    EXPECT_EQ(run("clear 请输入手机号"), "emptied TextField #3\n");
    EXPECT_EQ(field->text(), "");

    auto button = findShownViewWithTag(12);
    auto centre = button->convertPointToView({ 50, 20 }, window.get());
    EXPECT_EQ(run("tapat " + base::formatDouble(centre.x) + " " + base::formatDouble(centre.y)),
        "tapped at " + pointText(centre) + ": Button #12 \"登录\" at " + rectText(button->convertRectToView(button->bounds(), window.get())) + "\n");
    EXPECT_EQ(taps, 1);

    auto scroller = ScrollView::create({ 0, 200, 320, 200 });
    scroller->setContentSize({ 320, 1000 });
    scroller->setTag(40);
    page->view()->addSubview(scroller);
    EXPECT_EQ(run("drag 40 0 -120"), "dragged ScrollView #40 by 0,-120\n");
    EXPECT_GT(scroller->contentOffset().y, 0);

    for (auto const& [line, says] : std::initializer_list<std::pair<char const*, char const*>> {
             { "clear", "! usage: clear FIELD (a tag, the placeholder or the text)\n" },
             { "tapat 1", "! usage: tapat X Y (points on the screen)\n" },
             { "drag 40 x 1", "! drag: say the distance as DX DY in points\n" },
             { "drag 40 1e308 0", "! drag: a finger drags at most 2000 points each way\n" },
             { "drag 40 0 nan", "! drag: a finger drags at most 2000 points each way\n" },
             { "drag 没有 1 1", "! nothing on the screen is tagged, titled or pictured \"没有\"\n" },
         })
        EXPECT_EQ(run(line), says) << line;
}

TEST_F(ConsoleTest, TimestampsStartEachLine)
{
    std::ostringstream stamped;
    {
        mirelle::TimestampedOutput timestamps(stamped);
        stamped << "one\ntwo";
        stamped << " more\n";
    }
    stamped << "after\n";
    EXPECT_TRUE(std::regex_match(stamped.str(), std::regex(R"(\[ *\d+\.\d{3}\] one\n\[ *\d+\.\d{3}\] two more\nafter\n)"))) << stamped.str();
}

TEST_F(ConsoleTest, OpenPushLogAndBadInput)
{
    run("open \"FendraTest://deal?id=1\" com.example.browser");
    run(R"(push {"aps":{"alert":"新红包到账"}})");
    EXPECT_EQ(recorder->heard, (std::vector<std::string> { "open FendraTest://deal?id=1 from com.example.browser", "push 新红包到账" }));

    base::logLine("first");
    base::logLine("second");
    EXPECT_EQ(run("log 1"), "second\n");

    struct Case {
        char const* line;
        char const* says;
    };
    for (auto const& c : std::initializer_list<Case> {
             { "fly", "! unknown command \"fly\" (help lists them)\n" },
             { "tap", "! tap what? (a tag or a text)\n" },
             { "tap 没有", "! nothing on the screen is tagged, titled or pictured \"没有\"\n" },
             { "type 99 x", "! no field is tagged or named \"99\"\n" },
             // The phone hands the app only the URLs of the schemes it registers.
             { "open http://example.com/x",
                 "! open: the phone opens http://example.com/x in its browser, not in the app: the app registers no \"http:\" URLs (its schemes: "
                 "WXTEST0001, tenpaytest, tencent100000001, wb100000001, testalipay, testkarvo, fendratest)\n" },
             { "open mirelle://x", "! open: the phone doesn't hand mirelle://x to the app: the app registers no \"mirelle:\" URLs (its schemes: " },
             // What a URL can't hold as it stands, and a web address without its host.
             { "open https://example.com/中文?q=红包",
                 "! open: \"https://example.com/中文?q=红包\" is not a URL as it stands: a URL writes \"中\", \"文\", \"红\", \"包\" escaped "
                 "(https://example.com/%E4%B8%AD%E6%96%87?q=%E7%BA%A2%E5%8C%85)\n" },
             { "open \"fendratest://a b\"", "! open: \"fendratest://a b\" is not a URL as it stands: a URL writes \" \" escaped (fendratest://a%20b)\n" },
             { "open https://example.com/%zz", "! open: \"https://example.com/%zz\" is not a URL: a \"%\" there starts no escape (%XX, two hex digits)\n" },
             { "open http://", "! open: \"http://\" names no host: it is no web address the phone could open\n" },
             { "open http:x", "! open: \"http:x\" names no host: it is no web address the phone could open\n" },
             { "push [1]", "! usage: push {JSON payload}, e.g. push {\"aps\":{\"alert\":\"...\"}}\n" },
             { "wait -1", "! wait how long? (seconds, up to 3600)\n" },
             // Words a command doesn't take are refused, whether it takes some or none.
             { "screen now", "! usage: screen [--markup]\n" },
             { "back now", "! back takes no words (the line gave it \"now\")\n" },
             { "shake hard", "! shake takes no words (the line gave it \"hard\")\n" },
             { "tree x", "! tree takes no words (the line gave it \"x\")\n" },
         }) {
        EXPECT_EQ(run(c.line).rfind(c.says, 0), 0u) << c.line << "\n"
                                                    << run(c.line);
        EXPECT_EQ(last, Console::Result::Failed) << c.line;
    }
    EXPECT_EQ(recorder->heard.size(), 2u);
    EXPECT_EQ(console.execute("# a comment"), Console::Result::Done);
    EXPECT_EQ(console.execute("quit"), Console::Result::Quit);
}

// In the background the phone shows its home screen: `screen` and `tree` say so, each command
// that touches the app's screen is refused with that line, and waits don't see the app's texts,
// until the app is back.
TEST_F(ConsoleTest, InTheBackgroundTheHomeScreenShowsAndTouchesAreRefused)
{
    Application::shared().enterBackground();
    std::string const away = "the app is in the background: the phone shows its home screen (foreground brings the app back)";
    EXPECT_EQ(run("screen").rfind(away + "\n", 0), 0u) << run("screen");
    EXPECT_EQ(run("tree"), away + "\n");
    for (auto const* line : { "tap 12", "tapat 60 140", "hit 60 140", "drag 12 0 30", "type 3 138", "clear 3", "press 12", "swipe left", "shake", "back" }) {
        EXPECT_EQ(run(line), "! " + away + "\n") << line;
        EXPECT_EQ(last, Console::Result::Failed) << line;
    }
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(navigation->topViewController(), page);
    // Nor do the commands that open a screen as the app would (route alone only lists the routes),
    // nor start-up code: the app starts in front.
    mirelle::Boot boot({});
    mirelle::addProgramCommands(console, boot);
    // The boot made no transport to count requests on: the settle step runs what is due.
    console.setActivity({});
    for (auto add : { mirelle::addDealListCommands, mirelle::addWebCommands, mirelle::addOrderCommands, mirelle::addPayCommands, mirelle::addShareCommands,
             mirelle::addDeviceCommands, mirelle::addStartupCommands })
        add(console);
    // Nor do those a page's button does: a script, an answer on the authorisation page, a reminder.
    for (auto const* line : { "deals", "web /m/h5/toast.html", "buy", "order P77012 alipay", "authorize sina", "route VelmoDealDetail@VelmoDealDetailVCL dealId=42",
             "script document.title", "approve", "refuse", "remind 42 2030-01-01 10:00:00", "startup" }) {
        EXPECT_EQ(run(line), "! " + away + "\n") << line;
        EXPECT_EQ(last, Console::Result::Failed) << line;
    }
    EXPECT_EQ(sdk::LocalNotifications::shared().scheduled().size(), 0u);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    run("route");
    EXPECT_EQ(last, Console::Result::Done);
    // Nor does a wait see the app's texts.
    run("until 登录 0.1");
    EXPECT_EQ(last, Console::Result::Failed);
    run("gone 登录 0.1");
    EXPECT_EQ(last, Console::Result::Done);
    Application::shared().enterForeground();
    EXPECT_EQ(run("tap 12"), "tapped Button #12 \"登录\"\n");
    EXPECT_NE(run("screen").find("button \"登录\" #12"), std::string::npos);
}

// A new install's first screen (its intro, presented over the app's navigation, in none of its own)
// has no page a command could open another from where it would show: deals, route, web, buy,
// order and authorize are refused alike, and so is remind, which a person asks for on a deal's
// page; nothing opens over the intro with no way back, and no page is made to check a route's
// name. Once the intro has gone, each opens in front, pushed on the navigation, its page made once.
TEST_F(ConsoleTest, NothingOpensWhereThereIsNoPageToOpenItFrom)
{
    mirelle::Boot boot({});
    mirelle::addProgramCommands(console, boot);
    // The boot made no transport to count requests on: the settle step runs what is due.
    console.setActivity({});
    for (auto add : { mirelle::addDealListCommands, mirelle::addWebCommands, mirelle::addOrderCommands, mirelle::addPayCommands, mirelle::addShareCommands,
             mirelle::addDeviceCommands })
        add(console);
    auto& storyboards = StoryboardRegistry::shared();
    storyboards.registerStoryboard("Rules", "RulesVCL");
    storyboards.registerScene("Rules", "RulesVCL", StoryboardRegistry::stubScene());
    auto const made = [&] {
        auto const& all = storyboards.instantiations();
        return std::count_if(all.begin(), all.end(), [](auto const& one) { return one.storyboard == "Rules"; });
    };
    auto intro = ViewController::create();
    navigation->presentViewController(intro, false);
    for (auto const* line : { "deals", "route Rules@RulesVCL", "web http://127.0.0.1:1/m/h5/toast.html", "buy", "order P77012 alipay", "authorize sina",
             "remind 42 2030-01-01 10:00:00" }) {
        auto const name = std::string(line).substr(0, std::string(line).find(' '));
        EXPECT_EQ(run(line), "! " + name + ": no page to open it from\n") << line;
        EXPECT_EQ(last, Console::Result::Failed) << line;
        clock().advance(1);
        EXPECT_EQ(intro->presentedViewController(), nullptr) << line;
        EXPECT_EQ(navigation->topViewController(), page) << line;
    }
    EXPECT_EQ(made(), 0);
    EXPECT_EQ(sdk::LocalNotifications::shared().scheduled().size(), 0u);

    intro->dismissViewController(false);
    EXPECT_EQ(run("route Rules@NoSuchVCL"), "! route: \"Rules@NoSuchVCL\" names no screen\n");
    EXPECT_EQ(run("route Rules@RulesVCL"), "opened Rules@RulesVCL\n");
    clock().advance(1);
    auto const rules = navigation->topViewController();
    EXPECT_EQ(rules->className(), "RulesVCL");
    EXPECT_EQ(made(), 1);
    EXPECT_EQ(run("deals"), "opened the envelope deals as a list\n");
    clock().advance(1);
    auto const list = navigation->topViewController();
    ASSERT_NE(list, rules);
    EXPECT_TRUE(list->isViewLoaded() && list->view()->window());
}

// A tap says where the touch went, and whether anything took it: "but" only when it went to a
// view that did nothing with it; a view that took it instead (a row's button under its label) is
// named plainly. A disabled button does nothing, and the tap fails. An exact name wins over a
// text that holds it, and a tap found by a part of a text says so.
TEST_F(ConsoleTest, ATapSaysWhereTheTouchWentAndWhetherAnythingTookIt)
{
    auto const add = [&](std::shared_ptr<View> const& view) { page->view()->addSubview(view); };
    auto button = [&](Rect frame, char const* title, int tag) {
        auto made = Button::create(ButtonType::Custom, frame);
        if (*title)
            made->setTitle(title, ControlState::Normal);
        made->setTag(tag);
        made->addTarget(
            nullptr, [this](Control&) { ++taps; }, ControlEvent::TouchUpInside);
        add(made);
        return made;
    };
    auto label = [&](Rect frame, char const* text) {
        auto made = Label::create(frame);
        made->setText(text);
        add(made);
        return made;
    };
    button({ 10, 200, 100, 40 }, "提交", 20)->setEnabled(false);
    // A row: its button fills it; the label on it takes no touches.
    button({ 0, 250, 320, 44 }, "", 21);
    label({ 10, 260, 200, 20 }, "去看看");
    // A plain view in front of a button takes its touches and does nothing with them.
    button({ 10, 320, 100, 40 }, "领取", 0);
    add(View::create({ 0, 310, 320, 60 }));
    label({ 10, 380, 100, 20 }, "说明");
    button({ 10, 420, 120, 40 }, "退出登录", 0);

    struct Case {
        char const* line;
        std::string says;
        int taps;
    };
    for (auto const& c : std::initializer_list<Case> {
             { "tap 提交", "! Button #20 \"提交\" is disabled: the tap did nothing\n", 0 },
             { "tap 去看看", "tapped Label \"去看看\": the touch went to Button #21, which took it\n", 1 },
             { "tap 领取", "tapped Button \"领取\", but the touch went to View at 0,310 320x60, which does nothing with it\n", 0 },
             // A label takes no touch: the page's view around it gets it.
             { "tap 说明", "tapped Label \"说明\", but the touch went to View at 0,0 320x568, which does nothing with it\n", 0 },
             { "tap 退出", "tapped Button \"退出登录\" (nothing is named \"退出\" exactly; its text holds it)\n", 1 },
         }) {
        taps = 0;
        EXPECT_EQ(run(c.line), c.says) << c.line;
        EXPECT_EQ(last, c.says.starts_with("!") ? Console::Result::Failed : Console::Result::Done) << c.line;
        EXPECT_EQ(taps, c.taps) << c.line;
    }
    // A view named exactly so wins over a button whose title holds the name.
    label({ 200, 500, 60, 20 }, "退出");
    taps = 0;
    EXPECT_EQ(run("tap 退出"), "tapped Label \"退出\", but the touch went to View at 0,0 320x568, which does nothing with it\n");
    EXPECT_EQ(taps, 0);
}

// A picture goes by its whole file name: a part of one ("2", "png", "@", the name without its
// scale and extension) names nothing, and the agreement's tick stays as it was. Where several
// views carry a name, the one a finger reaches wins: the app's own alert's 确定, not the one of
// the popup behind its dimmed backdrop.
TEST_F(ConsoleTest, TapNamesAPictureWholeAndTakesTheViewAFingerReaches)
{
    auto const button = [&](Rect frame, int* count) {
        auto made = Button::create(ButtonType::Custom, frame);
        made->addTarget(
            nullptr, [count](Control&) { ++*count; }, ControlEvent::TouchUpInside);
        page->view()->addSubview(made);
        return made;
    };
    button({ 10, 200, 20, 20 }, &taps)->setImage(Image::withColor(Color::redColor(), { 20, 20 })->withResourceName("common_agree@2x.png"), ControlState::Normal);
    for (std::string const name : { "2", "png", "@", "x", "common_agree" }) {
        EXPECT_EQ(run("tap " + name), "! nothing on the screen is tagged, titled or pictured \"" + name + "\"\n") << name;
        EXPECT_EQ(last, Console::Result::Failed) << name;
    }
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(run("tap common_agree@2x.png"), "tapped Button common_agree@2x.png\n");
    EXPECT_EQ(taps, 1);

    int popupTaps = 0;
    button({ 60, 480, 200, 40 }, &popupTaps)->setTitle("确定", ControlState::Normal);
    auto alert = app::EFAlertView::create(std::string("提示"), std::string("网络不稳定，请检查网络配置"), {}, 0, { "确定" });
    alert->show();
    clock().advance(1);
    EXPECT_EQ(run("tap 确定"), "tapped Button \"确定\"\n");
    clock().advance(1);
    EXPECT_EQ(popupTaps, 0);
    EXPECT_EQ(mirelle::alertOverTheApp(), "");
    EXPECT_EQ(run("tap 确定"), "tapped Button \"确定\"\n");
    EXPECT_EQ(popupTaps, 1);
}

// A touch that lands on the view around another is no touch on it: a quantity field that takes
// no touch says, tapped, that its row got the touch, and type and clear are refused there.
TEST_F(ConsoleTest, AFieldThatTakesNoTouchIsNotTypedInto)
{
    auto row = View::create({ 0, 300, 320, 54 });
    auto count = TextField::create({ 130, 10, 60, 34 });
    count->setText("1");
    count->setUserInteractionEnabled(false);
    row->addSubview(count);
    page->view()->addSubview(row);
    EXPECT_EQ(run("tap 1"), "tapped TextField \"1\", but the touch went to View at 0,300 320x54, which does nothing with it\n");
    for (auto const* line : { "type 1 3", "clear 1" }) {
        EXPECT_EQ(run(line), "! TextField \"1\" takes no touch: a finger there touches View at 0,300 320x54 around it: a finger can't reach it\n") << line;
        EXPECT_EQ(last, Console::Result::Failed) << line;
    }
    EXPECT_EQ(count->text(), "1");
    EXPECT_FALSE(count->isEditing());
}

// Under a system alert a finger aims at the alert: tree gives its frame and its buttons', hit says
// where a touch goes (a button, or the alert, which takes every touch) and fails nothing, tapat
// on a button and press on the front alert's button answer it. What lies behind is refused,
// naming the alert.
TEST_F(ConsoleTest, AFingerAimsAtASystemAlertsButtons)
{
    struct Answers : AlertViewDelegate {
        std::vector<int> clicked;
        void alertViewClickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
    };
    auto const answers = std::make_shared<Answers>();
    auto alert = AlertView::create("提示", "确定要退出吗？", answers, "取消", { "确定" });
    alert->show();
    auto const frame = alert->frameOnScreen();
    auto const cancel = alert->buttonFrame(0);
    auto const ok = alert->buttonFrame(1);
    // Side by side along the alert's foot, the cancel button left.
    EXPECT_EQ(cancel, (Rect { frame.x(), frame.maxY() - 44, frame.width() / 2, 44 }));
    EXPECT_EQ(ok, (Rect { frame.midX(), frame.maxY() - 44, frame.width() / 2, 44 }));
    std::string const shown = "alert \"提示\" \"确定要退出吗？\" buttons \"取消\" \"确定\"";
    EXPECT_NE(run("tree").find(shown + " at " + rectText(frame) + "\n  button \"取消\" at " + rectText(cancel) + "\n  button \"确定\" at " + rectText(ok) + "\n"),
        std::string::npos)
        << run("tree");
    auto const middle = [](Rect rect) { return base::formatDouble(rect.midX()) + " " + base::formatDouble(rect.midY()); };
    auto const point = [](Rect rect) { return pointText({ rect.midX(), rect.midY() }); };
    EXPECT_EQ(run("hit 10 10"), "a touch at (10,10) goes to the alert (" + shown + ") at " + rectText(frame) + ", which takes every touch while it is up\n");
    EXPECT_EQ(last, Console::Result::Done);
    EXPECT_EQ(run("hit " + middle(ok)), "a touch at " + point(ok) + " goes to the alert's button \"确定\" at " + rectText(ok) + "\n");
    EXPECT_EQ(run("tapat 10 10"), "tapped at (10,10): the alert (" + shown + ") at " + rectText(frame) + ", which does nothing with it\n");
    EXPECT_EQ(run("press 12"), "! an alert is up (" + shown + ") and has no button \"12\": a finger can't reach the app behind it\n");
    EXPECT_EQ(last, Console::Result::Failed);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(run("tapat " + middle(cancel)), "tapped at " + point(cancel) + ": the alert's button \"取消\" at " + rectText(cancel) + "\n");
    EXPECT_EQ(answers->clicked, std::vector<int> { 0 });
    EXPECT_FALSE(alert->isVisible());

    auto again = AlertView::create("提示", "确定要退出吗？", answers, "取消", { "确定" });
    again->show();
    EXPECT_EQ(run("press 确定"), "long-pressed \"确定\" on the alert\n");
    EXPECT_EQ(answers->clicked, (std::vector<int> { 0, 1 }));
    EXPECT_FALSE(again->isVisible());
}

// Of two buttons with one picture, tap takes the one a person sees whole over one half hidden,
// and says which by its frame. back taps a back button only where a finger reaches it, and else
// says what covers it.
TEST_F(ConsoleTest, TapTakesThePictureSeenWholeAndBackSaysWhatCoversItsButton)
{
    int halfTaps = 0;
    int wholeTaps = 0;
    for (auto [y, count] : { std::pair { 200.0, &halfTaps }, std::pair { 300.0, &wholeTaps } }) {
        auto button = Button::create(ButtonType::Custom, { 20, y, 60, 60 });
        button->setImage(Image::withColor(Color::redColor(), { 60, 60 })->withResourceName("common_more@2x.png"), ControlState::Normal);
        button->addTarget(
            nullptr, [taps = count](Control&) { ++*taps; }, ControlEvent::TouchUpInside);
        page->view()->addSubview(button);
    }
    auto cover = View::create({ 0, 230, 320, 40 });
    cover->setBackgroundColor(Color::whiteColor());
    page->view()->addSubview(cover);
    EXPECT_EQ(run("tap common_more@2x.png"), "tapped Button common_more@2x.png (one of 2 views pictured so: the one at 20,300 60x60, seen whole)\n");
    EXPECT_EQ(wholeTaps, 1);
    EXPECT_EQ(halfTaps, 0);

    // A bar across the top of the window covers the navigation bar's back button.
    auto mask = View::create({ 0, 0, 320, 100 });
    mask->setBackgroundColor(Color::blueColor());
    window->addSubview(mask);
    auto const covered = run("back");
    EXPECT_TRUE(covered.starts_with("! the back button (Button \"首页\" at ")) << covered;
    EXPECT_TRUE(covered.ends_with(") is covered by View at 0,0 320x100: a finger can't reach it\n")) << covered;
    EXPECT_EQ(last, Console::Result::Failed);
    clock().advance(1);
    EXPECT_EQ(navigation->topViewController(), page);
    mask->removeFromSuperview();
    EXPECT_EQ(run("back"), "went back\n");
    clock().advance(1);
    EXPECT_EQ(navigation->topViewController(), navigation->viewControllers().front());
}

// tapat and hit take points of the screen, and name what is there with its picture and frame
// (rounded to a tenth); hit touches nothing. A point off the screen is refused.
TEST_F(ConsoleTest, TapAtAndHitNameThePictureAndFrameAtAPoint)
{
    auto share = Button::create(ButtonType::Custom, { 20, 200.04, 60, 60 });
    share->setBackgroundImage(Image::withColor(Color::redColor(), { 60, 60 })->withResourceName("home_share_weixin@2x.png"), ControlState::Normal);
    share->setTag(2238);
    share->addTarget(
        nullptr, [this](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    page->view()->addSubview(share);

    EXPECT_EQ(run("hit 50 230"), "a touch at (50,230) goes to Button #2238 home_share_weixin@2x.png at 20,200 60x60\n");
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(run("tapat 50.04 230"), "tapped at (50,230): Button #2238 home_share_weixin@2x.png at 20,200 60x60\n");
    EXPECT_EQ(taps, 1);
    auto const blank = run("tapat 16.666666666666657 500");
    EXPECT_EQ(blank.rfind("tapped at (16.7,500): View at 0,", 0), 0u) << blank;
    EXPECT_TRUE(blank.ends_with(", which does nothing with it\n")) << blank;
    for (auto const* line : { "tapat 9999 9999", "hit -1 10" }) {
        EXPECT_NE(run(line).find(" is off the screen (320x568 points)\n"), std::string::npos) << run(line);
        EXPECT_EQ(last, Console::Result::Failed) << line;
    }
    EXPECT_EQ(run("tapat 9999 9999"), "! (9999,9999) is off the screen (320x568 points)\n");
    EXPECT_EQ(taps, 1);
}

// A drag goes to the scroller that takes its direction, as a finger's would: sideways on a list
// that scrolls up and down, it pages the pager around the list; up, it scrolls the list.
TEST_F(ConsoleTest, ADragGoesToTheScrollerThatTakesItsDirection)
{
    auto pager = ScrollView::create({ 0, 100, 320, 300 });
    pager->setPagingEnabled(true);
    pager->setContentSize({ 640, 300 });
    page->view()->addSubview(pager);
    auto list = ScrollView::create({ 0, 0, 320, 300 });
    list->setContentSize({ 320, 1000 });
    list->setTag(51);
    pager->addSubview(list);

    EXPECT_EQ(run("drag 51 -200 0"), "dragged ScrollView #51 by -200,0\n");
    clock().advance(2);
    EXPECT_EQ(pager->contentOffset().x, 320);
    EXPECT_EQ(list->contentOffset().y, 0);

    pager->setContentOffset({ 0, 0 });
    run("drag 51 0 -120");
    clock().advance(2);
    EXPECT_EQ(pager->contentOffset().x, 0);
    EXPECT_GT(list->contentOffset().y, 0);
}

// A field takes only what its keyboard has keys for: a number pad neither letters nor full-width
// digits. A field that turns the deletion down keeps its text, and clear says so.
TEST_F(ConsoleTest, AFieldTakesWhatItsKeyboardTypesAndClearSaysWhatStays)
{
    field->setKeyboardType(KeyboardType::NumberPad);
    EXPECT_EQ(run("type 3 138a"), "! type: the number pad of TextField #3 has no key for \"a\"\n");
    EXPECT_EQ(run("type 3 １３８"), "! type: the number pad of TextField #3 has no key for \"１\"\n");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(run("type 3 138"), "typed into TextField #3 \"138\"\n");

    struct NeverEmpty : TextFieldDelegate {
        bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& changed, base::Range range, std::string const& text) override
        {
            return !base::utf16ReplaceRange(changed.text(), range, text).empty();
        }
    };
    auto const keeps = std::make_shared<NeverEmpty>();
    field->setDelegate(keeps);
    EXPECT_EQ(run("clear 3"), "! clear: TextField #3 kept its text \"138\" (the field turned the deletion down)\n");
    EXPECT_EQ(last, Console::Result::Failed);
    EXPECT_EQ(field->text(), "138");
}

// A password field's keyboard has printable ASCII only: Chinese and full-width text are refused,
// naming why, and nothing is typed.
TEST_F(ConsoleTest, APasswordFieldTakesAsciiOnly)
{
    field->setSecureTextEntry(true);
    for (char const* text : { "密码abc", "ａｂｃ１２３" }) {
        auto const said = run(std::string("type 3 ") + text);
        EXPECT_EQ(said.rfind("! type: the keyboard of the password field TextField #3", 0), 0u) << said;
        EXPECT_NE(said.find("(a password field's keyboard types letters, figures and ASCII punctuation only)\n"), std::string::npos) << said;
        EXPECT_EQ(last, Console::Result::Failed);
    }
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(run("type 3 Abc-123!"), "typed into TextField #3 \"••••••••\"\n");
    EXPECT_EQ(field->text(), "Abc-123!");
}

// The app's own full-screen alert ("提示") keeps a finger from the fields behind it, those
// behind its dimmed backdrop and those wholly behind its card: type and clear are refused, naming
// it, and the field takes no focus (the keyboard would cover the alert's button). A field already
// being edited keeps its keyboard in front: its keys type.
TEST_F(ConsoleTest, TheAppsOwnAlertKeepsTypeFromTheFieldsBehindIt)
{
    auto other = TextField::create({ 10, 220, 200, 30 });
    other->setTag(4);
    page->view()->addSubview(other);
    auto behindCard = TextField::create({ 90, 282, 200, 22 });
    behindCard->setTag(104);
    page->view()->addSubview(behindCard);
    run("type 3 138");
    ASSERT_TRUE(field->isEditing());
    auto alert = app::EFAlertView::create(std::string("提示"), std::string("网络不稳定，请检查网络配置"), {}, 0, { "确认" });
    alert->show();
    clock().advance(1);

    std::string const up = "! an alert is up (alert \"提示\" \"网络不稳定，请检查网络配置\" buttons \"确认\"): a finger can't reach the field behind it\n";
    ASSERT_EQ(visibilityOf(*behindCard).unseen, Unseen::Covered);
    for (auto const* line : { "type 4 x", "clear 4", "type 104 x", "clear 104" }) {
        EXPECT_EQ(run(line), up) << line;
        EXPECT_EQ(last, Console::Result::Failed) << line;
    }
    EXPECT_FALSE(other->isEditing());
    EXPECT_FALSE(behindCard->isEditing());
    EXPECT_EQ(other->text(), "");
    EXPECT_EQ(run("type 3 8"), "typed into TextField #3 \"1388\"\n");

    field->resignFirstResponder();
    EXPECT_EQ(run("type 3 x"), up);
    EXPECT_EQ(run("tap 确认"), "tapped Button \"确认\"\n");
    clock().advance(1);
    EXPECT_EQ(run("type 4 x"), "typed into TextField #4 \"x\"\n");
}

// A page handed to the phone's browser brings the browser to the front: the app waits in the
// background, as for any other hand-over, until the person comes back to it.
TEST_F(ConsoleTest, APageHandedToTheBrowserPutsTheAppInTheBackground)
{
    mirelle::Boot boot({});
    mirelle::addProgramCommands(console, boot);
    console.setActivity({});
    auto update = Button::create(ButtonType::Custom, { 10, 170, 100, 40 });
    update->setTitle("立即升级", ControlState::Normal);
    update->addTarget(
        nullptr, [](Control&) { Application::shared().openExternal("https://x.test/download/app.html"); }, ControlEvent::TouchUpInside);
    page->view()->addSubview(update);

    EXPECT_EQ(run("tap 立即升级"), "tapped Button \"立即升级\"\n"
                                   "the phone opens https://x.test/download/app.html outside the app\n"
                                   "the app waits in the background while the browser shows (foreground brings it back)\n");
    EXPECT_EQ(Application::shared().applicationState(), ApplicationState::Background);
    std::string const away = "the phone shows the browser, which the app handed https://x.test/download/app.html to open (foreground goes back to the app "
                             "without an answer)";
    EXPECT_EQ(run("screen").rfind(away + "\n", 0), 0u) << run("screen");
    EXPECT_EQ(run("tap 12"), "! " + away + "\n");
    EXPECT_EQ(run("foreground"), "the app is in front (the browser goes behind it)\n");
    EXPECT_EQ(run("tap 12"), "tapped Button #12 \"登录\"\n");
}

// A share handed to WeChat: the console says what WeChat was given, and the phone shows WeChat
// until it comes back: the app's screen takes no touch meanwhile (one tap made one share).
// An answer given before comes back at once.
TEST_F(ConsoleTest, WhileWeChatShowsAShareTheAppTakesNoTouch)
{
    mirelle::addShareAppCommands(console);
    sdk::Wechat::registerApp("wxtest0001");
    sdk::Wechat::setInstalled(true);
    auto share = Button::create(ButtonType::Custom, { 10, 170, 100, 40 });
    share->setTitle("分享", ControlState::Normal);
    share->addTarget(
        nullptr,
        [](Control&) {
            sdk::WechatSendMessageRequest request;
            request.message = { "Mirelle", "你还在等什么？", {}, "https://x.test/d?source=app" };
            sdk::Wechat::sendRequest(request);
        },
        ControlEvent::TouchUpInside);
    page->view()->addSubview(share);

    EXPECT_EQ(run("tap 分享"), "tapped Button \"分享\"\n"
                               "the phone opens WeChat with a link to share in a chat:\n"
                               "  title \"Mirelle\"\n  text \"你还在等什么？\"\n  link https://x.test/d?source=app\n"
                               "the app waits in the background while WeChat shows (answer wechat success|cancel|fail brings it back)\n");
    std::string const away = "the phone shows WeChat, which the app handed a message to share (answer wechat success|cancel|fail brings the app back; "
                             "foreground goes back to the app without an answer)";
    EXPECT_EQ(run("tap 分享"), "! " + away + "\n");
    EXPECT_EQ(run("screen").rfind(away + "\n", 0), 0u);
    EXPECT_EQ(sdk::Wechat::sentMessages().size(), 1u);

    EXPECT_EQ(run("answer wechat success"), "wechat comes back from the share (success)\n");
    EXPECT_EQ(recorder->heard, std::vector<std::string> { "open wxtest0001://platformId=wechat?ret=0 from com.tencent.xin" });
    EXPECT_EQ(Application::shared().applicationState(), ApplicationState::Active);

    run("answer wechat cancel");
    EXPECT_NE(run("tap 分享").find("\nWeChat came back to the app at once, with the answer given before\n"), std::string::npos);
    EXPECT_EQ(Application::shared().applicationState(), ApplicationState::Active);
    EXPECT_EQ(sdk::Wechat::sentMessages().size(), 2u);
}

// A push with the app in the background shows as a notice on the home screen, and reaches the
// app when the person taps it; one without an alert shows nothing. In front, it reaches the app.
TEST_F(ConsoleTest, APushInTheBackgroundIsANoticeUntilTapped)
{
    mirelle::addDeviceCommands(console);
    Application::shared().enterBackground();
    EXPECT_EQ(run(R"(push {"aps":{"alert":"今晚八点红包雨"},"i":"77"})"), "a notice shows on the phone's home screen: 今晚八点红包雨 (notice 1 taps it)\n");
    EXPECT_EQ(run(R"(push {"aps":{"badge":1}})"), "the push has no alert: with the app in the background the phone shows nothing\n");
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_NE(run("screen").find("\nnotice 1: 今晚八点红包雨\n"), std::string::npos);
    EXPECT_EQ(run("notice"), "tapped the notice \"今晚八点红包雨\": the app is in front\n");
    EXPECT_EQ(recorder->heard, std::vector<std::string> { "push 今晚八点红包雨 (opened the app)" });
    EXPECT_EQ(run(R"(push {"aps":{"alert":"新红包到账"}})"), "delivered the push to the app in front\n");
    EXPECT_EQ(recorder->heard.back(), "push 新红包到账");
}

// help puts every description in one column (a usage too long for it has its description on the
// next line, in that column) and says how commands find a view by name.
TEST_F(ConsoleTest, HelpAlignsTheDescriptionsAndSaysHowNamesMatch)
{
    console.addCommand({ "answer", "answer wechat|qq success|cancel|fail|signin|refuse", "a share app's answer", [](Console&, Console::Line const&) { return true; } });
    auto const lines = mirelle_testing::linesUpToBlank(run("help"));
    auto const screen = std::find_if(lines.begin(), lines.end(), [](auto const& line) { return line.starts_with("  screen "); });
    ASSERT_NE(screen, lines.end());
    auto const column = screen->find("show what the phone shows");
    ASSERT_NE(column, std::string::npos);
    EXPECT_EQ(mirelle_testing::linesOutOfColumn(lines, column), std::vector<std::string> {});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  answer wechat|qq success|cancel|fail|signin|refuse"), lines.end());
    auto const all = run("help");
    EXPECT_NE(all.find("or its picture's whole file name\n(common_agree@2x.png). A view named exactly so wins; else the first whose text holds the words\n"
                       "(tap says so). Of several views with the name, the one a finger reaches wins;"),
        std::string::npos)
        << all;
}

// type and clear reach a field only where a tap at its point would: under a tip that takes every
// touch, behind a view in front, under the keyboard another field brought up, or scrolled out of
// its list, the field is refused, naming what keeps the finger from it, and takes no focus.
TEST_F(ConsoleTest, TypeAndClearReachAFieldOnlyWhereAFingerWould)
{
    auto lower = TextField::create({ 10, 420, 200, 30 });
    lower->setTag(4);
    page->view()->addSubview(lower);
    auto list = ScrollView::create({ 0, 200, 320, 100 });
    list->setContentSize({ 320, 400 });
    list->setTag(40);
    page->view()->addSubview(list);
    auto scrolledOut = TextField::create({ 10, 150, 200, 30 });
    scrolledOut->setTag(5);
    list->addSubview(scrolledOut);

    // A tip over the whole screen, clear but for its words, that takes every touch.
    auto tip = View::create({ 0, 0, 320, 568 });
    tip->setTag(77);
    auto words = Label::create({ 96, 280, 128, 20 });
    words->setText("手机号或密码错误");
    tip->addSubview(words);
    window->addSubview(tip);
    std::string const underTip = "! TextField #3 is under View #77 (showing \"手机号或密码错误\"), which takes the touch there: a finger can't reach it\n";
    EXPECT_EQ(run("type 3 138"), underTip);
    EXPECT_EQ(run("clear 3"), underTip);
    tip->removeFromSuperview();
    // An opaque card in front of it.
    auto card = View::create({ 0, 70, 320, 50 });
    card->setBackgroundColor(Color::whiteColor());
    card->setTag(78);
    window->addSubview(card);
    EXPECT_EQ(run("type 3 138"), "! TextField #3 is covered by View #78: a finger can't reach it\n");
    card->removeFromSuperview();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->text(), "");

    // The keyboard #3 brings up covers #4; #3's own keys type on.
    run("type 3 138");
    for (auto const* line : { "type 4 x", "clear 4" }) {
        EXPECT_EQ(run(line), "! TextField #4 lies under the keyboard: a finger there presses its keys\n") << line;
        EXPECT_EQ(last, Console::Result::Failed) << line;
    }
    EXPECT_EQ(run("type 3 8"), "typed into TextField #3 \"1388\"\n");
    EXPECT_EQ(run("type 5 x"),
        "! a person can't see TextField #5 (outside the clipping ScrollView #40): a finger can't reach it; scroll the list (ScrollView #40) to bring it into "
        "sight first\n");
    EXPECT_EQ(lower->text() + scrolledOut->text(), "");

    field->resignFirstResponder();
    clock().advance(1);
    EXPECT_EQ(run("type 4 x"), "typed into TextField #4 \"x\"\n");
}

// type says how much a field with a limit took of what was typed, and a field that turns the
// keyboard down (one that opens a picker instead) fails type and clear: nothing was typed or
// deleted.
TEST_F(ConsoleTest, TypeSaysHowMuchAFieldWithALimitTook)
{
    struct Limit : TextFieldDelegate {
        bool opensPicker = false;
        bool textFieldShouldBeginEditing(TextField&) override { return !opensPicker; }
        bool textFieldShouldChangeCharactersInRangeReplacementString(TextField&, base::Range range, std::string const&) override
        {
            return range.location < 4;
        }
    };
    auto const limit = std::make_shared<Limit>();
    field->setDelegate(limit);
    EXPECT_EQ(run("type 3 1380013"), "typed into TextField #3 \"1380\", which took 4 of 7 characters\n");
    EXPECT_EQ(run("type 3 9"), "typed into TextField #3 \"1380\", which took 0 of 1 characters\n");
    EXPECT_EQ(last, Console::Result::Done);
    field->resignFirstResponder();
    limit->opensPicker = true;
    EXPECT_EQ(run("clear 3"), "! clear: TextField #3 \"1380\" turned the keyboard down (it didn't start editing): nothing was deleted\n");
    EXPECT_EQ(run("type 3 9"), "! type: TextField #3 \"1380\" turned the keyboard down (it didn't start editing): nothing was typed\n");
    EXPECT_EQ(last, Console::Result::Failed);
}

// The keyboard's keys take every touch on them: tap, press and drag are refused for a view under
// them, tapat there too (which key it would press is past telling) and hit says so; a view under
// the keyboard's own bar is out of sight, and a tap on it is refused, naming the bar. Once the
// keyboard is down the view takes the tap.
TEST_F(ConsoleTest, TheKeyboardKeepsTheFingerFromWhatLiesUnderIt)
{
    auto bar = View::create({ 0, 0, 320, 44 });
    bar->setBackgroundColor(Color::whiteColor());
    bar->setTag(90);
    field->setInputAccessoryView(bar);
    auto button = [&](char const* title, Rect frame) {
        auto made = Button::create(ButtonType::Custom, frame);
        made->setTitle(title, ControlState::Normal);
        made->addTarget(
            nullptr, [this](Control&) { ++taps; }, ControlEvent::TouchUpInside);
        page->view()->addSubview(made);
    };
    button("忘记密码", { 10, 312, 80, 30 });
    button("第三方登录", { 10, 400, 300, 30 });
    run("type 3 138");
    ASSERT_EQ(Keyboard::shared().keysFrame(), (Rect { 0, 352, 320, 216 }));

    auto const screen = run("screen");
    EXPECT_EQ(screen.find("第三方登录"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\nkeyboard\n"), std::string::npos) << screen;
    auto const tree = run("tree");
    EXPECT_NE(tree.find("Button \"第三方登录\" at 10,400 300x30 (unseen: covered by the keyboard)\n"), std::string::npos) << tree;
    EXPECT_NE(tree.find("\nkeyboard at 0,352 320x216\n"), std::string::npos) << tree;

    std::string const under = " lies under the keyboard: a finger there presses its keys\n";
    for (auto const& [line, says] : std::initializer_list<std::pair<char const*, std::string>> {
             { "tap 第三方登录", "! Button \"第三方登录\"" + under },
             { "press 第三方登录", "! Button \"第三方登录\"" + under },
             { "drag 第三方登录 0 -100", "! Button \"第三方登录\"" + under },
             { "tapat 160 420", "! (160,420) is on the keyboard: its keys take the touch (type types on them)\n" },
             { "hit 160 420", "a touch at (160,420) goes to the keyboard's keys at 0,352 320x216\n" },
             // Under the keyboard's bar a person can't see it: no target.
             { "tap 忘记密码", "! Button \"忘记密码\" is covered by View #90: a finger can't reach it\n" },
         }) {
        EXPECT_EQ(run(line), says) << line;
    }
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(field->text(), "138");

    field->resignFirstResponder();
    clock().advance(1);
    EXPECT_EQ(run("tap 第三方登录"), "tapped Button \"第三方登录\"\n");
    EXPECT_EQ(taps, 1);
}

// A swipe goes only where a finger reaches: while a system alert is up it takes the touch, and the
// wheel behind it doesn't turn; a mask in front of the wheel takes it too. Then the wheel does.
TEST_F(ConsoleTest, ASwipeTurnsOnlyWhatAFingerReaches)
{
    auto wheel = View::create({ 20, 200, 280, 280 });
    auto turn = SwipeGesture::create(SwipeDirection::Left);
    int swipes = 0;
    turn->actions().add(nullptr, [&](GestureRecognizer&) { ++swipes; });
    wheel->addGestureRecognizer(turn);
    page->view()->addSubview(wheel);

    AlertView::create("升级提醒", "1. 摇红包更流畅", {}, "取消", { "立即升级" })->show();
    for (int time = 0; time < 3; ++time) {
        EXPECT_EQ(run("swipe left"), "! an alert is up (alert \"升级提醒\" \"1. 摇红包更流畅\" buttons \"取消\" \"立即升级\"): a finger can't reach the screen behind it\n");
        EXPECT_EQ(last, Console::Result::Failed);
    }
    run("tap 取消");
    auto mask = View::create({ 0, 0, 320, 568 });
    window->addSubview(mask);
    EXPECT_EQ(run("swipe left"), "! swipe: nothing on the screen takes a swipe left\n");
    EXPECT_EQ(swipes, 0);
    mask->removeFromSuperview();
    EXPECT_EQ(run("swipe left"), "swiped left\n");
    EXPECT_EQ(swipes, 1);
}

// What keeps a finger from the screen in the tests of its reach: a tip over the whole screen,
// clear but for its words, that takes every touch (the wrong-password tip); a translucent guide
// over the page whose picture says what to do, taken away by a tap (the deal list's first-
// favourite guide); the app's own full-screen alert; a system alert (a push's).
struct Cover {
    char const* name;
    // Puts the cover up; answers the view it added, if any.
    std::function<std::shared_ptr<View>(Window&)> put;
};
std::vector<Cover> const& covers()
{
    static std::vector<Cover> const all {
        { "tip",
            [](Window& window) {
                auto tip = View::create({ 0, 0, 320, 568 });
                tip->setTag(77);
                auto words = Label::create({ 96, 280, 128, 20 });
                words->setText("手机号或密码错误");
                tip->addSubview(words);
                window.addSubview(tip);
                return tip;
            } },
        { "guide",
            [](Window& window) {
                auto guide = View::create({ 0, 0, 320, 568 });
                guide->setBackgroundColor(Color::white(0.0, 0.6));
                // The hint is drawn see-through: the page shows, dimmed, behind the guide.
                auto picture = ImageView::create(Image::withColor(Color::rgba(1, 0, 0, 0.6), { 320, 167 })->withResourceName("common_tip_list_favorite.png"));
                picture->setFrame({ 0, 200, 320, 167 });
                guide->addSubview(picture);
                guide->addGestureRecognizer(TapGesture::create());
                window.addSubview(guide);
                return guide;
            } },
        { "app alert",
            [](Window&) -> std::shared_ptr<View> {
                auto alert = app::EFAlertView::create(std::string("提示"), std::string("手机号码不能为空"), {}, 0, { "确认" });
                alert->show();
                return alert;
            } },
        { "system alert",
            [](Window&) -> std::shared_ptr<View> {
                AlertView::create("", "新红包到账", {}, "确定", {})->show();
                return nullptr;
            } },
    };
    return all;
}

// Puts `cover` up until the end of the scope: then the alerts are answered and the view in front
// goes.
class Covered {
public:
    Covered(Cover const& cover, Window& window, base::ManualClock& clock)
        : m_view(cover.put(window))
        , m_clock(clock)
    {
        m_clock.advance(1);
    }
    ~Covered()
    {
        for (auto const& alert : AlertView::visibleAlerts())
            alert->tapButton(0);
        if (m_view)
            m_view->removeFromSuperview();
        m_clock.advance(1);
    }
    Covered(Covered const&) = delete;
    Covered& operator=(Covered const&) = delete;

private:
    std::shared_ptr<View> m_view;
    base::ManualClock& m_clock;
};

// An alert cover as the screen shows it.
std::string alertOf(Cover const& cover)
{
    return cover.name == std::string("app alert") ? "alert \"提示\" \"手机号码不能为空\" buttons \"确认\"" : "alert \"\" \"新红包到账\" buttons \"确定\"";
}

// What each cover says it is when it keeps a finger from WHAT, for a view NAME: an alert by its
// text, a view in front by what it shows.
std::string refusal(Cover const& cover, std::string const& name, std::string const& what)
{
    std::string const cannot = ", which takes the touch there: a finger can't reach it\n";
    if (cover.name == std::string("tip"))
        return "! " + name + " is under View #77 (showing \"手机号或密码错误\")" + cannot;
    if (cover.name == std::string("guide"))
        return "! " + name + " is under View at 0,0 320x568 (showing common_tip_list_favorite.png)" + cannot;
    return "! an alert is up (" + alertOf(cover) + "): a finger can't reach " + what + " behind it\n";
}

// back taps a back button only where a finger reaches it: under a tip that takes every touch, a
// guide or an alert of either kind it is refused, naming what covers the button, and the page presented stays
// (a person can't close it there); a page presented with no back button of its own stays too.
TEST_F(ConsoleTest, BackTapsOnlyABackButtonAFingerReaches)
{
    // A sign-in page presented over the screen, in a navigation of its own with a back button.
    auto signIn = ViewController::create();
    signIn->setTitle("用户登录");
    auto centre = ViewController::create();
    centre->setTitle("我的");
    auto presented = NavigationController::create(centre);
    presented->pushViewController(signIn, false);
    navigation->presentViewController(presented, false);
    clock().advance(1);
    for (auto const& cover : covers()) {
        Covered const up(cover, *window, clock());
        auto const said = run("back");
        EXPECT_EQ(last, Console::Result::Failed) << cover.name;
        EXPECT_EQ(said, refusal(cover, "the back button (Button \"我的\" at 5,27 54x30)", "the back button")) << cover.name;
        clock().advance(1);
        EXPECT_EQ(navigation->presentedViewController(), presented) << cover.name;
        EXPECT_EQ(presented->topViewController(), signIn) << cover.name;
    }
    EXPECT_EQ(run("back"), "went back\n");
    clock().advance(1);
    EXPECT_EQ(presented->topViewController(), presented->viewControllers().front());

    // A page presented with no back button (the intro's wheel, the help pictures) is left as a
    // person leaves it: back has nothing to tap.
    navigation->dismissViewController(false);
    navigation->popToRootViewController(false);
    auto wheel = ViewController::create();
    navigation->presentViewController(wheel, false);
    clock().advance(1);
    EXPECT_EQ(run("back"), "! there is no back button on the screen (ViewController, in front, has none)\n");
    clock().advance(1);
    EXPECT_EQ(navigation->presentedViewController(), wheel);

    // Nor does one the page's own views lie over (a bar's back button under the page's pager): a
    // person sees none. Laid over the page from outside it (a mask on the window), it is there,
    // under the mask.
    auto const goBack = Button::create(ButtonType::Custom, { 5, 24, 36, 36 });
    goBack->setImage(Image::withColor(Color::redColor(), { 36, 36 })->withResourceName("common_goback_btn@2x.png"), ControlState::Normal);
    wheel->view()->addSubview(goBack);
    auto const pager = View::create({ 0, 20, 320, 548 });
    pager->setBackgroundColor(Color::whiteColor());
    wheel->view()->addSubview(pager);
    EXPECT_EQ(run("back"), "! there is no back button on the screen (ViewController, in front, has none)\n");
    pager->removeFromSuperview();
    auto const mask = View::create({ 0, 0, 320, 100 });
    mask->setBackgroundColor(Color::blueColor());
    window->addSubview(mask);
    EXPECT_EQ(run("back"), "! the back button (Button common_goback_btn@2x.png at 5,24 36x36) is covered by View at 0,0 320x100: a finger can't reach it\n");
    mask->removeFromSuperview();
    EXPECT_EQ(run("back"), "tapped the back button of the screen's bar\n");
}

// A drag goes where a finger put on the view lands, as a tap does, and says so: under a tip that
// takes every touch, a guide, the app's own alert or the keyboard's bar, the touch goes to the
// cover and the list behind doesn't move (nor does the keyboard go down).
TEST_F(ConsoleTest, ADragGoesWhereTheFingerLandsAndSaysWhere)
{
    auto list = ScrollView::create({ 0, 200, 320, 100 });
    list->setContentSize({ 320, 1000 });
    list->setTag(40);
    page->view()->addSubview(list);
    for (auto const& cover : covers()) {
        if (cover.name == std::string("system alert"))
            continue;
        Covered const up(cover, *window, clock());
        auto const said = run("drag 40 0 -120");
        EXPECT_EQ(last, Console::Result::Done) << cover.name;
        EXPECT_TRUE(said.starts_with("dragged ScrollView #40 by 0,-120, but the touch went to ")) << cover.name << "\n"
                                                                                                  << said;
        EXPECT_TRUE(said.ends_with(", which does nothing with it\n")) << said;
        if (cover.name == std::string("tip")) {
            EXPECT_EQ(said, "dragged ScrollView #40 by 0,-120, but the touch went to View #77, which does nothing with it\n");
        }
        clock().advance(2);
        EXPECT_EQ(list->contentOffset().y, 0) << cover.name;
    }

    // The keyboard's bar lies over the list: the drag goes to the bar.
    auto bar = View::create({ 0, 0, 320, 44 });
    bar->setBackgroundColor(Color::whiteColor());
    bar->setTag(90);
    field->setInputAccessoryView(bar);
    list->setFrame({ 0, 310, 320, 40 });
    run("type 3 138");
    EXPECT_EQ(run("drag 40 0 -120"), "dragged ScrollView #40 by 0,-120 (a person can't see it: covered by View #90), but the touch went to View #90 in KeyboardWindow at "
                                     "0,0 320x568, which does nothing with it\n");
    clock().advance(2);
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(Keyboard::shared().keysFrame(), (Rect { 0, 352, 320, 216 }));

    field->resignFirstResponder();
    clock().advance(1);
    EXPECT_EQ(run("drag 40 0 -120"), "dragged ScrollView #40 by 0,-120\n");
    EXPECT_GT(list->contentOffset().y, 0);
}

// A list of rows that counts the drags it was given.
class Rows : public TableViewDataSource
    , public TableViewDelegate {
public:
    int drags = 0;
    int tableViewNumberOfRowsInSection(TableView&, int) override { return 30; }
    std::shared_ptr<TableCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath path) override
    {
        auto cell = TableCell::create();
        cell->textLabel()->setText("行 " + std::to_string(path.row));
        return cell;
    }
    void scrollViewWillBeginDragging(ScrollView&) override { ++drags; }
};

// A picker's wheel of regions and what a person picked on it.
class Regions : public PickerDataSource
    , public PickerDelegate {
public:
    std::vector<std::string> names { "北京", "广东", "上海" };
    int numberOfComponentsInPickerView(Picker&) override { return 1; }
    int pickerViewNumberOfRowsInComponent(Picker&, int) override { return static_cast<int>(names.size()); }
    std::string pickerViewTitleForRowForComponent(Picker&, int row, int) override { return names[static_cast<std::size_t>(row)]; }
};

// The title bar's delegate: the titles a person chose.
class Titles : public app::VelmoHorizontalScrollBarDelegate {
public:
    std::vector<int> chosen;
    void didSelectItemAtIndex(int index) override { chosen.push_back(index); }
};

// scroll, refresh, pick and bar act only where a finger reaches the list, the wheels or the title:
// under a tip that takes every touch, a guide, the app's own alert or a system alert each is
// refused, naming what covers it, and nothing moves; uncovered, each acts.
TEST_F(ConsoleTest, ScrollRefreshPickAndBarAreRefusedUnderWhatAFingerMeetsFirst)
{
    mirelle::addDealListCommands(console);
    mirelle::addPickerCommands(console);
    mirelle::addBrandCommands(console);
    auto titles = std::make_shared<Titles>();
    auto bar = app::VelmoHorizontalScrollBar::create({ 0, 64, 320, 40 });
    bar->setBarDelegate(titles);
    bar->setItems(base::Array { "使用红包", "品牌特卖" });
    page->view()->addSubview(bar);
    auto rows = std::make_shared<Rows>();
    auto list = TableView::create({ 0, 110, 320, 230 });
    list->setDataSource(rows);
    list->setDelegate(rows);
    page->view()->addSubview(list);
    auto regions = std::make_shared<Regions>();
    auto picker = Picker::create({ 0, 352, 320, 216 });
    picker->setDataSource(regions);
    picker->setDelegate(regions);
    page->view()->addSubview(picker);
    list->reloadData();
    clock().advance(1);

    std::string const theList = "the list (TableView at 0,110 320x230)";
    auto const thePicker = "the picker (" + mirelle::describeTarget(*picker) + ")";
    struct Command {
        char const* line;
        std::string name;
        char const* what;
    };
    std::vector<Command> const commands {
        { "scroll end", theList, "the list" },
        { "refresh", theList, "the list" },
        { "pick 广东", thePicker, "the picker" },
        { "bar 品牌特卖", "the title \"品牌特卖\"", "the title bar" },
    };
    for (auto const& cover : covers()) {
        Covered const up(cover, *window, clock());
        for (auto const& command : commands) {
            EXPECT_EQ(run(command.line), refusal(cover, command.name, command.what)) << cover.name << ": " << command.line;
            EXPECT_EQ(last, Console::Result::Failed) << cover.name << ": " << command.line;
        }
        EXPECT_EQ(list->contentOffset().y, 0) << cover.name;
        EXPECT_EQ(rows->drags, 0) << cover.name;
        EXPECT_EQ(picker->selectedRowInComponent(0), 0) << cover.name;
        EXPECT_EQ(titles->chosen, std::vector<int> {}) << cover.name;
    }

    EXPECT_EQ(run("refresh"), "pulled the list down\n");
    EXPECT_EQ(rows->drags, 1);
    EXPECT_EQ(run("scroll end"), "scrolled to the end (30 rows)\n");
    EXPECT_GT(list->contentOffset().y, 0);
    EXPECT_EQ(run("pick 广东"), "picked \"广东\"\n");
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_EQ(run("bar 品牌特卖"), "tapped the title \"品牌特卖\"\n");
    EXPECT_EQ(titles->chosen, std::vector<int> { 1 });
}

// The commands that open a screen from what the app shows, and remind, are refused where a finger
// can't reach the page, as a tap there would be: under a tip that takes every touch, a guide, an
// alert of either kind, and a guide laid within the page over its list (as the deal list lays its
// first-favourite guide). Each refusal names what covers the page; nothing opens and no reminder
// is kept. startup is start-up code, no finger: under every cover at once it runs.
TEST_F(ConsoleTest, CommandsThatOpenAScreenAreRefusedWhereAFingerCantReachThePage)
{
    mirelle::Boot boot({});
    mirelle::addProgramCommands(console, boot);
    console.setActivity({});
    for (auto add : { mirelle::addDealListCommands, mirelle::addWebCommands, mirelle::addOrderCommands, mirelle::addPayCommands, mirelle::addShareCommands,
             mirelle::addStartupCommands, mirelle::addDeviceCommands })
        add(console);
    auto list = ScrollView::create({ 0, 64, 320, 504 });
    list->setContentSize({ 320, 1000 });
    page->view()->addSubview(list);
    clock().advance(1);
    auto const lines = { "deals", "web /m/h5/toast.html", "buy", "order P77012 alipay", "authorize sina", "route VelmoDealDetail@VelmoDealDetailVCL dealId=42",
        "remind 42 2030-01-01 10:00:00" };
    auto const expectRefused = [&](std::string const& cover, std::string const& says) {
        for (auto const* line : lines) {
            EXPECT_EQ(run(line), says) << cover << ": " << line;
            EXPECT_EQ(last, Console::Result::Failed) << cover << ": " << line;
        }
        clock().advance(1);
        EXPECT_EQ(navigation->topViewController(), page) << cover;
        EXPECT_EQ(navigation->presentedViewController(), nullptr) << cover;
    };
    for (auto const& cover : covers()) {
        Covered const up(cover, *window, clock());
        expectRefused(cover.name, refusal(cover, "the page (ViewController)", "the app"));
    }
    // The guide within the page lies over its list, where a finger meets the page.
    auto const guide = covers()[1].put(*window);
    page->view()->addSubview(guide);
    clock().advance(1);
    expectRefused("guide in the page", refusal(covers()[1], "the page (ViewController)", "the app"));
    EXPECT_EQ(sdk::LocalNotifications::shared().scheduled().size(), 0u);

    recorder->mainWindow = window;
    for (auto const& cover : covers())
        cover.put(*window);
    clock().advance(1);
    auto const started = run("startup");
    EXPECT_TRUE(started.starts_with("the start-up loader asks for the configuration, the URL filter and the start banners\n")) << started;
}

// A page's scripts run as its buttons run them, so script goes only where a tap on the page would:
// under a tip that takes every touch, a guide, an alert of either kind (the page's own dialog is
// the app's alert) and a share sheet laid over the screen it is refused, naming what covers the
// page, and the page's title stays; uncovered, the script runs.
TEST_F(ConsoleTest, AScriptRunsOnlyWhereAFingerTouchesThePage)
{
    mirelle::addWebCommands(console);
    WebView::setPageEngineFactory(nullptr);
    auto web = WebView::create({ 0, 64, 320, 504 });
    page->view()->addSubview(web);
    web->loadHtml("<title>确认订单</title><p>确定使用红包提交订单吗？</p>", net::Url::parse("http://127.0.0.1:1/m/h5/dialog.html"));
    clock().advance(1);
    ASSERT_EQ(web->evaluateScript("document.title"), "确认订单");
    auto const name = "the web page (" + mirelle::describeTarget(*web) + ")";
    // A share sheet: a dimmed ground over the screen with the channels along its foot.
    Cover const sheet { "sheet", [](Window& shown) {
                           auto ground = View::create({ 0, 0, 320, 568 });
                           ground->setBackgroundColor(Color::black().withAlpha(0.6));
                           auto wechat = Button::create(ButtonType::Custom, { 20, 400, 60, 60 });
                           wechat->setTitle("微信", ControlState::Normal);
                           ground->addSubview(wechat);
                           shown.addSubview(ground);
                           return ground;
                       } };
    auto all = covers();
    all.push_back(sheet);
    for (auto const& cover : all) {
        Covered const up(cover, *window, clock());
        auto const said = run("script document.title=\"A\"");
        EXPECT_EQ(last, Console::Result::Failed) << cover.name;
        if (cover.name == std::string("sheet"))
            EXPECT_EQ(said, "! " + name + " is under View at 0,0 320x568 (showing \"微信\"), which takes the touch there: a finger can't reach it\n");
        else
            EXPECT_EQ(said, refusal(cover, name, "the page")) << cover.name;
        EXPECT_EQ(web->evaluateScript("document.title"), "确认订单") << cover.name;
    }
    EXPECT_EQ(run("script document.title=\"A\""), "ran document.title=\"A\" -> A\n");
    EXPECT_EQ(web->evaluateScript("document.title"), "A");
}

// Of several views that show one text, tap takes the one a person reads first, top then left,
// among those a finger meets alike (here rows whose label passes the touch to the row), whatever
// order the rows were added in, and says which of how many; a row scrolled out of its list, or
// one under an opaque card, is no target: tap and press are refused, saying why, and nothing at
// its place is touched.
TEST_F(ConsoleTest, TapTakesTheTextAPersonReadsFirstAndNeverOneTheyCantSee)
{
    std::vector<int> rowTaps(3, 0);
    auto list = ScrollView::create({ 0, 200, 320, 132 });
    list->setContentSize({ 320, 400 });
    list->setTag(40);
    page->view()->addSubview(list);
    // Added bottom row first, as reused cells come back in any order.
    for (int row : { 2, 1, 0 }) {
        auto cell = View::create({ 0, 44.0 * row, 320, 44 });
        auto tapped = TapGesture::create();
        tapped->actions().add(nullptr, [&rowTaps, row](GestureRecognizer&) { ++rowTaps[static_cast<std::size_t>(row)]; });
        cell->addGestureRecognizer(tapped);
        auto discount = Label::create({ row == 1 ? 200.0 : 250.0, 12, 40, 20 });
        discount->setText("5折");
        cell->addSubview(discount);
        list->addSubview(cell);
    }
    auto below = Button::create(ButtonType::Custom, { 0, 400, 320, 44 });
    below->addTarget(
        nullptr, [this](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    page->view()->addSubview(below);
    EXPECT_EQ(run("tap 5折"), "tapped Label \"5折\" (one of 3 views showing \"5折\": the one at 250,212 40x20, seen whole): the touch went to View at 0,200 320x44, which took it\n");
    EXPECT_EQ(rowTaps, (std::vector<int> { 1, 0, 0 }));

    // A row below the list's foot, which a person can't see, with only the button below the list
    // where it would be.
    auto away = Button::create(ButtonType::Custom, { 20, 210, 200, 30 });
    away->setTitle("关于我们", ControlState::Normal);
    away->addTarget(
        nullptr, [this](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    list->addSubview(away);
    std::string const outOfSight = "! a person can't see Button \"关于我们\" (outside the clipping ScrollView #40): a finger can't reach it; scroll the list "
                                   "(ScrollView #40) to bring it into sight first\n";
    // An opaque card over the first row.
    auto card = View::create({ 0, 200, 320, 44 });
    card->setBackgroundColor(Color::whiteColor());
    card->setTag(78);
    page->view()->addSubview(card);
    for (auto const& [line, says] : std::initializer_list<std::pair<char const*, std::string>> {
             { "tap 关于我们", outOfSight },
             { "press 关于我们", outOfSight },
             { "tap 5折", "tapped Label \"5折\" (one of 2 views showing \"5折\": the one at 200,256 40x20, seen whole): the touch went to View at 0,244 320x44, which took it\n" },
         }) {
        EXPECT_EQ(run(line), says) << line;
        EXPECT_EQ(last, says.starts_with("!") ? Console::Result::Failed : Console::Result::Done) << line;
    }
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(rowTaps, (std::vector<int> { 1, 1, 0 }));
    card->setFrame({ 0, 200, 320, 132 });
    clock().advance(1);
    EXPECT_EQ(run("tap 5折"), "! Label \"5折\" is covered by View #78: a finger can't reach it\n");
    EXPECT_EQ(rowTaps, (std::vector<int> { 1, 1, 0 }));
    card->removeFromSuperview();

    list->setContentOffset({ 0, 132 }, false);
    clock().advance(1);
    EXPECT_EQ(run("tap 关于我们"), "tapped Button \"关于我们\"\n");
    EXPECT_EQ(taps, 1);
}

// A list's own tip (over a list that failed to load) lies over the list only, as part of the page:
// where a finger still touches a button of the page, the tip's own or the page's bar's, the
// commands that open a screen from the page act; a tip that leaves no button of the page to the
// finger keeps them from it, as the tip that takes every touch does.
TEST_F(ConsoleTest, AListsOwnTipLeavesThePageToTheFinger)
{
    mirelle::Boot boot({});
    mirelle::addProgramCommands(console, boot);
    console.setActivity({});
    mirelle::addDealListCommands(console);
    auto& storyboards = StoryboardRegistry::shared();
    storyboards.registerStoryboard("Rules", "RulesVCL");
    storyboards.registerScene("Rules", "RulesVCL", StoryboardRegistry::stubScene());
    // The tip lies over the list and the page's field and button, below the navigation bar.
    auto list = ScrollView::create({ 0, 64, 320, 504 });
    list->setContentSize({ 320, 1000 });
    page->view()->addSubview(list);
    auto tip = View::create({ 0, 64, 320, 504 });
    tip->setTag(22341122);
    tip->addGestureRecognizer(TapGesture::create());
    auto words = Label::create({ 60, 300, 200, 20 });
    words->setText("网络不给力");
    tip->addSubview(words);
    page->view()->addSubview(tip);
    clock().advance(1);
    auto const opens = [&](std::string const& road) {
        for (auto const* line : { "route Rules@RulesVCL", "deals" }) {
            auto const said = run(line);
            EXPECT_EQ(last, Console::Result::Done) << road << ": " << line << "\n"
                                                   << said;
            clock().advance(1);
            EXPECT_NE(navigation->topViewController(), page) << road << ": " << line;
            navigation->popToViewController(page, false);
            clock().advance(1);
        }
    };
    EXPECT_EQ(run("route Rules@RulesVCL"),
        "! the page (ViewController) is under View #22341122 (showing \"网络不给力\"), which takes the touch there: a finger can't reach it\n");
    EXPECT_EQ(navigation->topViewController(), page);

    auto retry = Button::create(ButtonType::Custom, { 118, 360, 84, 35 });
    retry->setTitle("查看详情", ControlState::Normal);
    tip->addSubview(retry);
    opens("the tip's button");
    retry->removeFromSuperview();
    // The page's own bar of titles, laid over the top of the tip.
    auto bar = View::create({ 0, 64, 320, 40 });
    auto choose = Button::create(ButtonType::Custom, { 250, 0, 60, 40 });
    choose->setTitle("筛选", ControlState::Normal);
    bar->addSubview(choose);
    page->view()->addSubview(bar);
    opens("the page's bar");
}
} // namespace
