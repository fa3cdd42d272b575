#include "platform/base/Value.h"
#include "tools/mirelle/AppLog.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/CopyableLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <regex>
#include <sstream>

namespace {

using namespace ui;
using mirelle::Console;

class Recorder : public ApplicationDelegate
    , public ApplicationOpenUrlDelegate {
public:
    std::vector<std::string> heard;
    bool applicationOpenURLSourceApplicationAnnotation(Application&, std::string const& url, std::string const& source, base::Value const&) override
    {
        heard.push_back("open " + url + " from " + source);
        return true;
    }
    void applicationDidReceiveRemoteNotification(Application&, base::Dictionary const& payload) override
    {
        heard.push_back("push " + payload["aps"]["alert"].toText());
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
        recorder = std::make_shared<Recorder>();
        Application::shared().setDelegate(recorder);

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
    EXPECT_EQ(run("back"), "! there is nothing to go back from\n");
    EXPECT_EQ(last, Console::Result::Failed);
}

TEST_F(ConsoleTest, APasswordShowsAsDotsAndTheTreeSaysWhatCantBeSeen)
{
    auto password = TextField::create({ 10, 170, 200, 30 });
    password->setSecureTextEntry(true);
    password->setTag(101);
    page->view()->addSubview(password);
    auto underBar = Label::create({ 10, 30, 100, 20 });
    underBar->setText("藏在栏下");
    page->view()->addSubview(underBar);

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
    EXPECT_EQ(run("tap 12"), "! an alert is up and has no button \"12\"\n");
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(run("tap 确定"), "tapped \"确定\" on the alert\n");
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(run("tap 12"), "tapped Button #12 \"登录\"\n");

    // Any button of any alert up, the one behind included.
    auto behind = AlertView::create("发现新版本", "", {}, "取消", { "不再提示" });
    behind->show();
    AlertView::create("提示", "网络不可用", {}, "确定", {})->show();
    EXPECT_EQ(run("tap 不再提示"), "tapped \"不再提示\" on the alert\n");
    EXPECT_FALSE(behind->isVisible());
}

// Ctrl-C ends the command running (here a long wait) and the console goes on.
TEST_F(ConsoleTest, AnInterruptEndsTheCommandNotTheConsole)
{
    base::RunLoop::main().post([] { Console::interrupt(); });
    EXPECT_EQ(run("wait 3600"), "! interrupted\n");
    EXPECT_FALSE(Console::interrupted());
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
        "tapped at (" + base::formatDouble(centre.x) + "," + base::formatDouble(centre.y) + "): Button #12 \"登录\"\n");
    EXPECT_EQ(taps, 1);

    auto scroller = ScrollView::create({ 0, 200, 320, 200 });
    scroller->setContentSize({ 320, 1000 });
    scroller->setTag(40);
    page->view()->addSubview(scroller);
    EXPECT_EQ(run("drag 40 0 -120"), "dragged ScrollView by 0,-120\n");
    EXPECT_GT(scroller->contentOffset().y, 0);

    for (auto const& [line, says] : std::initializer_list<std::pair<char const*, char const*>> {
             { "clear", "! usage: clear FIELD (a tag, the placeholder or the text)\n" },
             { "tapat 1", "! usage: tapat X Y (points on the screen)\n" },
             { "drag 40 x 1", "! drag: say the distance as DX DY in points\n" },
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
    run("open \"mirelle://deal?id=1\" com.example.browser");
    run(R"(push {"aps":{"alert":"新红包到账"}})");
    EXPECT_EQ(recorder->heard, (std::vector<std::string> { "open mirelle://deal?id=1 from com.example.browser", "push 新红包到账" }));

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
             { "push [1]", "! usage: push {JSON payload}, e.g. push {\"aps\":{\"alert\":\"...\"}}\n" },
             { "wait -1", "! wait how long? (seconds, up to 3600)\n" },
         }) {
        EXPECT_EQ(run(c.line), c.says) << c.line;
        EXPECT_EQ(last, Console::Result::Failed) << c.line;
    }
    EXPECT_EQ(console.execute("# a comment"), Console::Result::Done);
    EXPECT_EQ(console.execute("quit"), Console::Result::Quit);
}

} // namespace
