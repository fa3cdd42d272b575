#include "platform/base/Json.h"
#include "platform/base/Value.h"
#include "tests/tools/mirelle/HelpLines.h"
#include "tests/tools/mirelle/ProgramPath.h"
#include "tests/tools/mirelle/ProgramTest.h"
#include "tests/tools/mirelle/TerminalScreen.h"
#include "tools/standin/Standin.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <regex>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

// The program itself: its start, options and start errors, hosts files, launches by a push or a
// URL, scripts and the console's commands as they run there, and the program at a terminal.
namespace {

namespace fs = std::filesystem;

using mirelle_testing::occurrences;
using mirelle_testing::ProgramTest;
using mirelle_testing::readFile;

// A listening socket on a free loopback port, held for the test.
struct HeldPort {
    int fd = -1;
    int port = 0;
    HeldPort(bool listening)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        if (listening)
            listen(fd, 4);
    }
    ~HeldPort() { close(fd); }
};

// A reply later than the settle step's 10 s: the step says it gave up and on what, the next
// command doesn't wait for that reply again, and an `until` that gives up says what is still out.
TEST_F(ProgramTest, ASettleStepThatGivesUpSaysWhatIsStillInFlight)
{
    auto script = write("slow.txt",
        "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\ntap home_mask@2x.png\ndeals\nuntil 雪纺连衣裙\nserver envelope slow 13\nrefresh\nscreen\nuntil 没有这种字 1\n");
    auto result = run({ "--fresh", "--timestamps", "--script", script.string() });
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    auto const gaveUp = result.out.find("/api/v2/deals for 1", result.out.find("] (gave up waiting for the phone to settle after 10 s; still busy: GET http://127.0.0.1:"));
    ASSERT_NE(gaveUp, std::string::npos) << result.out;
    // The pull's line came at once, the gave-up line 10 s later, the screen right after it.
    auto secondsAt = [&](std::string const& line) {
        auto at = result.out.find(line);
        return at == std::string::npos ? -1.0 : std::stod(result.out.substr(result.out.rfind('[', at) + 1));
    };
    auto const pulled = secondsAt("] pulled the list down\n");
    auto const given = secondsAt("] (gave up waiting");
    auto const shown = secondsAt("] > until 没有这种字 1\n");
    EXPECT_GE(given - pulled, 9.5) << result.out;
    EXPECT_LT(shown - given, 2.0) << result.out;
    auto const until = result.out.find("] ! \"没有这种字\" did not show within 1 s (still busy: GET http://127.0.0.1:", gaveUp);
    EXPECT_NE(result.out.find("/api/v2/deals for 1", until), std::string::npos) << result.out;
}

TEST_F(ProgramTest, WithoutATerminalOrScriptItShowsTheFirstScreenAndExits)
{
    auto result = run({ "--fresh" });
    EXPECT_EQ(result.status, 0) << result.err;
    // A new install shows the wheel, over a red page that hides the shake screen.
    EXPECT_EQ(result.out.rfind("window\n  picture home_wheel@2x.png 280x280\n", 0), 0u) << result.out;
}

// Commands piped in run as a script's do, after the first screen: each echoed, the first that
// fails ending the run with status 1, as the same lines run by --script; quit ends it at once.
TEST_F(ProgramTest, CommandsPipedInRunAsAScriptsDo)
{
    auto const lines = write("lines.txt", "device\nfly\ndevice\n");
    auto const scripted = run({ "--fresh", "--script", lines.string() });
    m_input = lines;
    auto const piped = run({ "--fresh" });
    EXPECT_EQ(piped.status, 1) << piped.out << piped.err;
    EXPECT_EQ(scripted.status, 1) << scripted.out << scripted.err;
    EXPECT_EQ(piped.out, "window\n  picture home_wheel@2x.png 280x280\n" + scripted.out);
    EXPECT_NE(scripted.out.find("> device\ndevice phone568-8 ("), std::string::npos) << scripted.out;
    EXPECT_NE(scripted.out.find("> fly\n! unknown command \"fly\" (help lists them)\n! the script stops at line 2\n"), std::string::npos) << scripted.out;

    m_input = write("quit.txt", "device\nquit\nscreen\n");
    auto const quit = run({});
    EXPECT_EQ(quit.status, 0) << quit.out << quit.err;
    EXPECT_NE(quit.out.find("> device\ndevice phone568-8 (iPhone, 320x568 points, system 8.0)\n"), std::string::npos) << quit.out;
    EXPECT_TRUE(quit.out.ends_with("> quit\n")) << quit.out;
}

// On a 480-point phone a new install starts on the help pictures, over the whole screen with the
// status bar hidden: nothing of them is covered by the bar, on either system.
TEST_F(ProgramTest, TheShortPhonesFirstStartShowsItsHelpPicturesUnderNoStatusBar)
{
    for (char const* device : { "phone480-6", "phone480-7" }) {
        SCOPED_TRACE(device);
        auto result = run({ "--fresh", "--device", device, "--script", write("tree.txt", "tree\n").string() });
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_NE(result.out.find("        ImageView help1@2x.jpg 320x480 at 0,0 320x480\n"), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("status bar"), std::string::npos) << result.out;
    }
}

// The start advert from the console's `startup`: an earlier run's stores the banners and the
// banner's 640x1136 picture; the later run (on the same servers, so the same picture URLs) shows
// no advert and no offer of the loader as it starts, though the servers offer both, only the
// personal centre's prompt of this activation; its `startup` shows the advert at once, whose details
// open the deal page, and then the loader's one update offer. Each launch registers the
// device's push token with the servers.
TEST_F(ProgramTest, NoLaunchShowsTheStartAdvertWhichTheStartupEntryShowsThenTheLoadersOffer)
{
    ::setenv("MIRELLE_STANDIN_OFFER_VERSION", "1.2.0", 1);
    standin::Standin servers({});
    servers.start();
    auto hosts = write("hosts.json", servers.hostsFile()).string();
    auto first = run({ "--fresh", "--script",
                         write("first.txt", "screen\ntap 取消\nswipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\ntap home_mask@2x.png\nstartup\nwait 2\n").string() },
        hosts);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    auto second = runExample("start-advert.txt", {}, hosts);
    ::unsetenv("MIRELLE_STANDIN_OFFER_VERSION");
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_NE(first.out.find("no start banner is stored yet"), std::string::npos) << first.out;
    auto const screens = screensOf(second.out);
    ASSERT_EQ(screens.size(), 3u) << second.out;
    for (auto const& launched : { screensOf(first.out).at(0), screens[0] }) {
        for (char const* text : { "查看详情", "跳过", "不再提示" })
            EXPECT_EQ(occurrences(launched, text), 0u) << text << "\n"
                                                       << launched;
        EXPECT_EQ(occurrences(launched, "alert \"升级提醒\""), 1u) << launched;
    }
    EXPECT_NE(screens[1].find("picture 42_640x1136.jpg 640x1136\n"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("button \"查看详情\""), std::string::npos) << screens[1];
    EXPECT_EQ(occurrences(screens[2], "立即升级"), 1u) << screens[2];
    EXPECT_EQ(occurrences(screens[2], "不再提示"), 1u) << screens[2];
    EXPECT_EQ(occurrences(screens[2], "升级提醒"), 0u) << screens[2];
    EXPECT_NE(second.out.find("Push: the device token is registered"), std::string::npos) << second.out;
    // "立即升级" hands the download page on the servers' https host to the phone's browser.
    auto const update = second.out.find("> tap 立即升级\n");
    ASSERT_NE(update, std::string::npos) << second.out;
    EXPECT_TRUE(std::regex_search(second.out.substr(update), std::regex("\nthe phone opens https://127\\.0\\.0\\.1:\\d+/download/mirelle\\.html outside the app\n")))
        << second.out;
}

// The program starts the app as a tap on a notification does, or to open a URL another app
// hands over.
TEST_F(ProgramTest, TheAppStartsFromAPushOrAUrl)
{
    auto pushed = run({ "--fresh", "--push-launch", R"({"aps":{"alert":"今晚八点红包雨"},"i":"77"})", "--script",
        write("push.txt", "wait 3\nlog 40\n").string() });
    ASSERT_EQ(pushed.status, 0) << pushed.out << pushed.err;
    EXPECT_NE(pushed.out.find("Push: message \"77\" opened the app"), std::string::npos) << pushed.out;

    auto opened = run({ "--url-launch", "wx5d3f8a1b2c4e6f70://oauth?code=x", "com.example.browser", "--script",
        write("url.txt", "log 40\n").string() });
    ASSERT_EQ(opened.status, 0) << opened.out << opened.err;
    EXPECT_NE(opened.out.find("refused a \"wx5d3f8a1b2c4e6f70\" URL from \"com.example.browser\""), std::string::npos) << opened.out;
    // Handed over by open, the same URL is refused, and the console says so; from WeChat it is taken.
    auto again = run({ "--script", write("again.txt", "open wx5d3f8a1b2c4e6f70://oauth?code=x com.example.browser\nopen wx5d3f8a1b2c4e6f70://oauth?code=x com.tencent.xin\n").string() });
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_NE(again.out.find("\nthe app refused wx5d3f8a1b2c4e6f70://oauth?code=x: it takes that scheme's URLs from their own app only, not from com.example.browser\n"),
        std::string::npos)
        << again.out;
    EXPECT_NE(again.out.find("\nthe app took wx5d3f8a1b2c4e6f70://oauth?code=x\n"), std::string::npos) << again.out;

    auto bad = run({ "--push-launch", "not json" });
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("--push-launch wants a notification's JSON object"), std::string::npos) << bad.err;
    // A URL launch takes what open takes: a whole URL, with its scheme.
    auto junk = run({ "--url-launch", "not a url", "com.example.browser" });
    EXPECT_EQ(junk.status, 1);
    EXPECT_EQ(junk.err, "mirelle: --url-launch: \"not a url\" is not a URL (scheme:...)\n") << junk.err;
    // Nor does the phone start the app for a URL of a scheme it doesn't register.
    auto web = run({ "--url-launch", "http://example.com/x" });
    EXPECT_EQ(web.status, 1);
    EXPECT_EQ(web.err.rfind("mirelle: --url-launch: the phone opens http://example.com/x in its browser, not in the app: the app registers no \"http:\" URLs (its schemes: wx5d3f8a1b2c4e6f70, ", 0), 0u)
        << web.err;
}

TEST_F(ProgramTest, AFailingScriptCommandStopsTheScriptWithOneLine)
{
    auto script = write("bad.txt", "screen\ntap 没有这个按钮\nscreen\n");
    auto result = run({ "--script", script.string() });
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("! nothing on the screen is tagged, titled or pictured \"没有这个按钮\"\n! the script stops at line 2\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("> screen", result.out.find("line 2")), std::string::npos);
}

// Commands that could not do what was asked say why in their one line and fail the script run,
// where they used to answer as if done: nothing is made of a bad day, count, id or address.
TEST_F(ProgramTest, ACommandThatCantDoItFailsTheScriptAndSaysWhy)
{
    struct Case {
        char const* script;
        char const* says;
    };
    Case const cases[] = {
        // A page with no toast over it: a toast takes every touch, and a script there is refused.
        { "web /m/h5/commands.html\nscript throw new Error('x')\n", "! script: throw new Error('x') stopped: Error: x\n" },
        { "web /m/h5/commands.html\nscript (\n", "! script: ( stopped: SyntaxError: " },
        { "remind abc 2026-03-01 10:00:00\n", "! remind: \"abc\" is not a deal's id (a whole number)\n" },
        { "remind 42 2026-13-45 99:99:99\n", "! remind: no such time as \"2026-13-45 99:99:99\" (say yyyy-MM-dd HH:mm:ss)\n" },
        { "remind 42 2026-02-29 10:00:00\n", "! remind: no such time as \"2026-02-29 10:00:00\"" },
        { "date 2026-02-31\n", "! date: no such day as \"2026-02-31\" (say YYYY-MM-DD)\n" },
        { "date 2026-03-01 24:00:00\n", "! date: no such time as \"24:00:00\" (say HH:MM:SS)\n" },
        { "open notaurl\n", "! open: \"notaurl\" is not a URL (scheme:...)\n" },
        { "open http://example.com/x\n", "! open: the phone opens http://example.com/x in its browser, not in the app: the app registers no \"http:\" URLs" },
        { "open mirelle://x\n", "! open: the phone doesn't hand mirelle://x to the app: the app registers no \"mirelle:\" URLs (its schemes: " },
        { "order P77031 alipay -5\n", "! order: how many? (COUNT: 1 to 99, not \"-5\")\n" },
        { "order P77031 alipay abc\n", "! order: how many? (COUNT: 1 to 99, not \"abc\")\n" },
        { "switch nosuch.key\n", "! switch: the configuration has no switch \"nosuch.key\" (switch lists them)\n" },
    };
    // Past the first start's intro, so that a web page can open for the page scripts.
    auto intro = run({ "--script", write("intro.txt", "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\ntap home_mask@2x.png\n").string() });
    ASSERT_EQ(intro.status, 0) << intro.out;
    for (auto const& c : cases) {
        auto result = run({ "--verbose", "--script", write("bad.txt", c.script).string() });
        EXPECT_EQ(result.status, 1) << c.script << result.out;
        auto const said = result.out.find(c.says);
        EXPECT_NE(said, std::string::npos) << c.script << result.out;
        EXPECT_NE(result.out.find("! the script stops at line ", said), std::string::npos) << c.script << result.out;
        EXPECT_EQ(result.err.find("/h5/order/pay.html"), std::string::npos) << c.script << result.err;
        EXPECT_EQ(result.out.find("ran "), std::string::npos) << c.script << result.out;
    }
}

// A tap goes where a finger's would: the first-run help over the shake screen, which shows the
// screen dimmed through its see-through hints, takes the first tap (and goes); a picture is named
// by its file.
TEST_F(ProgramTest, ATapSaysWhenAnotherViewGotTheTouch)
{
    auto script = write("help.txt", "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\nwait 1\ntap 登录领红包\ntap home_login_icon@2x.png\n");
    auto result = run({ "--fresh", "--script", script.string() });
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("tapped Button \"登录领红包\": the touch went to View at 0,0 320x1136, which took it\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("tapped ImageView home_login_icon@2x.png"), std::string::npos) << result.out;
}

TEST_F(ProgramTest, StartErrorsExitWithOneClearLine)
{
    HeldPort listening(true);
    HeldPort closed(false);
    struct Case {
        char const* name;
        std::vector<std::string> arguments;
        std::string hostsFile;
        std::string expected;
    };
    Case cases[] = {
        { "port in use", { "--port", std::to_string(listening.port) }, "", "can't bind 127.0.0.1:" + std::to_string(listening.port) },
        { "malformed hosts file", {}, write("broken.json", "{\"hosts\": [").string(), "is malformed" },
        { "bad URL in hosts file", {}, write("ftp.json", R"({"hosts": {"api": "ftp://127.0.0.1:21"}})").string(), "\"api\" is not an http or https URL" },
        { "missing CA file", {}, write("noca.json", R"({"hosts": {}, "trustedCaFile": "gone.pem"})").string(), "gone.pem that" },
        { "host unreachable", {}, write("dead.json", R"({"hosts": {"api": "http://127.0.0.1:)" + std::to_string(closed.port) + "\"}}").string(), "host api" },
    };
    for (auto const& c : cases) {
        auto result = run(c.arguments, c.hostsFile);
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.err.rfind("mirelle: ", 0), 0u) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << c.name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.name << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.name;
    }
}

// A bad option is named, not answered with the whole usage.
TEST_F(ProgramTest, AnUnknownOptionOrAMissingValueIsNamed)
{
    auto unknown = run({ "--bogus" });
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "mirelle: unknown option \"--bogus\" (mirelle --help lists the options)\n");
    auto missing = run({ "--port" });
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "mirelle: --port wants a value\n");
    EXPECT_EQ(unknown.out + missing.out, "");
}

// A configuration server that takes the connection and never answers doesn't hold the first
// screen back: it shows at once with what the app has (it took the requests' 15 s time-out).
TEST_F(ProgramTest, TheFirstScreenShowsAtOnceWhileTheConfigurationServerHangs)
{
    standin::Standin servers({});
    servers.start();
    HeldPort hanging(true);
    auto document = base::parseJson(servers.hostsFile());
    ASSERT_TRUE(document && document->get("hosts").isDictionary());
    auto roles = document->get("hosts").dictionary();
    roles.set("envelope", "http://127.0.0.1:" + std::to_string(hanging.port));
    auto changed = document->dictionary();
    changed.set("hosts", base::Value(std::move(roles)));
    auto hosts = write("hanging.json", base::writeJson(base::Value(std::move(changed))).value_or(""));

    auto started = std::chrono::steady_clock::now();
    auto result = run({ "--fresh" }, hosts.string());
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("window\n", 0), 0u) << result.out;
    // The program's whole run, its start and end included: the screen came within a second.
    EXPECT_LT(seconds, 5.0);
}

TEST_F(ProgramTest, HostsFileFromSeparateServersIsUsed)
{
    standin::Standin servers({});
    servers.start();
    auto hosts = write("hosts.json", servers.hostsFile());
    auto result = run({}, hosts.string());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("window\n", 0), 0u) << result.out;
}

// Each home is a phone of its own: two homes signed in against one stand-in are two devices to
// it, each holding its own account's session (the servers know the account on a phone by its
// device id), and `device` shows each its id; a new install on a home keeps the home's id, and
// MIRELLE_DEVICE_DIR makes another home the same phone.
TEST_F(ProgramTest, EachHomeIsAPhoneOfItsOwnWhoseIdANewInstallKeeps)
{
    standin::Standin::Options options;
    options.keptFolder = m_folder / "servers";
    standin::Standin servers(options);
    servers.start();
    auto const hosts = write("hosts.json", servers.hostsFile()).string();
    auto const deviceIdIn = [](mirelle_testing::ProgramRun const& run) {
        auto const at = run.out.find("\ndevice id ");
        return at == std::string::npos ? std::string() : run.out.substr(at + 11, 40);
    };
    auto const signIn = [&](std::string const& home, std::string const& account, std::string const& password, std::string const& name) {
        auto script = write(home + ".txt",
            "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap 我的\ntap 我的\ntap 我的地址\ntype 100 " + account + "\ntype 101 " + password
                + "\ntap 登录\nuntil " + name + " 10\ndevice\n");
        auto result = run({ "--fresh", "--home", (m_folder / home).string(), "--script", script.string() }, hosts);
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        return deviceIdIn(result);
    };
    auto const first = signIn("first", "13800138000", "hongbao88", "王建国");
    auto const second = signIn("second", "13912345678", "qiang2014", "李强");
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    ASSERT_EQ(first.size(), 40u);
    EXPECT_NE(first, second);
    auto const sessions = base::parseJson(readFile(m_folder / "servers/passport-sessions.json"));
    ASSERT_TRUE(sessions);
    std::vector<std::string> devices;
    for (auto const& [token, device] : (*sessions)["devices"].dictionary())
        devices.push_back(device.toText());
    std::sort(devices.begin(), devices.end());
    auto expected = std::vector<std::string> { first, second };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(devices, expected);

    auto const showDevice = write("device.txt", "device\n");
    auto const reinstalled = run({ "--fresh", "--home", (m_folder / "first").string(), "--script", showDevice.string() }, hosts);
    EXPECT_EQ(deviceIdIn(reinstalled), first) << reinstalled.out;
    EXPECT_NE(reinstalled.out.find("(kept in " + (m_folder / "first/device").string() + ")\n"), std::string::npos) << reinstalled.out;
    m_environment = { "MIRELLE_DEVICE_DIR=" + (m_folder / "first/device").string() };
    auto const shared = run({ "--fresh", "--home", (m_folder / "third").string(), "--script", showDevice.string() }, hosts);
    EXPECT_EQ(deviceIdIn(shared), first) << shared.out;
}

// A device folder that can't keep the phone's id (no folder can be made there, a file stands in
// its place, a link leads back to itself, nothing written there stays) ends the program with one
// line naming it, as a home that can't be made does: the phone would otherwise be a new one at
// every start.
TEST_F(ProgramTest, ADeviceFolderThatCantKeepTheIdEndsTheProgram)
{
    auto const file = write("a-file", "not a folder");
    fs::create_directories(m_folder / "home");
    write("home/device", "not a folder either");
    auto const loop = m_folder / "loop";
    fs::create_directory_symlink("loop", loop);
    auto const loopedHome = m_folder / "looped-home";
    fs::create_directories(loopedHome);
    fs::create_directory_symlink("device", loopedHome / "device");
    std::string const looped = "(Too many levels of symbolic links)";
    struct Case {
        char const* name;
        std::string setting;
        std::string home;
        std::string folder;
        std::string why;
    };
    for (auto const& c : std::initializer_list<Case> {
             { "no such place", "MIRELLE_DEVICE_DIR=/proc/nope", "", "/proc/nope", "(No such file or directory)" },
             { "a file named", "MIRELLE_DEVICE_DIR=" + file.string(), "", file.string(), "(it is a file, not a folder)" },
             { "a file in the home", "", "", (m_folder / "home/device").string(), "(it is a file, not a folder)" },
             { "nothing written stays", "MIRELLE_DEVICE_DIR=/proc", "", "/proc", "(the ids written there can't be read back)" },
             { "a link to itself", "MIRELLE_DEVICE_DIR=" + loop.string(), "", loop.string(), looped },
             { "a folder inside one", "MIRELLE_DEVICE_DIR=" + (loop / "inside").string(), "", (loop / "inside").string(), looped },
             { "a home whose device is one", "", loopedHome.string(), (loopedHome / "device").string(), looped },
         }) {
        SCOPED_TRACE(c.name);
        m_environment.clear();
        if (!c.setting.empty())
            m_environment.push_back(c.setting);
        std::vector<std::string> arguments { "--script", write("device.txt", "device\n").string() };
        if (!c.home.empty())
            arguments.insert(arguments.end(), { "--home", c.home });
        auto const result = run(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "mirelle: can't keep the device id in " + c.folder + " " + c.why + ": the phone would be a new one at every start\n");
        EXPECT_EQ(result.out, "");
    }
}

// A hosts file that names some roles: the app finds those there and the rest on the embedded
// stand-in (the shake screen's chances come from its envelope server).
TEST_F(ProgramTest, AHostsFileNamingSomeRolesKeepsTheStandinForTheOthers)
{
    auto template_ = write("static-only.json", R"({"hosts": {"static": "http://127.0.0.1:1/static"}})");
    standin::Standin::Options options;
    options.hostsTemplate = template_;
    standin::Standin pictures(options);
    pictures.start();
    auto hosts = write("hosts.json", pictures.hostsFile());
    auto script = write("shake.txt", "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\ntap home_mask@2x.png\nuntil 今天还有5次机会哦 10\n");
    auto result = run({ "--fresh", "--verbose", "--script", script.string() }, hosts.string());
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.err.find("[envelope] GET /api/v2/prizeconfig?"), std::string::npos) << result.err;
    // The embedded stand-in serves no static role: its pictures come from the other server.
    EXPECT_EQ(result.err.find("[static]"), std::string::npos) << result.err;
}

// `gone` waits for a text to leave the screen: the intro wheel leaves after its last swipe;
// the shake screen's title never does (once the help picture over it is gone for good), and the
// script stops there.
TEST_F(ProgramTest, GoneWaitsForATextToLeaveTheScreen)
{
    auto left = run({ "--fresh", "--script", write("left.txt", "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\ntap home_mask@2x.png\nscreen\n").string() });
    ASSERT_EQ(left.status, 0) << left.out << left.err;
    EXPECT_EQ(left.out.find("home_wheel@2x.png 280x280", left.out.rfind("> screen\n")), std::string::npos) << left.out;

    auto stays = run({ "--script", write("stays.txt", "gone 摇红包 0.3\nscreen\n").string() });
    EXPECT_NE(stays.status, 0) << stays.out;
    EXPECT_NE(stays.out.find("\"摇红包\" was still on the screen after 0.3 s"), std::string::npos) << stays.out;
    EXPECT_EQ(stays.out.find("> screen"), std::string::npos) << stays.out;
}

// The console's own commands on the 320x480 phone on system 6, waiting only for a tip to go:
// the intro's 480-point help pages by drags, sounds, a field emptied, drags that go to the
// keyboard's bar and the wrong-password tip in front of what they name (the keyboard stays up),
// a picture-only button, a day change on the phone's clock, background and foreground, screens by
// route (one left by a drag back) and one through the list's network tip (a server down), the top
// row of those showing "5折", a server slow, a row's swipe menu closed by a touch beside the row;
// last, under a push's alert, a touch that would go to the alert, the start-up loader, which runs
// there, and a scroll, refused.
TEST_F(ProgramTest, TheConsoleReachScriptWalksThe480PointPhoneAndADayChange)
{
    auto result = runExample("console-reach.txt", { "--fresh", "--verbose", "--seed", "1", "--device", "phone480-6", "--timestamps" });
    ASSERT_EQ(result.status, 1) << result.out << result.err;
    for (auto const* line : {
             "] device phone480-6 (iPhone, 320x480 points, system 6.1)\n",
             "]   picture help1@2x.jpg 320x480\n",
             "] swiped left across ScrollView\n",
             "] dragged ImageView help2@2x.jpg by -320,0: the touch went to View at 0,0 320x480, which took it\n",
             "] played shake_sound.wav\n",
             "] emptied TextField #100\n",
             "] dragged Button \"忘记密码\" by 0,-150 (a person can't see it: covered by Toolbar), but the touch went to Toolbar at 0,220 320x44 in "
             "KeyboardWindow at 0,0 320x480, which does nothing with it\n",
             "]   field #100 \"\" placeholder \"请输入Mirelle账号\" (editing)\n",
             "] dragged Button \"忘记密码\" by 0,-100, but the touch went to KDProgressHud #103902, which does nothing with it\n",
             "] the phone's clock reads 2026-03-01 23:59:30 Sun (a new day)\n",
             "] the phone's clock reads 2026-03-02 00:00:30 Mon (a new day)\n",
             "] 2026-03-02 00:00:30 Mon\n",
             "] the app is in the background\n",
             "] the app is in front\n",
             "] opened VelmoDealDetail@VelmoDealDetailVCL\n",
             "] dragged Button \"意见反馈\" by 200,0: the navigation took the drag: the page followed the finger and slides out, back to the page below\n",
             "] the api server leaves its connections unanswered\n",
             "] tapped Label \"5折\" (one of 3 views showing \"5折\": the one at 100,143.8 16.5x13.2, seen whole): the touch went to View at 0,64 320x99, which "
             "took it\n",
             "] the api server answers 1 s late\n",
             "] a touch at (160,400) goes to VelmoMenuOverlayView at 0,20 320x460, which closes the open row's swipe menu and takes the touch no further\n",
             "] tapped at (160,400): VelmoMenuOverlayView at 0,20 320x460, which closed the open row's swipe menu and took the touch no further\n",
             "] tapped at (160,100): ",
             "] a touch at (160,100) goes to the alert (alert \"\" \"新红包到账\" buttons \"确定\") at ",
             "] > startup\n",
             "] the start-up loader asks for the configuration, the URL filter and the start banners\n",
         })
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n"
                                                            << result.out;
    // The deal page opens from the list's page through its network tip.
    auto const down = result.out.find("] the api server leaves its connections unanswered\n");
    EXPECT_NE(result.out.find("] opened VelmoDealDetail@VelmoDealDetailVCL\n", down), std::string::npos) << result.out;
    // The script's last line, the scroll under the alert, is refused and ends the run.
    auto const lines = occurrences(readFile(examplePath("console-reach.txt")), "\n");
    EXPECT_TRUE(std::regex_search(result.out,
        std::regex("\\] > scroll end\n\\[ *[0-9.]+\\] ! an alert is up \\(alert \"\" \"新红包到账\" buttons \"确定\"\\): a finger can't reach the list behind it\n"
                   "\\[ *[0-9.]+\\] ! the script stops at line "
            + std::to_string(lines) + "\n$")))
        << result.out;
    EXPECT_EQ(result.out.find("help1-568h@2x.jpg"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("[api] GET /v3/deals?ids=42&"), std::string::npos) << result.err;
}

// While the app is in the background the phone shows its home screen: `screen` says so, a tap
// is refused with the same line and fails the script; back in front, the app takes touches.
TEST_F(ProgramTest, InTheBackgroundThePhoneShowsItsHomeScreenAndRefusesTaps)
{
    auto result = run({ "--fresh", "--script", write("away.txt", "background\nscreen\nforeground\nswipe left\nbackground\ntapat 160 300\nscreen\n").string() });
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    std::string const away = "the app is in the background: the phone shows its home screen (foreground brings the app back)\n";
    EXPECT_NE(result.out.find("> screen\n" + away + "device phone568-8"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("> swipe left\nswiped left\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("> tapat 160 300\n! " + away + "! the script stops at line 6\n"), std::string::npos) << result.out;
}

// A new install's first screen (the intro wheel; on the 480-point phone the help pictures) is in
// no navigation: a list or a page opened from it would show over it with no way back, or not at
// all, so the commands that open one are refused there.
TEST_F(ProgramTest, TheFirstScreenOpensNoPage)
{
    struct Case {
        char const* device;
        char const* line;
        char const* says;
    };
    for (auto const& c : {
             Case { "phone568-8", "deals", "! deals: no page to open it from\n" },
             Case { "phone480-7", "route VelmoDealDetail@VelmoDealDetailVCL dealId=42", "! route: no page to open it from\n" },
         }) {
        auto result = run({ "--fresh", "--verbose", "--device", c.device, "--script", write("open.txt", std::string(c.line) + "\nscreen\n").string() });
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_NE(result.out.find(std::string("> ") + c.line + "\n" + c.says + "! the script stops at line 1\n"), std::string::npos) << result.out;
        EXPECT_EQ(result.err.find("/v3/deals?ids=42"), std::string::npos) << result.err;
    }
}

// On the 480-point phone the tab bar draws an opaque picture as its background, which lies over
// the foot of the shake screen: the sign-in and share buttons there don't show, the tree names the
// picture that covers them (a tap there would go to the tab under the finger), until the list is
// scrolled up to bring them out.
TEST_F(ProgramTest, TheTabBarsPictureHidesTheButtonsUnderItOnThe480PointPhone)
{
    auto script = write("foot.txt",
        "swipe left\ndrag help2@2x.jpg -320 0\ndrag help3@2x.jpg -320 0\ntap home_mask@2x.png\nscreen\ntree\nhit 103 448\nscroll end\nscreen\n");
    auto result = run({ "--fresh", "--device", "phone480-7", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 2u) << result.out;
    for (auto const* button : { "登录领红包", "告诉好友" }) {
        EXPECT_EQ(screens[0].find(button), std::string::npos) << screens[0];
        EXPECT_NE(screens[1].find("  button \"" + std::string(button) + "\"\n"), std::string::npos) << screens[1];
    }
    for (auto const* line : {
             "Button \"登录领红包\" title #FFFFFF at 48,428 110x40 (unseen: covered by View tab_middle_bg@2x.png)\n",
             "Button \"告诉好友\" title #FFFFFF at 170,428 130x40 (unseen: covered by View tab_middle_bg@2x.png)\n",
             "> hit 103 448\na touch at (103,448) goes to VelmoTabButton \"特卖\"",
         })
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n"
                                                            << result.out;
}

// On the shake screen's share popup: the untitled share buttons are named by their pictures; the
// tree gives each view's class, tag and frame (rounded to a tenth) and how much of a covered view
// still shows; hit says where a touch would go without touching (the greyed WeChat button of a
// phone without WeChat takes no touch: the panel behind it gets it); tapat says what it hit, and a
// point off the screen fails.
TEST_F(ProgramTest, TheTreeHitAndTapAtSayWhatShowsAndWhatTakesATouch)
{
    auto script = write("popup.txt",
        "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap 告诉好友\ntap 告诉好友\nscreen\ntree\nhit 61 280\ntapat 61 280\ntapat 9999 9999\nscreen\n");
    auto result = run({ "--fresh", "--script", script.string() });
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    for (auto const* line : {
             "tapped Button \"告诉好友\": the touch went to View at 0,0 320x1136, which took it\n",
             "\n  button [home_share_weixin_no@2x.png 50x50] #2238\n  button [home_share_pengyouquan_no@2x.png 50x50] #2239\n",
             "> tree\nWindow at 0,0 320x568 (key)\n",
             "          Button #2238 [home_share_weixin_no@2x.png 50x50] at 36,255 50x50\n",
             "          VelmoTabButton \"摇红包\" [tab_shake_selected@2x.png 28x28] (selected) bg clear title #E63955 at 106.7,503 106.7x65\n",
             "MarkupLabel \"今天还有5次机会哦\" at 0,344 320x24 (partly seen: 13% of it shows, the largest part left uncovered 20x24; covered by View)\n",
             "KDImageView home_shake@2x.png 150x200 at 85,124 150x200 (unseen: covered by View)\n",
             "> hit 61 280\na touch at (61,280) goes to View at 20,90 280x300\n",
             "> tapat 61 280\ntapped at (61,280): View at 20,90 280x300, which does nothing with it\n",
             "> tapat 9999 9999\n! (9999,9999) is off the screen (320x568 points)\n! the script stops at line 11\n",
         })
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n"
                                                            << result.out;
}

// On the app's own screens the console's finger reaches only what a person's could, and says
// what keeps it off: the address form's street field wholly behind the app's "提示" alert (after
// it took 100 of 300 characters), the password field under the wrong-password tip, on the
// 480-point phone the buttons under the keyboard's bar and keys, and the intro's wheel behind the
// update alert. Each refusal ends its script.
TEST_F(ProgramTest, TheFingerReachesOnlyWhatAPersonCould)
{
    std::string const intro = "swipe left\nswipe left\nswipe left\ngone home_wheel\n";
    std::string const signIn = intro + "tap 我的\ntap 我的\ntap 我的地址\ntype 100 13800138000\n";
    std::string street;
    for (int count = 0; count < 300; ++count)
        street += "深";
    // On the 480-point phone: the sign-in page with the keyboard up for the account field.
    std::string const keyboardUp = "swipe left\ndrag help2@2x.jpg -320 0\ndrag help3@2x.jpg -320 0\nshake\ntap 下次再说\ntap 登录领红包\nscroll end\ntap 登录领红包\n"
                                   "type 100 13800138000\n";
    struct Case {
        char const* name;
        std::vector<std::string> arguments;
        char const* environment;
        std::string script;
        std::vector<std::string> says;
    };
    Case const cases[] = {
        { "the street field behind the alert",
            {},
            nullptr,
            signIn + "type 101 hongbao88\ntap 登录\nuntil 王建国 10\nwait 3\ntap 添加新地址\ntype 104 " + street + "\ntap 保存\nclear 104\n",
            { ", which took 100 of 300 characters\n",
                "> clear 104\n! an alert is up (alert \"提示\" \"收货人不能为空\" buttons \"确认\"): a finger can't reach the field behind it\n" } },
        { "the password under the wrong-password tip",
            {},
            nullptr,
            signIn + "type 101 wrongpass\ntap 登录\ntype 101 x\n",
            { "> type 101 •\n! TextField #101 \"•••••••••\" is under KDProgressHud #103902 (showing \"手机号或密码错误\"), which takes the touch there: a "
              "finger can't reach it\n" } },
        { "the button under the keyboard",
            { "--device", "phone480-6" },
            nullptr,
            keyboardUp + "tree\ntap 使用第三方合作账号登录:Karvo\n",
            { "Button \"使用第三方合作账号登录:Karvo\" title #848484 at 10,272 300x30 (unseen: covered by the keyboard)\n", "\nkeyboard at 0,264 320x216\n",
                "> tap 使用第三方合作账号登录:Karvo\n! Button \"使用第三方合作账号登录:Karvo\" lies under the keyboard: a finger there presses its keys\n" } },
        { "the button under the keyboard's bar",
            { "--device", "phone480-6" },
            nullptr,
            keyboardUp + "tap 忘记密码\n",
            { "> tap 忘记密码\n! Button \"忘记密码\" is covered by Toolbar at 0,220 320x44 (showing \"隐藏键盘\"): a finger can't reach it\n" } },
        { "the wheel behind the update alert",
            {},
            "MIRELLE_STANDIN_OFFER_VERSION=1.2.0",
            "swipe left\n",
            { "> swipe left\n! an alert is up (alert \"升级提醒\" \"1. 摇红包更流畅\\n2. 修复了个人中心的若干问题\" buttons \"立即升级\" \"取消\"): a finger can't reach the screen behind it\n! the script stops at line 1\n" } },
    };
    for (auto const& c : cases) {
        m_environment.clear();
        if (c.environment)
            m_environment.push_back(c.environment);
        auto arguments = c.arguments;
        for (auto const* argument : { "--fresh", "--script" })
            arguments.push_back(argument);
        arguments.push_back(write("finger.txt", c.script).string());
        auto const result = run(arguments);
        EXPECT_EQ(result.status, 1) << c.name << "\n"
                                    << result.out;
        for (auto const& line : c.says)
            EXPECT_NE(result.out.find(line), std::string::npos) << c.name << ": " << line << "\n"
                                                                << result.out;
    }
}

// A tap on a disabled button (a web page's history back with no page to go back to) says so and
// fails the script.
TEST_F(ProgramTest, ATapOnADisabledButtonFails)
{
    auto script = write("disabled.txt", "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap home_mask@2x.png\nweb /m/h5/toast.html\nuntil 5元红包已放入您的账户 5\nwait 3\ntap common_webbar_back_gray_btn@2x.png\nscreen\n");
    auto result = run({ "--fresh", "--script", script.string() });
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("> tap common_webbar_back_gray_btn@2x.png\n! Button common_webbar_back_gray_btn@2x.png is disabled: the tap did nothing\n! the "
                              "script stops at line 9\n"),
        std::string::npos)
        << result.out;
}

// help lines up every description in one column, long usages and long descriptions included.
TEST_F(ProgramTest, HelpLinesUpItsDescriptions)
{
    auto result = run({ "--script", write("help.txt", "help\n").string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const lines = mirelle_testing::linesUpToBlank(result.out.substr(result.out.find('\n') + 1));
    ASSERT_GT(lines.size(), 40u) << result.out;
    auto const column = lines[0].find("show what the phone shows");
    ASSERT_NE(column, std::string::npos) << result.out;
    EXPECT_EQ(mirelle_testing::linesOutOfColumn(lines, column), std::vector<std::string> {});
    EXPECT_NE(result.out.find("  order PRODUCT alipay|weixin [COUNT]\n" + std::string(column, ' ') + "open the H5 pay page"), std::string::npos) << result.out;
}

// How the program runs on a terminal beside its home: with more arguments and settings
// (NAME=VALUE), and on a terminal of a size, an xterm, whose screen the test then reads.
struct TerminalSetup {
    std::vector<std::string> arguments;
    std::vector<std::string> settings;
    int rows = 0;
    int columns = 0;
};

// The program on a terminal of its own (a pseudo-terminal), typed at as a person would.
class Terminal {
public:
    // `locale` is the terminal's LANG; LC_ALL and LC_CTYPE are cleared so that it holds. With
    // `output`, the program's output goes to that file, its input and errors to the terminal.
    explicit Terminal(fs::path const& home, char const* locale = "C.UTF-8", fs::path const& output = {}, TerminalSetup const& setup = {})
        : m_screen(setup.rows > 0 ? setup.rows : 24, setup.columns > 0 ? setup.columns : 80)
    {
        winsize size {};
        size.ws_row = static_cast<unsigned short>(setup.rows);
        size.ws_col = static_cast<unsigned short>(setup.columns);
        m_child = forkpty(&m_fd, nullptr, nullptr, setup.rows > 0 ? &size : nullptr);
        if (m_child == 0) {
            if (setup.rows > 0)
                setenv("TERM", "xterm", 1);
            for (auto const& setting : setup.settings)
                putenv(strdup(setting.c_str()));
            if (!output.empty()) {
                int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (file < 0 || dup2(file, STDOUT_FILENO) < 0)
                    _exit(126);
                close(file);
            }
            unsetenv("MIRELLE_HOSTS");
            unsetenv("LC_ALL");
            unsetenv("LC_CTYPE");
            setenv("LANG", locale, 1);
            std::vector<char const*> arguments { mirelle_testing::programPath(), "--fresh", "--home", home.c_str() };
            for (auto const& argument : setup.arguments)
                arguments.push_back(argument.c_str());
            arguments.push_back(nullptr);
            execv(mirelle_testing::programPath(), const_cast<char* const*>(arguments.data()));
            _exit(127);
        }
    }
    ~Terminal()
    {
        if (m_child > 0 && !m_ended)
            kill(m_child, SIGKILL), waitpid(m_child, nullptr, 0);
        if (m_fd >= 0)
            close(m_fd);
    }
    bool started() const { return m_child > 0; }
    // Types `keys` as fast as the terminal takes them, reading what the program writes
    // meanwhile, so that a long paste can't stall on a full terminal either way.
    void type(std::string const& keys)
    {
        std::size_t sent = 0;
        while (sent < keys.size()) {
            pollfd entry { m_fd, POLLIN | POLLOUT, 0 };
            if (poll(&entry, 1, 60000) <= 0)
                return;
            if (entry.revents & POLLIN) {
                char buffer[4096];
                auto count = read(m_fd, buffer, sizeof(buffer));
                if (count <= 0)
                    return;
                took(buffer, count);
            }
            if (entry.revents & POLLOUT) {
                // A little at a time: the terminal's input queue is small.
                auto count = ::write(m_fd, keys.data() + sent, std::min<std::size_t>(keys.size() - sent, 256));
                if (count <= 0)
                    return;
                sent += static_cast<std::size_t>(count);
            }
        }
    }
    // Reads until `text` has come after what earlier calls read (a minute at most).
    bool expect(std::string const& text, double seconds = 60)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        while (m_seen.find(text, m_from) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            pollfd entry { m_fd, POLLIN, 0 };
            if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0)
                return false;
            char buffer[4096];
            auto count = read(m_fd, buffer, sizeof(buffer));
            if (count <= 0)
                return false;
            took(buffer, count);
        }
        m_from = m_seen.find(text, m_from) + text.size();
        return true;
    }
    // Reads until the screen shows what `shows` looks for (ten seconds at most).
    bool showsOnScreen(std::function<bool(mirelle_testing::TerminalScreen const&)> const& shows)
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!shows(m_screen)) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            pollfd entry { m_fd, POLLIN, 0 };
            if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0)
                return false;
            char buffer[4096];
            auto count = read(m_fd, buffer, sizeof(buffer));
            if (count <= 0)
                return false;
            took(buffer, count);
        }
        return true;
    }
    // The screen's row the cursor is on.
    std::string cursorRow() const { return m_screen.screen()[static_cast<std::size_t>(m_screen.cursorRow())]; }
    mirelle_testing::TerminalScreen const& screen() const { return m_screen; }
    int exitStatus()
    {
        int raw = 0;
        waitpid(m_child, &raw, 0);
        m_ended = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // The signal that ended the program (0 when it exited).
    int endingSignal()
    {
        int raw = 0;
        waitpid(m_child, &raw, 0);
        m_ended = true;
        return WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    }
    void signal(int number) { kill(m_child, number); }
    // Whether the terminal is in its own line mode, echoing what is typed (as a shell leaves it
    // for the program it starts).
    bool inLineMode() const
    {
        termios modes {};
        return tcgetattr(m_fd, &modes) == 0 && (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO);
    }
    std::string const& seen() const { return m_seen; }

private:
    void took(char const* bytes, ssize_t count)
    {
        m_seen.append(bytes, static_cast<std::size_t>(count));
        m_screen.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
    }

    int m_fd = -1;
    pid_t m_child = -1;
    bool m_ended = false;
    std::string m_seen;
    std::size_t m_from = 0;
    mirelle_testing::TerminalScreen m_screen;
};

// At the terminal: a command's name completes with Tab, the up arrow brings the last line back,
// Ctrl-C drops the line typed, and the program goes on to quit. (Ctrl-C during a command is
// ConsoleTest.AnInterruptEndsTheCommandNotTheConsole.)
TEST_F(ProgramTest, TheTerminalEditsCompletesRemembersAndTakesCtrlC)
{
    Terminal terminal(m_folder / "home");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    terminal.type("dev\t\r");
    ASSERT_TRUE(terminal.expect("device phone568-8")) << terminal.seen();
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    terminal.type("\x1b[A\r");
    ASSERT_TRUE(terminal.expect("device phone568-8")) << terminal.seen();
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    terminal.type("tap nothing-at-all\x03");
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    terminal.type("quit\r");
    EXPECT_EQ(terminal.exitStatus(), 0) << terminal.seen();
    EXPECT_EQ(terminal.seen().find("nothing-at-all\r\n!"), std::string::npos) << "the dropped line ran: " << terminal.seen();
}

// Chinese typed at a UTF-8 terminal reaches the command whole, whatever locale the terminal's
// environment names: the line comes back from history, and Backspace takes a whole character.
TEST_F(ProgramTest, ChineseTypedAtTheTerminalReachesTheCommand)
{
    for (char const* locale : { "C.UTF-8", "C", "POSIX" }) {
        SCOPED_TRACE(locale);
        Terminal terminal(m_folder / ("home-" + std::string(locale)), locale);
        ASSERT_TRUE(terminal.started());
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        // "的" typed twice, then one Backspace: the line is "tap 我的" (the new install's wheel
        // covers the tabs, so the console names what it looked for).
        terminal.type("tap 我的的\x7f\r");
        ASSERT_TRUE(terminal.expect("pictured \"我的\"\r\n")) << terminal.seen();
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        terminal.type("\x1b[A\r");
        ASSERT_TRUE(terminal.expect("pictured \"我的\"\r\n")) << terminal.seen();
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        // Two words: the field's name and the text (there is no field 100 on this screen).
        terminal.type("type 100 张三\r");
        ASSERT_TRUE(terminal.expect("no field is tagged or named \"100\"")) << terminal.seen();
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        terminal.type("quit\r");
        EXPECT_EQ(terminal.exitStatus(), 0) << terminal.seen();
    }
}

// A line of any length typed at the terminal reaches the command whole, and the program goes on:
// a 4 KB line, a street address of 360 Chinese characters (1,080 bytes) and an 8 KB line, each
// past the 1,024 bytes where the line editor's buffers grow. Memory must stay sound meanwhile: a
// write through a stale pointer inside the editor (libedit's readline emulation did that) breaks
// the C library's heap and ends the program here. The sanitizers see only instrumented code, so
// they don't see a write the uninstrumented libedit makes; valgrind does.
TEST_F(ProgramTest, ALongLineTypedAtTheTerminalIsTakenWhole)
{
    Terminal terminal(m_folder / "home");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    std::string address;
    for (int i = 0; i < 40; ++i)
        address += "北京市朝阳区建国路";
    for (auto const& name : { std::string(4092, 'x'), address, std::string(8000, 'y') }) {
        terminal.type("tap " + name + "\r");
        ASSERT_TRUE(terminal.expect("! nothing on the screen is tagged, titled or pictured \"" + name + "\"\r\n")) << terminal.seen().substr(0, 400);
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen().substr(0, 400);
    }
    // History brings the address back whole, from behind the longest line.
    terminal.type("\x1b[A\x1b[A\r");
    ASSERT_TRUE(terminal.expect("pictured \"" + address + "\"\r\n")) << terminal.seen().substr(0, 400);
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen().substr(0, 400);
    terminal.type("device\r");
    ASSERT_TRUE(terminal.expect("device phone568-8")) << terminal.seen().substr(0, 400);
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen().substr(0, 400);
    terminal.type("quit\r");
    EXPECT_EQ(terminal.exitStatus(), 0) << terminal.seen().substr(terminal.seen().size() > 2000 ? terminal.seen().size() - 2000 : 0);
}

// With its output in a file (mirelle > out.txt), the program still reads the terminal: the
// prompt and the typing show there, Ctrl-C drops the line typed, a command runs, Ctrl-C ends a
// wait for a text (the terminal shows it, and the prompt comes on the next line; what was typed
// ahead is dropped), and Ctrl-D ends the program; the file holds each command as a script's run
// shows it, and what it said: the wait was interrupted, not run out.
TEST_F(ProgramTest, WithItsOutputInAFileTheTerminalStillDrivesIt)
{
    auto const output = m_folder / "out.txt";
    Terminal terminal(m_folder / "home", "C.UTF-8", output);
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    terminal.type("tap nothing-at-all\x03");
    ASSERT_TRUE(terminal.expect("^C\r\nmirelle> ")) << terminal.seen();
    terminal.type("dev\t\r");
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    terminal.type("until 没有这种字 60\r");
    ASSERT_TRUE(terminal.expect("until 没有这种字 60\r\n")) << terminal.seen();
    terminal.type("tap typed-ahead\r\x03");
    ASSERT_TRUE(terminal.expect("^C\r\nmirelle> ", 30)) << terminal.seen();
    terminal.type("\x04");
    EXPECT_EQ(terminal.exitStatus(), 0) << terminal.seen();
    auto const written = readFile(output);
    EXPECT_EQ(written.rfind("mirelle 0", 0), 0u) << written;
    EXPECT_NE(written.find("\n> device\ndevice phone568-8 ("), std::string::npos) << written;
    EXPECT_TRUE(written.ends_with("\n> until 没有这种字 60\n! interrupted\n")) << written;
    for (auto const* dropped : { "nothing-at-all", "typed-ahead" })
        EXPECT_EQ(written.find(dropped), std::string::npos) << "the dropped line ran: " << written;
    EXPECT_EQ(terminal.seen().find("device phone568-8 ("), std::string::npos) << "the output went to the terminal: " << terminal.seen();
}

// The console keeps the terminal out of its line mode while it runs; a crash or a kill gives it
// back as the program found it, with or without the crash report's handlers.
TEST_F(ProgramTest, ACrashOrAKillGivesTheTerminalBack)
{
    struct Case {
        char const* name;
        char const* keys;
        int signal;
    };
    for (auto const& c : std::initializer_list<Case> {
             { "crash", "crash\r", SIGABRT },
             { "crash-report", "crashhandler\rcrash\r", SIGABRT },
             { "kill", "", SIGTERM },
         }) {
        SCOPED_TRACE(c.name);
        Terminal terminal(m_folder / (std::string("home-") + c.name));
        ASSERT_TRUE(terminal.started());
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        EXPECT_FALSE(terminal.inLineMode());
        if (*c.keys)
            terminal.type(c.keys);
        else
            terminal.signal(c.signal);
        EXPECT_EQ(terminal.endingSignal(), c.signal) << terminal.seen();
        EXPECT_TRUE(terminal.inLineMode());
    }
}

// A line typed or pasted while a command runs is taken whole at the next prompt, however long
// (the terminal's own line mode keeps 4,095 bytes of a line and drops the rest and its Enter),
// and the lines typed ahead run in turn: a 6,000-byte line, a 5,400-byte Chinese one, a command.
TEST_F(ProgramTest, LinesTypedWhileACommandRunsAreTakenWholeAtTheNextPrompt)
{
    Terminal terminal(m_folder / "home");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    std::string address;
    for (int i = 0; i < 200; ++i)
        address += "北京市朝阳区建国路";
    std::string const name(6000, 'x');
    terminal.type("wait 2\r");
    ASSERT_TRUE(terminal.expect("wait 2\r\n")) << terminal.seen();
    terminal.type("tap " + name + "\rtap " + address + "\rdevice\r");
    auto const tail = [&] { return terminal.seen().substr(terminal.seen().size() > 600 ? terminal.seen().size() - 600 : 0); };
    for (auto const& said : { "pictured \"" + name + "\"\r\n", "pictured \"" + address + "\"\r\n", std::string("device phone568-8 (") })
        ASSERT_TRUE(terminal.expect(said)) << tail();
    ASSERT_TRUE(terminal.expect("mirelle> ")) << tail();
    terminal.type("quit\r");
    EXPECT_EQ(terminal.exitStatus(), 0) << tail();
}

// An Esc or a Ctrl-V at the prompt waits for the key after it while the phone runs on: a
// reminder fires meanwhile, its line goes on a line of its own below the text typed, and the
// prompt and that text come again below it. The next key then completes the Esc (Esc b: a word
// back) or is taken as it is after the Ctrl-V (a Tab, not a completion).
TEST_F(ProgramTest, EscAndCtrlVAtThePromptLetThePhoneRunOn)
{
    struct Case {
        char const* name;
        char const* pending;
        char const* then;
        char const* says;
    };
    for (auto const& c : std::initializer_list<Case> {
             { "esc", "\x1b", "bX\r", "! unknown command \"Xdev\"" },
             { "ctrl-v", "\x16", "\t\r", "! unknown command \"dev\"" },
         }) {
        SCOPED_TRACE(c.name);
        Terminal terminal(m_folder / (std::string("home-") + c.name));
        ASSERT_TRUE(terminal.started());
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        // A reminder is asked for on a page of the app, past the first start's wheel and help.
        for (auto const* line : { "swipe left\r", "swipe left\r", "swipe left\r", "gone home_wheel\r", "tap home_mask@2x.png\r" }) {
            terminal.type(line);
            ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        }
        // Five minutes before the sale, four seconds from now, the phone hands the app the reminder.
        terminal.type("date 2026-03-01 19:54:56\r");
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        terminal.type("remind 880112 2026-03-01 20:00:00\r");
        ASSERT_TRUE(terminal.expect("the phone will remind of deal 880112 at 2026-03-01 19:55:00")) << terminal.seen();
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        terminal.type(std::string("dev") + c.pending);
        ASSERT_TRUE(terminal.expect("dev\r\nthe phone hands the app in front its notification: 您设置的1个在20点开卖的宝贝，将在5分钟后开卖！\r\nmirelle> dev", 30))
            << terminal.seen();
        terminal.type(c.then);
        ASSERT_TRUE(terminal.expect(c.says)) << terminal.seen();
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        terminal.type("quit\r");
        EXPECT_EQ(terminal.exitStatus(), 0) << terminal.seen();
    }
}

// The rows of the screen from the one that starts with `first` to the one before the one that
// starts with `end` (to the last row when `end` is empty), joined: a line as the terminal wraps it.
std::string rowsFrom(std::vector<std::string> const& rows, std::string const& first, std::string const& end = {})
{
    auto at = std::find_if(rows.begin(), rows.end(), [&](std::string const& row) { return row.starts_with(first); });
    std::string joined;
    for (; at != rows.end() && (end.empty() || !at->starts_with(end)); ++at)
        joined += *at;
    return joined;
}

// A line taller than the terminal (12 KB pasted on a 200x50 one) keeps the prompt and the line
// readable: the screen shows the prompt, how much of the line lies above and the rows up to the
// cursor; at the line's start, the prompt with the first rows and how much lies below; a key
// typed there shows where it went; and once entered, the prompt and the whole line stand in the
// terminal's scrollback, above what the command said, which took the line whole.
TEST_F(ProgramTest, ALineTallerThanTheTerminalKeepsThePromptAndTheLineReadable)
{
    Terminal terminal(m_folder / "home", "C.UTF-8", {}, { .rows = 50, .columns = 200 });
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.expect("mirelle> ", 30)) << terminal.seen();
    std::string name;
    for (int i = 0; i < 2000; ++i) {
        char part[8];
        std::snprintf(part, sizeof(part), "%05d,", i);
        name += part;
    }
    // "ap ..." pasted; the "t" typed at its start at the end.
    std::string const pasted = "ap " + name;
    terminal.type(pasted);
    auto const above = [](std::string const& row) {
        std::smatch number;
        static std::regex const mark(R"(^mirelle> \[(\d+) more characters above\]$)");
        return std::regex_match(row, number, mark) ? std::stoul(number[1]) : 0ul;
    };
    ASSERT_TRUE(terminal.showsOnScreen([&](auto const& screen) {
        auto const rows = screen.screen();
        auto const mark = std::find_if(rows.begin(), rows.end(), [&](auto const& row) { return above(row) > 0; });
        return mark != rows.end() && rowsFrom(rows, *mark).ends_with("01999,");
    })) << terminal.seen().substr(0, 600);
    auto rows = terminal.screen().screen();
    auto const mark = *std::find_if(rows.begin(), rows.end(), [&](auto const& row) { return above(row) > 0; });
    EXPECT_EQ(rowsFrom(rows, mark).substr(mark.size()), pasted.substr(above(mark)));
    // The rows shown fill the screen but one, from the mark down, with the cursor after the line.
    EXPECT_EQ(rows.end() - std::find(rows.begin(), rows.end(), mark), 49);
    EXPECT_EQ(terminal.cursorRow(), rows[static_cast<std::size_t>(terminal.screen().cursorRow())]);
    EXPECT_TRUE(terminal.cursorRow().ends_with("01999,")) << terminal.cursorRow();

    // Ctrl-A: the line's start under the prompt, and the mark of what lies below.
    terminal.type("\x01");
    std::regex const below(R"(^\[(\d+) more characters below\]$)");
    ASSERT_TRUE(terminal.showsOnScreen([&](auto const& screen) {
        auto const shown = screen.screen();
        return std::any_of(shown.begin(), shown.end(), [&](auto const& row) { return std::regex_match(row, below); })
            && screen.cursorColumn() == 9 && shown[static_cast<std::size_t>(screen.cursorRow())].starts_with("mirelle> ap 00000,");
    })) << terminal.seen().substr(terminal.seen().size() - 600);
    rows = terminal.screen().screen();
    auto const last = *std::find_if(rows.begin(), rows.end(), [&](auto const& row) { return std::regex_match(row, below); });
    auto const startRow = rowsFrom(rows, "mirelle> ap 00000,", "[");
    std::smatch number;
    std::regex_match(last, number, below);
    EXPECT_EQ(startRow, "mirelle> " + pasted.substr(0, pasted.size() - std::stoul(number[1])));
    EXPECT_EQ(rows.end() - std::find(rows.begin(), rows.end(), last), 1) << "the mark is the last row";

    // A key typed there shows there.
    terminal.type("t");
    ASSERT_TRUE(terminal.showsOnScreen([&](auto const& screen) {
        auto const shown = screen.screen();
        return std::any_of(shown.begin(), shown.end(), [&](auto const& row) { return std::regex_match(row, below); })
            && screen.cursorColumn() == 10 && shown[static_cast<std::size_t>(screen.cursorRow())].starts_with("mirelle> tap 00000,00001,");
    })) << terminal.seen().substr(terminal.seen().size() - 600);

    terminal.type("\r");
    ASSERT_TRUE(terminal.expect("pictured \"" + name + "\"\r\n", 30)) << terminal.seen().substr(terminal.seen().size() - 600);
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen().substr(terminal.seen().size() - 600);
    auto const everything = terminal.screen().everything();
    EXPECT_EQ(rowsFrom(everything, "mirelle> tap 00000,", "! nothing"), "mirelle> tap " + name);
    terminal.type("quit\r");
    EXPECT_EQ(terminal.exitStatus(), 0);
}

// A line that grows past the terminal a paste at a time, Chinese on a terminal of an odd width
// (a wide character that doesn't fit at a row's end goes on the next row), is drawn from where
// the editor drew it: no row of the editor's drawing is left above the prompt; emptied, the line
// is the editor's again, under the same prompt.
TEST_F(ProgramTest, ALineGrowingPastTheTerminalIsDrawnWhereItWas)
{
    Terminal terminal(m_folder / "home", "C.UTF-8", {}, { .rows = 24, .columns = 79 });
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.expect("mirelle> ", 30)) << terminal.seen();
    std::string address;
    for (int i = 0; i < 60; ++i)
        address += "北京市朝阳区建国路";
    auto const promptRows = [](mirelle_testing::TerminalScreen const& screen) {
        auto const rows = screen.screen();
        return std::count_if(rows.begin(), rows.end(), [](auto const& row) { return row.starts_with("mirelle>"); });
    };
    // 540 characters, 14 rows: the editor draws them.
    terminal.type("tap " + address);
    ASSERT_TRUE(terminal.showsOnScreen([&](auto const&) { return terminal.cursorRow().ends_with("建国路"); })) << terminal.seen();
    ASSERT_EQ(promptRows(terminal.screen()), 1);
    // 1,080 more: too tall.
    terminal.type(address + address);
    ASSERT_TRUE(terminal.showsOnScreen([&](auto const& screen) {
        auto const rows = screen.screen();
        return std::any_of(rows.begin(), rows.end(), [](auto const& row) { return row.find("more characters above]") != std::string::npos; })
            && terminal.cursorRow().ends_with("建国路");
    })) << terminal.seen();
    auto rows = terminal.screen().screen();
    auto const mark = std::find_if(rows.begin(), rows.end(), [](auto const& row) { return row.starts_with("mirelle> ["); });
    ASSERT_NE(mark, rows.end());
    EXPECT_EQ(promptRows(terminal.screen()), 1);
    EXPECT_EQ(rows.end() - mark, 23);
    // The rows above the line are what was there before it: the first screen's.
    for (auto row = rows.begin(); row != mark; ++row)
        EXPECT_EQ(row->find("建国路"), std::string::npos) << *row;

    terminal.type("\x15");
    ASSERT_TRUE(terminal.showsOnScreen([&](auto const& screen) { return terminal.cursorRow() == "mirelle>" && screen.cursorColumn() == 9; }))
        << terminal.seen().substr(terminal.seen().size() - 400);
    rows = terminal.screen().screen();
    EXPECT_EQ(promptRows(terminal.screen()), 1);
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](auto const& row) { return row.find("建国路") != std::string::npos; }));
    terminal.type("quit\r");
    EXPECT_EQ(terminal.exitStatus(), 0);
}

// Ctrl-R searches the lines entered before for the text typed after it, Chinese or not, a key at
// a time or pasted: 红 then 包 find "tap 红包雨" (the editor's own search took 包 for a key and
// ended, so Enter ran "tap 包红包雨"); Ctrl-R again finds an older line; Backspace takes a
// character back; Ctrl-G gives back the line the search started from.
TEST_F(ProgramTest, CtrlRSearchesForEveryCharacterTyped)
{
    Terminal terminal(m_folder / "home", "C.UTF-8", {}, { .rows = 24, .columns = 80 });
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.expect("mirelle> ", 30)) << terminal.seen();
    for (auto const* line : { "tap 红包雨", "tap 红包", "device" }) {
        terminal.type(std::string(line) + "\r");
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    }
    auto const showsAtCursor = [&](std::string const& row, int column) {
        return terminal.showsOnScreen([&](auto const& screen) {
            return screen.screen()[static_cast<std::size_t>(screen.cursorRow())] == row && screen.cursorColumn() == column;
        });
    };
    terminal.type("\x12");
    ASSERT_TRUE(showsAtCursor("(search)`':", 12)) << terminal.cursorRow();
    terminal.type("红");
    ASSERT_TRUE(showsAtCursor("(search)`红': tap 红包", 18)) << terminal.cursorRow();
    terminal.type("包");
    ASSERT_TRUE(showsAtCursor("(search)`红包': tap 红包", 20)) << terminal.cursorRow();
    terminal.type("\x12");
    ASSERT_TRUE(showsAtCursor("(search)`红包': tap 红包雨", 20)) << terminal.cursorRow();
    terminal.type("\x12");
    ASSERT_TRUE(showsAtCursor("(failed search)`红包': tap 红包雨", 27)) << terminal.cursorRow();
    terminal.type("\r");
    ASSERT_TRUE(terminal.expect("pictured \"红包雨\"\r\n")) << terminal.seen();
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();

    // Pasted at once; Backspace; Ctrl-G back to the line typed before the search.
    terminal.type("dev\x12");
    ASSERT_TRUE(showsAtCursor("(search)`': dev", 15)) << terminal.cursorRow();
    terminal.type("包雨");
    ASSERT_TRUE(showsAtCursor("(search)`包雨': tap 红包雨", 22)) << terminal.cursorRow();
    terminal.type("\x7f");
    ASSERT_TRUE(showsAtCursor("(search)`包': tap 红包雨", 20)) << terminal.cursorRow();
    terminal.type("\x07");
    ASSERT_TRUE(showsAtCursor("mirelle> dev", 12)) << terminal.cursorRow();
    terminal.type("ice\r");
    ASSERT_TRUE(terminal.expect("device phone568-8")) << terminal.seen();
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    terminal.type("quit\r");
    EXPECT_EQ(terminal.exitStatus(), 0);
    EXPECT_EQ(terminal.seen().find("包红包雨"), std::string::npos) << terminal.seen();
}

// Nothing typed at the prompt reaches the line editor's own command line (Esc x, Esc X): what is
// typed after it goes to the console, which runs it or refuses it with a word, and the editor's
// keys stay bound (a "bind -e" typed into that command line made every later line run as "999~").
// A command refused as unknown shows the control characters in its name, as the prompt shows them.
TEST_F(ProgramTest, TheEditorsOwnCommandLineIsOutOfReach)
{
    for (auto const* keys : { "\x1bx", "\x1bX" }) {
        SCOPED_TRACE(keys + 1);
        Terminal terminal(m_folder / (std::string("home-") + (keys + 1)), "C.UTF-8", {}, { .settings = { "EDITRC=/nonexistent" }, .rows = 24, .columns = 80 });
        ASSERT_TRUE(terminal.started());
        ASSERT_TRUE(terminal.expect("mirelle> ", 30)) << terminal.seen();
        terminal.type(std::string(keys) + "bind -e\r");
        ASSERT_TRUE(terminal.expect("! unknown command \"bind\" (help lists them)", 10)) << terminal.seen();
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        terminal.type("device\r");
        ASSERT_TRUE(terminal.expect("device phone568-8", 10)) << terminal.seen();
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        // Ctrl-V Ctrl-U types the control character into the line: the name is unknown for it.
        terminal.type("\x16\x15quit\r");
        ASSERT_TRUE(terminal.expect("! unknown command \"^Uquit\" (help lists them)", 10)) << terminal.seen();
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        terminal.type("quit\r");
        EXPECT_EQ(terminal.exitStatus(), 0) << terminal.seen();
    }
}

// With --verbose the stand-in's lines on stderr, and the app's log lines, come while the prompt
// is up too (a reply a slow server sends after Ctrl-C ended the command that asked): each goes on
// a line of its own below the text typed, and the prompt and that text come again under it.
TEST_F(ProgramTest, TheStandinsLinesGoBelowTheTextTyped)
{
    Terminal terminal(m_folder / "home", "C.UTF-8", {}, { .arguments = { "--verbose" } });
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.expect("mirelle> ", 30)) << terminal.seen();
    terminal.type("server api slow 2\r");
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    terminal.type("startup\r");
    ASSERT_TRUE(terminal.expect("the start-up loader asks")) << terminal.seen();
    terminal.type("\x03");
    ASSERT_TRUE(terminal.expect("! interrupted\r\nmirelle> ")) << terminal.seen();
    terminal.type("dev");
    ASSERT_TRUE(terminal.expect("dev\r\n[api] GET /", 10)) << terminal.seen();
    ASSERT_TRUE(terminal.expect(" -> 200\r\n")) << terminal.seen();
    ASSERT_TRUE(terminal.expect("mirelle> dev")) << terminal.seen();
    terminal.type("ice\r");
    ASSERT_TRUE(terminal.expect("device phone568-8", 10)) << terminal.seen();
    terminal.type("quit\r");
    EXPECT_EQ(terminal.exitStatus(), 0);
    EXPECT_EQ(terminal.seen().find("dev["), std::string::npos) << terminal.seen();
}

// A road of the app to what keeps a finger from the screen, and the command a finger couldn't do
// there: refused with the line it ends on, and the servers never asked what it would have asked.
struct Refused {
    char const* road;
    char const* line;
    std::string says;
    char const* neverAsked;
};
void expectRefused(std::vector<Refused> const& cases, std::function<mirelle_testing::ProgramRun(std::string const&)> const& run)
{
    for (auto const& c : cases) {
        SCOPED_TRACE(c.line);
        auto const result = run(std::string(c.road) + c.line + "\n");
        EXPECT_EQ(result.status, 1) << result.out << result.err;
        EXPECT_NE(result.out.find("> " + std::string(c.line) + "\n" + c.says + "! the script stops at line "), std::string::npos) << result.out;
        if (*c.neverAsked) {
            EXPECT_EQ(result.err.find(c.neverAsked), std::string::npos) << result.err;
        }
    }
}

// The intro's three swipes to the shake screen, as a new install's first screen shows the wheel.
constexpr char const* pastTheWheel = "swipe left\nswipe left\nswipe left\ngone home_wheel\n";

// back taps only a back button a finger reaches: under the wrong-password tip, which takes every
// touch, it doesn't close the sign-in page; the intro's wheel has none.
TEST_F(ProgramTest, BackIsRefusedWhereNoFingerReachesABackButton)
{
    std::string const signIn = std::string(pastTheWheel) + "tap 我的\ntap 我的\ntap 我的地址\ntype 100 13800138000\ntype 101 wrongpass\ntap 登录\n";
    expectRefused(
        {
            { "", "back", "! there is no back button on the screen (QNLauchRotateVCL, in front, has none)\n", "" },
            { signIn.c_str(), "back",
                "! the back button (Button common_goback_btn@2x.png at 5,24 36x36) is under KDProgressHud #103902 (showing \"手机号或密码错误\"), which takes "
                "the touch there: a finger can't reach it\n",
                "" },
        },
        [&](std::string const& script) { return run({ "--fresh", "--verbose", "--script", write("road.txt", script).string() }); });
}

// scroll, bar, pick and the commands that open a screen are refused under what a finger would meet
// first: the deal list's first-favourite guide, a push's alert, the app's own 提示 alert over the
// address form's region wheels, and the personal centre's 升级提醒 at launch. The list loads no
// second page and the brand sales don't load.
TEST_F(ProgramTest, ListsWheelsBarsAndNewScreensAreRefusedUnderWhatAFingerMeetsFirst)
{
    auto const road = [](std::string const& steps) { return std::string(pastTheWheel) + steps; };
    auto const guide = road("tap home_mask@2x.png\ndeals\nuntil 雪纺连衣裙 10\ntap 雪纺连衣裙\nuntil 登录领积分 5\ntap 取消\nuntil 韩版修身雪纺连衣裙 5\nback\n");
    auto const push = road("tap 特卖\ntap 特卖\nuntil 雪纺连衣裙 10\npush {\"aps\":{\"alert\":\"新红包到账\"}}\n");
    auto const regions = road("tap 我的\ntap 我的\ntap 我的地址\ntype 100 13800138000\ntype 101 hongbao88\ntap 登录\nuntil 王建国 10\nwait 3\n"
                              "tap 添加新地址\ntype 100 张三丰\ntap 101\ntap 保存\nuntil 手机号码不能为空 5\n");
    std::string const pushAlert = "! an alert is up (alert \"\" \"新红包到账\" buttons \"确定\"): a finger can't reach ";
    expectRefused(
        {
            { guide.c_str(), "scroll end",
                "! the list (TableView at 0,64 320x504) is under View at 0,0 320x568 (showing common_tip_list_favorite.png), which takes the touch there: a "
                "finger can't reach it\n",
                "deals?page=2" },
            { push.c_str(), "bar 品牌特卖", pushAlert + "the title bar behind it\n", "branddeals" },
            { regions.c_str(), "pick 广东", "! an alert is up (alert \"提示\" \"手机号码不能为空\" buttons \"确认\"): a finger can't reach the picker behind it\n", "" },
        },
        [&](std::string const& script) { return run({ "--fresh", "--verbose", "--script", write("road.txt", script).string() }); });

    m_environment.push_back("MIRELLE_STANDIN_OFFER_VERSION=1.2.0");
    expectRefused(
        { { "", "deals",
            "! an alert is up (alert \"升级提醒\" \"1. 摇红包更流畅\\n2. 修复了个人中心的若干问题\" buttons \"立即升级\" \"取消\"): a finger can't reach the app behind "
            "it\n",
            "/api/v2/deals" } },
        [&](std::string const& script) { return run({ "--fresh", "--verbose", "--script", write("road.txt", script).string() }); });
}

// What a page's button does goes only where a finger reaches the page, as a tap would: a script
// under the dialog page's own alert and under the deal page's share sheet, an answer on the
// authorisation page under a push's alert (the network never hears it), a reminder with the app
// in the background (none is scheduled). A row scrolled out of the personal centre's list is no
// target: the tap says so and which list to scroll, and the tab bar where the row would lie gets no
// touch.
TEST_F(ProgramTest, PageButtonsRemindersAndUnseenRowsAreRefusedWhereAFingerCantAct)
{
    auto const road = [](std::string const& steps) { return std::string(pastTheWheel) + "tap home_mask@2x.png\n" + steps; };
    auto const dialog = road("web /m/h5/dialog.html\nuntil 确定使用 5\n");
    auto const sheet = road("deals\nuntil 雪纺连衣裙 10\ntap 雪纺连衣裙\nuntil 登录领积分 5\ntap 取消\nuntil 韩版修身雪纺连衣裙 5\ntap wap_more_btn@2x.png\ntap 分享\n");
    auto const authorisation = road("authorize sina\npush {\"aps\":{\"alert\":\"新红包到账\"}}\n");
    auto const background = road("background\n");
    auto const centre = road("tap 我的\n");
    expectRefused(
        {
            { dialog.c_str(), "script document.title=\"A\"",
                "! an alert is up (alert \"确定使用 5 元红包提交订单吗？\" buttons \"再想想\" \"提交订单\"): a finger can't reach the page behind it\n", "" },
            { sheet.c_str(), "script buy()",
                "! the web page (KDProgressBarWebView at 0,64 320x440) is under View at 0,0 320x568 (showing \"微信\"), which takes the touch there: a finger "
                "can't reach it\n",
                "" },
            { authorisation.c_str(), "approve", "! an alert is up (alert \"\" \"新红包到账\" buttons \"确定\"): a finger can't reach the page behind it\n",
                "authorize/approve?" },
            { background.c_str(), "remind 42 2030-01-01 10:00:00",
                "! the app is in the background: the phone shows its home screen (foreground brings the app back)\n", "" },
            { centre.c_str(), "tap 关于我们",
                "! a person can't see Label \"关于我们\" (outside the clipping TableView): a finger can't reach it; scroll the list (TableView at 0,64 "
                "320x439) to bring it into sight first\n",
                "" },
        },
        [&](std::string const& script) { return run({ "--fresh", "--verbose", "--script", write("road.txt", script).string() }); });
}

// A drag moves as a finger's: on a pushed page a sideways drag of 200 points takes the page back
// and one of 40 slides it back into place; a swipe is too quick for it. Nothing drags back on the
// first page (a drag across a row doesn't tap it either), on the sign-in page or on the tablet.
TEST_F(ProgramTest, ASidewaysDragTakesAPushedPageBackWhereThePhoneLetsIt)
{
    auto const road = [](std::string const& steps) { return std::string(pastTheWheel) + "tap home_mask@2x.png\n" + steps; };
    std::string const about = "route QNAboutApp@QNAboutAppVCL\n";
    std::string const taken = "the navigation took the drag";
    std::string const feedback = "dragged Button \"意见反馈\" by ";
    struct Case {
        char const* device;
        std::string steps;
        // The drag's line, and a line of the screen afterwards and one not on it.
        std::string said;
        char const* shows;
        char const* gone;
    } const cases[] = {
        { "phone568-8", about + "drag 意见反馈 200 0\n", feedback + "200,0: " + taken + ": the page followed the finger and slides out, back to the page below",
            "\"摇红包\"", "\"关于我们\"" },
        { "phone568-8", about + "drag 意见反馈 40 0\n",
            feedback + "40,0: " + taken + ": the page followed the finger and slides back into place (let go further than 50 points along, it goes back)",
            "\"关于我们\"", "\"摇红包\"" },
        { "phone568-8", "tap 我的\ndrag 我的订单 140 0\n",
            "dragged Label \"我的订单\" by 140,0: the touch went to View at 0,267 320x44; " + taken + ", but there is no page below to go back to", "\"个人中心\"",
            "\"用户登录\"" },
        { "phone568-8", "tap 我的\ntap 点击登录，查看我的红包\ndrag 忘记密码 200 0\n",
            "dragged Button \"忘记密码\" by 200,0: " + taken + ", but this page doesn't drag back", "\"用户登录\"", "\"个人中心\"" },
        { "tablet-8", about + "drag 意见反馈 200 0\n", feedback + "200,0: " + taken + ", but on a tablet no page drags back", "\"关于我们\"", "\"摇红包\"" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.steps);
        auto const result = run({ "--fresh", "--device", c.device, "--script", write("road.txt", road(c.steps) + "screen\n").string() });
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_NE(result.out.find("\n" + c.said + "\n"), std::string::npos) << result.out;
        auto const screen = screensOf(result.out).back();
        EXPECT_NE(screen.find(c.shows), std::string::npos) << screen;
        EXPECT_EQ(screen.find(c.gone), std::string::npos) << screen;
    }

    expectRefused({ { road(about).c_str(), "swipe right",
                      "! swipe: nothing on the screen takes a swipe right; a swipe is too quick for the page to go back (the navigation takes a drag under 600 "
                      "points a second): drag a view of the page right at a finger's pace (drag TEXT 200 0)\n",
                      "" } },
        [&](std::string const& script) { return run({ "--fresh", "--script", write("road.txt", script).string() }); });
}

// Every route `route` opens is a page a person can use and leave, on the phone and on the tablet:
// each here opens with what its page needs and is left by its back button or its own 关闭 (the
// first-order page, presented full-screen, by its close button); the rest are refused naming
// their road (RouteRulesTests), as two show here.
struct RoutedPage {
    char const* route;
    char const* leave;
};
std::vector<RoutedPage> const& routedPages()
{
    static std::vector<RoutedPage> const pages {
        { "KDBWebViewCTL@QNFirstOrderRewardVCL url=/m/h5/commands.html", "tap 关闭" },
        { "KDBWebViewCTL@QNInteractionWapWebVCL url=/m/h5/commands.html title=会员", "back" },
        { "KDBWebViewCTL@VelmoInteractionWapWebVCL url=/m/h5/commands.html", "back" },
        { "KDBWebViewCTL@QNWebVCL url=/m/h5/commands.html", "back" },
        { "KDBWebViewCTL@QNTaobaoWebVCL url=/m/h5/commands.html", "back" },
        { "KDBWebViewCTL@QNSimpleWebVCL htmlFileName=userProtocal", "back" },
        { "VelmoDealDetail@VelmoDealDetailOurWebVCL url=/m/h5/commands.html", "back" },
        // A deal with points raises its popup over the page first.
        { "VelmoDealDetail@VelmoDealDetailVCL dealId=880101", "until 登录领积分 5\ntap 取消\nback" },
        { "QNCouponRule coupon_rules_text=每单限用一张", "back" },
        { "MyFendra@QNMyFendraVCL", "back" },
        { "QNMyCoupon@QNMyCouponVCL", "back" },
        { "QNAboutApp@QNAboutAppVCL", "back" },
        { "VelmoAddress@VelmoAddressDetailCTL", "back" },
        // Signed out, the address list asks for a sign-in first.
        { "VelmoAddress@VelmoAddressListVCL", "back\nback" },
    };
    return pages;
}

// Each page opened, then left, then the home screen.
std::string routedPagesScript()
{
    std::string script = std::string(pastTheWheel) + "tap home_mask@2x.png\n";
    for (auto const& page : routedPages())
        script += std::string("route ") + page.route + "\n" + page.leave + "\n";
    return script + "screen\n";
}

// Each page opened, and the screen at the end (`home`) the home screen, its tabs in sight.
void expectRoutedPagesLeft(mirelle_testing::ProgramRun const& result, std::string const& home)
{
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    for (auto const& page : routedPages()) {
        std::string const route = page.route;
        EXPECT_NE(result.out.find("\nopened " + route.substr(0, route.find(' ')) + "\n"), std::string::npos) << route;
    }
    EXPECT_NE(home.find("  button \"摇红包\" [tab_shake_selected@2x.png 28x28] (selected)\n"), std::string::npos) << home;
}

TEST_F(ProgramTest, EveryPageARouteOpensCanBeLeftOnThePhone)
{
    auto const result = run({ "--fresh", "--device", "phone568-8", "--script", write("routes.txt", routedPagesScript()).string() });
    expectRoutedPagesLeft(result, screensOf(result.out).empty() ? "" : screensOf(result.out).back());
}

TEST_F(ProgramTest, EveryPageARouteOpensCanBeLeftOnTheTablet)
{
    auto const result = run({ "--fresh", "--device", "tablet-8", "--script", write("routes.txt", routedPagesScript()).string() });
    expectRoutedPagesLeft(result, screensOf(result.out).empty() ? "" : screensOf(result.out).back());
}

TEST_F(ProgramTest, ARouteToATabOrAPageTheAppHandsARecordNamesItsRoad)
{
    auto const road = std::string(pastTheWheel) + "tap home_mask@2x.png\n";
    expectRefused(
        {
            { road.c_str(), "route QNPersonalCenter@QNPersonalCenterVCL",
                "! route: QNPersonalCenter@QNPersonalCenterVCL is the home screen's 我的 tab, not a page of its own: tap 我的\n", "" },
            { road.c_str(), "route QNBrand@QNBrandDealListVCL brandId=1",
                "! route: QNBrand@QNBrandDealListVCL opens from the brand list, which hands it the brand it shows: bar 品牌特卖, then tap a brand; it reads "
                "no brandId\n",
                "/api/v1/brand/getdealsbyid" },
        },
        [&](std::string const& script) { return run({ "--fresh", "--verbose", "--script", write("road.txt", script).string() }); });
}

} // namespace
