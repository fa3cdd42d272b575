#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "platform/net/Http.h"
#include "platform/store/Database.h"
#include "tests/support/PictureBombs.h"
#include "tests/support/StoreOccupants.h"
#include "tests/support/TestServer.h"
#include "tests/tools/mirelle/HelpLines.h"
#include "tests/tools/mirelle/ProgramPath.h"
#include "tools/standin/Standin.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <regex>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
    // The program's peak resident size, in kB.
    long peakKb = 0;
};

std::string shellQuoted(std::string const& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string readFile(fs::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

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

// Where the app keeps what a person does, under the home: the app state (the signed-in user),
// the settings, the cookies, the entity store (deals and favourites) and the start and usage
// records.
constexpr char const* keptFiles[] = {
    "Documents/data/dostra/velmoiphone.dat",
    "Library/Preferences/defaults.json",
    "Library/Cookies/Cookies.json",
    "Documents/CoreData.sqlite",
    "Library/Caches/dostra/kd.sqlite",
};
// The cookie file holds only lasting cookies; the sign-in's last the session, so the road
// leaves that path free.
constexpr char const* cookieFile = keptFiles[2];

// How many times `part` stands in `text`.
std::size_t occurrences(std::string const& text, std::string const& part)
{
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

int rowsOf(fs::path const& database, std::string const& table)
{
    auto rows = store::Database::open(database.string())->query("SELECT count(*) AS n FROM " + table);
    return rows.next() ? rows.columnInt("n") : -1;
}

// What was set aside beside `path` ("<name>.unreadable-<time>").
std::vector<fs::path> setAsideBeside(fs::path const& path)
{
    std::vector<fs::path> aside;
    for (auto const& entry : fs::directory_iterator(path.parent_path())) {
        if (entry.path().filename().string().starts_with(path.filename().string() + ".unreadable-"))
            aside.push_back(entry.path());
    }
    return aside;
}

// Runs the program with its input from /dev/null (no terminal), a minute at most.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto pattern = (fs::temp_directory_path() / "mirelle-program-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    ProgramRun run(std::vector<std::string> const& arguments, std::string const& hostsFile = {})
    {
        std::string command = "cd " + shellQuoted(m_folder.string()) + " && ";
        command += hostsFile.empty() ? "env -u MIRELLE_HOSTS " : "MIRELLE_HOSTS=" + shellQuoted(hostsFile) + " ";
        for (auto const& setting : m_environment)
            command += shellQuoted(setting) + " ";
        command += "timeout 60 " + shellQuoted(mirelle_testing::programPath()) + " --home " + shellQuoted((m_folder / "home").string());
        for (auto const& argument : arguments)
            command += " " + shellQuoted(argument);
        command += " < /dev/null > out.txt 2> err.txt";
        ProgramRun result;
        // The shell's usage once waited for holds the largest peak among the processes it waited
        // for: timeout's, which waited for the program.
        int raw = -1;
        rusage usage {};
        if (pid_t shell = fork(); shell == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        } else if (shell > 0) {
            wait4(shell, &raw, 0, &usage);
        }
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.peakKb = usage.ru_maxrss;
        result.out = readFile(m_folder / "out.txt");
        result.err = readFile(m_folder / "err.txt");
        return result;
    }

    // Runs the example script `name` of the program's examples after the other arguments.
    ProgramRun runExample(std::string const& name, std::vector<std::string> arguments)
    {
        arguments.push_back("--script");
        arguments.push_back((fs::path(MIRELLE_SOURCE_DIR) / "tools/mirelle/examples" / name).string());
        return run(arguments);
    }

    // Each screen the program printed: from a "> screen" command up to the next command.
    static std::vector<std::string> screensOf(std::string const& out)
    {
        std::vector<std::string> screens;
        for (std::size_t at = out.find("> screen\n"); at != std::string::npos; at = out.find("> screen\n", at + 1)) {
            auto end = out.find("\n> ", at + 1);
            screens.push_back(out.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
        }
        return screens;
    }

    fs::path write(std::string const& name, std::string const& text)
    {
        std::ofstream(m_folder / name, std::ios::binary) << text;
        return m_folder / name;
    }

    // The road over a home whose kept files were prepared before the first start: a sign-in, a
    // favourite made offline, and a restart that sends it. Memory stays as in any run, and after
    // the restart each kept path holds a working file with what the person did. Returns both
    // runs' output.
    std::string walkTheRoad()
    {
        auto const home = m_folder / "home";
        auto first = runExample("favourite-offline.txt", { "--verbose", "--seed", "1" });
        EXPECT_EQ(first.status, 0) << first.out << first.err;
        EXPECT_NE(first.out.find("button [h5_favorite_sel@2x.png 28x28] (selected)"), std::string::npos) << first.out;
        auto restarted = runExample("favourite-restart.txt", { "--verbose", "--seed", "1" });
        EXPECT_EQ(restarted.status, 0) << restarted.out << restarted.err;
        EXPECT_NE(restarted.err.find("POST /cn/favorites -> 201"), std::string::npos) << restarted.err;
        // A run of the road holds about 60 MB.
        EXPECT_LT(std::max(first.peakKb, restarted.peakKb), 256 * 1024);

        for (auto const* file : keptFiles) {
            auto const status = fs::symlink_status(home / file);
            EXPECT_TRUE(fs::is_regular_file(status) || (file == cookieFile && !fs::exists(status))) << file;
        }
        EXPECT_NE(readFile(home / keptFiles[0]).find("13800138000"), std::string::npos) << "the signed-in user";
        EXPECT_GE(rowsOf(home / keptFiles[3], "VelmoDealFavorite"), 1) << "the favourite";
        EXPECT_GE(rowsOf(home / keptFiles[4], "start_log"), 1) << "the start records";
        return first.out + first.err + restarted.out + restarted.err;
    }

    // Something other than a file at each kept path before the first start: each is set aside
    // beside its path unread and unfollowed, the log says so, and the road keeps its data.
    void walkTheRoadOver(testing_support::Occupant occupant)
    {
        auto const home = m_folder / "home";
        for (auto const* file : keptFiles) {
            fs::create_directories((home / file).parent_path());
            testing_support::place(occupant, home / file);
        }
        auto const said = walkTheRoad();
        for (auto const* file : keptFiles) {
            SCOPED_TRACE(file);
            auto const aside = setAsideBeside(home / file);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(testing_support::holds(aside[0], occupant));
            EXPECT_NE(said.find((home / file).string() + " "), std::string::npos) << "the log names it\n"
                                                                                  << said;
        }
    }

    fs::path m_folder;
    // NAME=VALUE settings the program runs with.
    std::vector<std::string> m_environment;
};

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

// The personal tab against the embedded servers: a row that needs a user opens the sign-in page
// and then its page, feedback reaches the server, the cache is cleared and the user signs out.
TEST_F(ProgramTest, ThePersonalCentreScriptSignsInSendsFeedbackAndSignsOut)
{
    auto result = runExample("personal-centre.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 5u) << result.out;
    EXPECT_NE(screens[0].find("  \"个人中心\"\n"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("  \"清除缓存\"\n"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("退出登录"), std::string::npos) << screens[0];
    // After the sign-in the chosen page opened by itself (with nothing won yet, its no-data tip).
    EXPECT_NE(screens[1].find("  \"我的红包\" #"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("  picture message_nodata@2x.png"), std::string::npos) << screens[1];
    EXPECT_NE(screens[2].find("  \"13800138000\"\n"), std::string::npos) << screens[2];
    EXPECT_NE(screens[2].find("  button \"退出登录\"\n"), std::string::npos) << screens[2];
    EXPECT_NE(screens[4].find("  \"个人中心\"\n"), std::string::npos) << screens[4];
    EXPECT_EQ(screens[4].find("退出登录"), std::string::npos) << screens[4];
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

// A new user registers with the code the embedded stand-in passport prints, and is signed in.
TEST_F(ProgramTest, TheRegistrationScriptSignsUpANewUserWithTheLoggedCode)
{
    auto result = runExample("register-session.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.err.find("stand-in SMS to 137****5678: 【米瑞乐】您的验证码是123456"), std::string::npos) << result.err;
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

// The deal-list example: page 1 of the envelope deals, the next pages pulled by the load-more
// row as the list is scrolled to its end, and a pull that starts again from page 1.
TEST_F(ProgramTest, TheDealListExamplePagesToTheEndAndRefreshes)
{
    auto result = runExample("deal-list.txt", { "--fresh", "--verbose" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 3u) << result.out;
    EXPECT_NE(screens[0].find("  \"雪纺连衣裙\"\n"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("  \"¥19.9\"\n  \"¥39.9\"\n"), std::string::npos) << screens[0];
    // The last deal of page 3 at the end of the list.
    EXPECT_NE(screens[1].find("  \"瑜伽裤\"\n"), std::string::npos) << screens[1];
    EXPECT_EQ(screens[1].find("雪纺连衣裙"), std::string::npos) << screens[1];
    EXPECT_NE(screens[2].find("  \"雪纺连衣裙\"\n"), std::string::npos) << screens[2];
    std::vector<std::string> pages;
    for (std::size_t at = result.err.find("GET /api/v2/deals?page="); at != std::string::npos; at = result.err.find("GET /api/v2/deals?page=", at + 1))
        pages.push_back(result.err.substr(at + 23, result.err.find('&', at) - at - 23));
    EXPECT_EQ(pages, (std::vector<std::string> { "1", "2", "3", "1" })) << result.err;
}

// A reply later than the settle step's 10 s: the step says it gave up and on what, the next
// command doesn't wait for that reply again, and an `until` that gives up says what is still out.
TEST_F(ProgramTest, ASettleStepThatGivesUpSaysWhatIsStillInFlight)
{
    auto script = write("slow.txt",
        "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\ndeals\nuntil 雪纺连衣裙\nserver envelope slow 13\nrefresh\nscreen\nuntil 没有这种字 1\n");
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

// A deal list whose rows carry null, missing and huge numbers (the stand-in's broken sample)
// shows them without junk: no made-up price, no exponent, no cut int (a sold count the reply
// lacks is 0); rows without an id are left out (one without a title stays), and the log says
// once which fields were dropped.
TEST_F(ProgramTest, ADealListWithBrokenNumbersShowsNoJunk)
{
    m_environment.push_back("MIRELLE_STANDIN_ODD_DEALS=1");
    auto script = write("odd.txt", "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\ndeals\nuntil 价格为空 10\nscreen\n");
    auto result = run({ "--fresh", "--verbose", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 1u) << result.out;
    auto const& screen = screens[0];
    for (auto const* shown : { "\"价格为空\"", "\"数字超大\"", "\"位数超长\"", "\"字段缺失\"", "\"雪纺连衣裙\"", "\"¥19.9\"", "\"已售0件\"" })
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n"
                                                         << screen;
    for (auto const* junk : { "\"¥0\"", "e+", "2147483647", "21474836", "9223372036854775807", "-19.9", "没有编号", "\"¥\"" })
        EXPECT_EQ(screen.find(junk), std::string::npos) << junk << "\n"
                                                        << screen;
    EXPECT_NE(result.err.find("records: VelmoDealVo drops prices out of range"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("records: VelmoDealVo drops list rows without an id\n"), std::string::npos) << result.err;
}

// The back arrows a screen the program printed shows.
std::size_t backArrowsOf(std::string const& screen)
{
    return occurrences(screen, "[common_goback_btn") + occurrences(screen, "[wap_backbutton");
}

// The deal-page example: a points-back deal from the envelope list shows the give-points popup
// to a signed-out user, then its page from the mobile site; that page, another deal's, a deal of
// the own shop and a deal by its id each show one back arrow, and `back` leaves each. The own
// shop's deal opened off the network keeps its bar's buttons to the finger, before and after the
// page loads again.
TEST_F(ProgramTest, TheDealPageExampleShowsThePopupThenLeavesEveryKindOfDealPage)
{
    auto result = runExample("deal-page.txt", { "--fresh" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto popup = result.out.find("  \"30积分\"\n");
    ASSERT_NE(popup, std::string::npos) << result.out;
    auto page = result.out.find("/m/deal/880101 \"韩版修身雪纺连衣裙 夏季新款\"", popup);
    EXPECT_NE(page, std::string::npos) << result.out;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 9u) << result.out;
    // Each page's title in the page's own bar (the title label), not only on the hidden platform bar.
    struct Page {
        char const* path;
        char const* title;
    } const pages[] = { { "/m/deal/880101", "韩版修身雪纺连衣裙 夏季新款" }, { "/m/deal/880109", "坚果大礼包" },
        { "/h5/product/880106", "商品详情" }, { "/m/deal/880102", "纯棉男士休闲短袖T恤 圆领" }, { "/m/shop/5011", "优衣库官方旗舰店" } };
    for (std::size_t index = 0; index < 5; ++index) {
        auto const& shown = screens[index + 1];
        EXPECT_NE(shown.find(pages[index].path), std::string::npos) << shown;
        EXPECT_NE(shown.find(std::string("  \"") + pages[index].title), std::string::npos) << shown;
        EXPECT_NE(shown.find("\" #556677889\n"), std::string::npos) << shown;
        EXPECT_EQ(backArrowsOf(shown), 1u) << shown;
    }
    EXPECT_EQ(occurrences(result.out, "> back\ntapped the back button of the screen's bar\n"), 6u) << result.out;
    EXPECT_NE(screens[6].find("\"红包专区\""), std::string::npos) << screens[6];
    // Offline, then loaded: each tap on the bar's buttons reached them, and the share picker came up.
    auto const offline = result.out.substr(result.out.find("> network off\n"));
    EXPECT_EQ(occurrences(offline, "> tap h5_favorite@2x.png\ntapped Button h5_favorite@2x.png\n"), 2u) << offline;
    EXPECT_EQ(occurrences(offline, "> tap v32_wap_share_btn_sel@2x.png\ntapped Button v32_wap_share_btn_sel@2x.png\n"), 2u) << offline;
    EXPECT_EQ(offline.find("the touch went to"), std::string::npos) << offline;
    EXPECT_NE(screens[7].find("picture message_network_error@2x.png"), std::string::npos) << screens[7];
    for (auto const& shown : { screens[7], screens[8] })
        EXPECT_NE(shown.find("button \"朋友圈\""), std::string::npos) << shown;
    EXPECT_NE(screens[8].find("/h5/product/880106"), std::string::npos) << screens[8];
}

// With deals' own pages switched on, a deal by its id shows its own page inside the dispatcher,
// with one back arrow, and `back` leaves both.
TEST_F(ProgramTest, ADealsOwnPageByItsIdIsLeftWithBack)
{
    auto script = write("own-page.txt",
        "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\nswitch velmo.deals.user.define.url true\n"
        "route VelmoDealDetail@VelmoDealDetailVCL dealId=880102\nuntil 去购买 5\nscreen\nback\nscreen\n");
    auto result = run({ "--fresh", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 2u) << result.out;
    EXPECT_NE(screens[0].find("/m/deal/880102/detail"), std::string::npos) << screens[0];
    EXPECT_EQ(backArrowsOf(screens[0]), 1u) << screens[0];
    EXPECT_NE(result.out.find("> back\ntapped the back button of the screen's bar\n"), std::string::npos) << result.out;
    EXPECT_EQ(screens[1].find("去购买"), std::string::npos) << screens[1];
}

// The envelope deal list opened off the network shows its error tip inside the screen; back on
// the network, its "查看详情" takes the finger and the deals load.
TEST_F(ProgramTest, TheDealListsErrorTipTakesTheFingerAndLoadsAgain)
{
    auto script = write("offline-list.txt",
        "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\n"
        "network off\ndeals\nnetwork on\ntap 查看详情\nuntil 雪纺连衣裙 10\nscreen\n");
    auto result = run({ "--fresh", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("> tap 查看详情\ntapped VelmoRectangleBorderButton \"查看详情\"\n"), std::string::npos) << result.out;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 1u) << result.out;
    EXPECT_NE(screens[0].find("  \"¥19.9\"\n"), std::string::npos) << screens[0];
}

// The web authorisation page over the stand-in's Weibo: the page, the answer, the code
// exchange over HTTPS; the page closes once the token is kept.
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
    // QZone's approval, then Tencent's refusal: each command ends with its page closed and says
    // how it ended; neither page is left behind.
    EXPECT_NE(result.out.find("> approve\nauthorised QQ空间-用户授权: token kept\n> authorize tencent\nopened 腾讯微博-用户授权\n"
                              "> refuse\nauthorisation cancelled: 腾讯微博-用户授权\n> screen\n"),
        std::string::npos)
        << result.out;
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
    auto script = fs::path(MIRELLE_SOURCE_DIR) / "tools/mirelle/examples/share-envelope.txt";
    auto result = run({ "--fresh", "--verbose", "--script", script.string() });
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

TEST_F(ProgramTest, WithoutATerminalOrScriptItShowsTheFirstScreenAndExits)
{
    auto result = run({ "--fresh" });
    EXPECT_EQ(result.status, 0) << result.err;
    // A new install shows the wheel, over a red page that hides the shake screen.
    EXPECT_EQ(result.out.rfind("window\n  picture home_wheel@2x.png 280x280\n", 0), 0u) << result.out;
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
                         write("first.txt", "screen\ntap 取消\nswipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\nstartup\nwait 2\n").string() },
        hosts);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    auto second = run({ "--script", (fs::path(MIRELLE_SOURCE_DIR) / "tools/mirelle/examples/start-advert.txt").string() }, hosts);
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
        { "web /m/h5/toast.html\nscript throw new Error('x')\n", "! script: throw new Error('x') stopped: Error: x\n" },
        { "web /m/h5/toast.html\nscript (\n", "! script: ( stopped: SyntaxError: " },
        { "remind abc 2026-03-01 10:00:00\n", "! remind: \"abc\" is not a deal's id (a whole number)\n" },
        { "remind 42 2026-13-45 99:99:99\n", "! remind: no such time as \"2026-13-45 99:99:99\" (say yyyy-MM-dd HH:mm:ss)\n" },
        { "remind 42 2026-02-29 10:00:00\n", "! remind: no such time as \"2026-02-29 10:00:00\"" },
        { "date 2026-02-31\n", "! date: no such day as \"2026-02-31\" (say YYYY-MM-DD)\n" },
        { "date 2026-03-01 24:00:00\n", "! date: no such time as \"24:00:00\" (say HH:MM:SS)\n" },
        { "open notaurl\n", "! open: \"notaurl\" is not a URL (scheme:...)\n" },
        { "order P77031 alipay -5\n", "! order: how many? (COUNT: 1 to 99, not \"-5\")\n" },
        { "order P77031 alipay abc\n", "! order: how many? (COUNT: 1 to 99, not \"abc\")\n" },
        { "switch nosuch.key\n", "! switch: the configuration has no switch \"nosuch.key\" (switch lists them)\n" },
    };
    // Past the first start's intro, so that a web page can open for the page scripts.
    auto intro = run({ "--script", write("intro.txt", "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\n").string() });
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

// A tap goes where a finger's would: the first-run help over the shake screen
// takes the first tap (and goes); a picture is named by its file.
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
    auto script = write("shake.txt", "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\nuntil 今天还有5次机会哦 10\n");
    auto result = run({ "--fresh", "--verbose", "--script", script.string() }, hosts.string());
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.err.find("[envelope] GET /api/v2/prizeconfig?"), std::string::npos) << result.err;
    // The embedded stand-in serves no static role: its pictures come from the other server.
    EXPECT_EQ(result.err.find("[static]"), std::string::npos) << result.err;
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
             "! remind: deal 42 has a reminder already\n! the script stops at line 7\n",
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
// started; and page pushes whose alerts each open their own deal.
TEST_F(ProgramTest, TheRemindersScriptDeliversRemindersAndEachPushAlertOpensItsOwnPage)
{
    auto result = runExample("reminders.txt", { "--fresh" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::string const eight = "您设置的1个在20点开卖的宝贝，将在5分钟后开卖！";
    std::string const nine = "您设置的1个在21点开卖的宝贝，将在5分钟后开卖！";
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
             std::string("> tap 取消\ntapped \"取消\" on the alert\n> tap 查看\nthe router opens the banner page: type 22, value 1001\n"),
             std::string("> pagepush {\"p\":32,\"u\":\"a-7\"}\nthe router opens the auction a-7\n"),
         })
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n"
                                                            << result.out;
    EXPECT_EQ(result.out.find("value 2002"), std::string::npos) << result.out;
    // The push was heard only once its notice was tapped.
    EXPECT_GT(result.out.find("Push: message \"77\" opened the app\n"), result.out.find("> notice\ntapped the notice \"今晚八点红包雨\"")) << result.out;
}

// The address example walks the personal tab, the sign-in its address row asks for, and an
// address added, edited, made the default and deleted, against the embedded HTTPS address
// endpoints; the log never shows the access token.
TEST_F(ProgramTest, TheAddressScriptManagesAddressesOnTheEmbeddedServers)
{
    auto result = runExample("addresses.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const added = result.out.find("\"新建用户地址成功\"");
    ASSERT_NE(added, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"张三丰\"", added), std::string::npos);
    EXPECT_NE(result.out.find("  picker #200 \"广东\" \"深圳市\" \"南山区\"\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"广东深圳市南山区\"", added), std::string::npos);
    auto const last = result.out.rfind("> screen\n");
    EXPECT_NE(result.out.find("\"操作成功\"", last), std::string::npos) << result.out.substr(last);
    EXPECT_EQ(result.out.find("\"张三丰\"", last), std::string::npos) << result.out.substr(last);
    EXPECT_NE(result.out.find("\"文三路478号华星时代广场B座6楼1号\"", last), std::string::npos) << result.out.substr(last);
    for (char const* request : { "[buyApi] POST /address/add -> 200", "[buyApi] POST /address/edit -> 200", "[buyApi] GET /address/default?id=",
             "[buyApi] GET /address/delete?id=" })
        EXPECT_NE(result.err.find(request), std::string::npos) << request << "\n"
                                                               << result.err;
    std::size_t tokens = 0;
    for (auto at = result.err.find("access_token="); at != std::string::npos; at = result.err.find("access_token=", at + 1)) {
        ++tokens;
        EXPECT_EQ(result.err.compare(at, 21, "access_token=(hidden)"), 0) << result.err.substr(at, 40);
    }
    EXPECT_GT(tokens, 0u);
}

} // namespace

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

// `gone` waits for a text to leave the screen: the intro wheel leaves after its last swipe;
// the shake screen's title never does, and the script stops there.
TEST_F(ProgramTest, GoneWaitsForATextToLeaveTheScreen)
{
    auto left = run({ "--fresh", "--script", write("left.txt", "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\nscreen\n").string() });
    ASSERT_EQ(left.status, 0) << left.out << left.err;
    EXPECT_EQ(left.out.find("home_wheel@2x.png 280x280", left.out.rfind("> screen\n")), std::string::npos) << left.out;

    auto stays = run({ "--script", write("stays.txt", "gone 摇红包 0.3\nscreen\n").string() });
    EXPECT_NE(stays.status, 0) << stays.out;
    EXPECT_NE(stays.out.find("\"摇红包\" was still on the screen after 0.3 s"), std::string::npos) << stays.out;
    EXPECT_EQ(stays.out.find("> screen"), std::string::npos) << stays.out;
}

TEST_F(ProgramTest, TheAreaScriptPagesTheEnvelopeDealsAndOpensOne)
{
    auto result = runExample("area-list.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("\"红包价: ¥19.9\""), std::string::npos) << result.out;
    for (char const* request : { "[envelope] GET /api/v2/deals?page=1&per_page=20", "[envelope] GET /api/v2/deals?page=2&per_page=20" })
        EXPECT_NE(result.err.find(request), std::string::npos) << request << "\n"
                                                               << result.err;
    auto const last = result.out.rfind("> screen\n");
    // The tapped deal's page covers the list, with its own back button.
    EXPECT_EQ(result.out.find("红包价", last), std::string::npos) << result.out.substr(last);
    EXPECT_NE(result.out.find("  button [common_goback_btn@2x.png 36x36]\n", last), std::string::npos) << result.out.substr(last);
}

// The area tab's pages turned by a finger both ways: each drag shows the other page, whose title
// the bar selects (its white underline below the column of "使用红包", at x 80), and a title still
// turns to its page.
TEST_F(ProgramTest, TheAreaPagesScriptTurnsThePagesByDragsAndTheBarFollows)
{
    auto result = runExample("area-pages.txt", { "--fresh", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 3u) << result.out;
    for (std::size_t brands : { 0u, 2u }) {
        EXPECT_NE(screens[brands].find("  \"韩都衣舍\"\n"), std::string::npos) << screens[brands];
        EXPECT_EQ(screens[brands].find("红包价"), std::string::npos) << screens[brands];
    }
    EXPECT_NE(screens[1].find("\"红包价: ¥19.9\""), std::string::npos) << screens[1];
    EXPECT_EQ(screens[1].find("韩都衣舍"), std::string::npos) << screens[1];
    auto const tree = result.out.substr(result.out.find("> tree\n"));
    EXPECT_NE(tree.find("  View at 80,48 80x2\n"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("  View at 160,48 80x2\n"), std::string::npos) << tree;
}

// The area list's pictures, served in turn: one declaring 6800 x 6800 pixels (45 KB as sent, 185 MB
// decoded), past the limit, then one of 4000 x 4000 (64 MB decoded), within it. The first kind is
// refused from its header and the log tells each once; the second is kept on disk no larger than
// the screen shows, never decoded whole. The program's peak stays within 64 MB of a run with the
// stand-in's own pictures, and the list shows, pages and opens a tapped deal.
TEST_F(ProgramTest, LargePicturesLeaveMemoryFlatAndTheListWorking)
{
    auto script = write("area.txt",
        "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap 特卖\ntap 特卖\nuntil 雪纺连衣裙 10\n"
        "scroll end\nscroll end\nuntil 红包价 10\nwait 2\nscroll top\ntap 保温杯500ml\nscreen\n");
    auto const shown = [](ProgramRun const& run) {
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        auto const last = run.out.rfind("> screen\n");
        ASSERT_NE(last, std::string::npos) << run.out;
        // The tapped deal's page, with its own back button, covers the list.
        EXPECT_EQ(run.out.find("红包价", last), std::string::npos) << run.out.substr(last);
        EXPECT_NE(run.out.find("  button [common_goback_btn@2x.png 36x36]\n", last), std::string::npos) << run.out.substr(last);
    };
    auto usual = run({ "--fresh", "--verbose", "--seed", "1", "--script", script.string() });
    shown(usual);

    testing_support::TestServer pictures;
    auto const past = testing_support::blackPng(6800, 6800);
    auto const within = testing_support::blackPng(4000, 4000);
    struct Served {
        std::mutex mutex;
        std::map<std::string, bool> pastByPath;
    };
    auto served = std::make_shared<Served>();
    pictures.route("GET", "/static/*", [served, past = std::string(past.begin(), past.end()), within = std::string(within.begin(), within.end())](auto const& request) {
        std::lock_guard lock(served->mutex);
        // The tapped deal's web page shows the deal's picture too: the page fetches it with a
        // browser's agent and never decodes it, so it is no picture of the app's to tell of.
        if (auto const* agent = net::findHeader(request.headers, "User-Agent"); agent && agent->starts_with("Mozilla/"))
            return testing_support::TestServer::Reply { 200, past, "image/png", {}, 0 };
        auto const [entry, added] = served->pastByPath.emplace(request.path, served->pastByPath.size() % 2 == 0);
        return testing_support::TestServer::Reply { 200, entry->second ? past : within, "image/png", {}, 0 };
    });
    auto hosts = write("pictures.json", R"({"hosts": {"static": ")" + pictures.url("/static") + "\"}}");
    auto large = run({ "--fresh", "--verbose", "--seed", "1", "--script", script.string() }, hosts.string());
    shown(large);
    EXPECT_LT(large.peakKb, usual.peakKb + 64 * 1024) << "kB at the peak, against " << usual.peakKb;

    std::lock_guard lock(served->mutex);
    ASSERT_GE(served->pastByPath.size(), 8u);
    for (auto const& [path, isPast] : served->pastByPath) {
        auto const line = "picture " + base::loggedName(pictures.url(path)) + " not shown: it declares 6800 x 6800 pixels, past 4096 a side\n";
        auto const first = large.err.find(line);
        EXPECT_EQ(first != std::string::npos, isPast) << line;
        if (first != std::string::npos) {
            EXPECT_EQ(large.err.find(line, first + 1), std::string::npos) << line;
        }
    }
}

// A server that keeps refusing page 2: the log shows the pauses before each new try, the row
// then waits for a tap, and only the tap asks again: five requests for page 2 in all.
TEST_F(ProgramTest, TheAreaRetryScriptBacksOffThenWaitsForATap)
{
    m_environment.push_back("MIRELLE_STANDIN_FAIL=GET /api/v2/deals?page=2 500");
    auto result = runExample("area-retry.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    for (char const* line : { "envelope area: page 2 failed 2 times in a row; asked again in 2 s",
             "envelope area: page 2 failed 3 times in a row; asked again in 4 s", "envelope area: page 2 failed 4 times in a row; the row waits for a tap" })
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n"
                                                            << result.out << result.err;
    EXPECT_EQ(occurrences(result.err, "GET /api/v2/deals?page=2"), 5u) << result.err;
}

// A server whose envelope deal pages hold only absurd numbers (ids, prices and counts of 29
// digits, as numbers and as text) yet say there are more: the console's deal list leaves every
// row out and asks for the next pages at once twice, then after 2 s and 4 s, and then its row
// waits for a tap: five requests, where it used to ask without end. Nothing says it still loads;
// a tap asks once more.
TEST_F(ProgramTest, ADealListOfAbsurdNumbersAsksForFewPagesThenWaitsForATap)
{
    std::string const huge = "12345678901234567890123456789";
    std::string const page = R"({"meta":{"has_next":1},"objects":[{"id":)" + huge + R"(,"title":"巨","price":)" + huge + R"(,"list_price":")" + huge
        + R"(","sales_count":)" + huge + R"(},{"id":")" + huge + R"(","title":"巨","price":"1e400","sales_count":"9e99"}]})";
    testing_support::TestServer envelope;
    envelope.route("GET", "/api/v2/deals", [&](auto const&) { return testing_support::TestServer::Reply { .body = page, .contentType = "application/json" }; });
    auto hosts = write("hosts.json", R"({"hosts":{"envelope":")" + envelope.url("") + R"("}})");
    auto script = write("deals.txt",
        "swipe left\nswipe left\nswipe left\ngone home_wheel\ndeals\nuntil 加载失败，点击重新加载 30\nwait 10\nscreen\n"
        "tap 加载失败，点击重新加载\nwait 1\n");
    auto result = run({ "--fresh", "--script", script.string() }, hosts.string());
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 1u) << result.out;
    EXPECT_NE(screens[0].find("\"加载失败，点击重新加载\""), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("努力加载中"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("巨"), std::string::npos) << screens[0];
    std::vector<std::string> pages;
    for (auto const& request : envelope.received()) {
        if (request.path == "/api/v2/deals")
            pages.push_back(request.target.substr(request.target.find("page=") + 5, 1));
    }
    EXPECT_EQ(pages, (std::vector<std::string> { "1", "2", "3", "4", "5", "6" })) << result.out;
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

// A favourite made off the network is kept; the next start of the program sends it.
TEST_F(ProgramTest, AFavouriteMadeOfflineReachesTheServerAfterARestart)
{
    auto offline = runExample("favourite-offline.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(offline.status, 0) << offline.out << offline.err;
    EXPECT_EQ(offline.err.find("POST /cn/favorites"), std::string::npos) << offline.err;
    auto restarted = runExample("favourite-restart.txt", { "--verbose", "--seed", "1" });
    ASSERT_EQ(restarted.status, 0) << restarted.out << restarted.err;
    EXPECT_NE(restarted.err.find("POST /cn/favorites -> 201"), std::string::npos) << restarted.err;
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

// The servers remember what a person did, as the person finds it after a restart on the same home:
// the first run registers, shakes (the seed's first shake misses, its second wins 1 yuan), adds an
// address and pays an order, which 我的订单 lists; the second run finds the balance and the day's
// chances, the address and the order, and the new account signs in again after a sign-out.
TEST_F(ProgramTest, TheServersRememberTheAccountItsEnvelopesAddressAndOrdersAcrossARestart)
{
    auto first = runExample("server-memory.txt", { "--fresh", "--seed", "1" });
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    auto const shaken = screensOf(first.out);
    ASSERT_EQ(shaken.size(), 1u) << first.out;
    auto const left = "  \"今天还有3次机会哦\"\n";
    auto const balance = "  button \"告诉好友+1机会\"\n  \"1\"\n";
    EXPECT_NE(shaken[0].find(left), std::string::npos) << shaken[0];
    EXPECT_NE(shaken[0].find(balance), std::string::npos) << shaken[0];
    auto const paid = first.out.find("order CR");
    ASSERT_NE(paid, std::string::npos) << first.out;
    auto const order = first.out.substr(paid + 6, first.out.find(' ', paid + 6) - paid - 6);
    auto const listed = order + " · ¥19.9 · 待发货";
    EXPECT_NE(first.out.substr(first.out.rfind("> script ")).find(listed), std::string::npos) << first.out;

    auto again = runExample("server-memory-restart.txt", {});
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    auto const screens = screensOf(again.out);
    ASSERT_EQ(screens.size(), 3u) << again.out;
    EXPECT_NE(screens[0].find(left), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find(balance), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("  \"张三丰\"\n"), std::string::npos) << screens[1];
    EXPECT_NE(again.out.find("ran document.body.textContent -> 我的订单南极人 纯棉四件套 1.8米床款式：米白 1.8米床 × 1订单号 " + listed), std::string::npos)
        << again.out;
    EXPECT_NE(screens[2].find("  \"张三丰\"\n"), std::string::npos) << screens[2];
    EXPECT_EQ(again.out.find("手机号或密码错误"), std::string::npos) << again.out;
    // The servers' records are theirs alone, and hold no password.
    auto const accounts = m_folder / "home/standin/passport-accounts.json";
    EXPECT_EQ(fs::status(accounts).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(accounts).find("xinmima88"), std::string::npos);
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

// The pay example: the buy host's H5 pay pages hand their pay records to the app, which pays
// through Alipay (marked paid on the server), leaves a WeChat payment through WeChat's return URL,
// and fails one without WeChat; the signing keys the pay records carry never reach the log.
TEST_F(ProgramTest, ThePayScriptPaysFromTheH5PayPages)
{
    auto script = fs::path(MIRELLE_SOURCE_DIR) / "tools/mirelle/examples/pay.txt";
    auto result = run({ "--fresh", "--verbose", "--seed", "1", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const paid = result.out.find("the order's server was told: paid\n");
    ASSERT_NE(paid, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("channel=alipay \"支付成功\"\n", paid), std::string::npos) << result.out;
    auto const left = result.out.find("WeChat returns to the app: ", paid);
    ASSERT_NE(left, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("channel=weixin \"支付失败\"\n", left), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("alert \"\" \"您还没有安装微信，是否立即下载？\" buttons \"取消\" \"立即下载\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.rfind("channel=weixin \"支付失败\"\n"), result.out.find("channel=weixin \"支付失败\"\n")) << result.out;
    for (char const* secret : { "standin-md5-key", "standin-public-key", "standin-weixin-app-key" })
        EXPECT_EQ(result.err.find(secret), std::string::npos) << secret;
}

// Two payments wait in Alipay, the first one's page gone: `pay` pays the one handed over last,
// whose page is on the screen, names its order and says the other still waits.
TEST_F(ProgramTest, PayPaysThePaymentHandedOverLastAndNamesItsOrder)
{
    auto script = write("two.txt",
        "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\ngone home_wheel\norder P77031 alipay\nforeground\nback\n"
        "order P77012 alipay\npay\nuntil 支付成功 5\nscreen\n");
    auto result = run({ "--fresh", "--verbose", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::smatch paid;
    ASSERT_TRUE(std::regex_search(result.out, paid, std::regex("order (CR\\d+) in Alipay: paid\n\\(order (CR\\d+) still waits in Alipay\\)\n"))) << result.out;
    EXPECT_GT(paid[1].str(), paid[2].str());
    EXPECT_NE(result.out.find("the order's server was told: paid\n"), std::string::npos) << result.out;
    EXPECT_NE(screensOf(result.out).back().find("P77012"), std::string::npos) << result.out;
}

// The brand sales from the area tab: the one category's brands page by page, a brand's deals,
// and back to the brands.
TEST_F(ProgramTest, TheBrandScriptPagesTheBrandsAndOpensABrandsDeals)
{
    auto script = fs::path(MIRELLE_SOURCE_DIR) / "tools/mirelle/examples/brand-sales.txt";
    auto result = run({ "--fresh", "--verbose", "--seed", "1", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    for (char const* request : { "[envelope] GET /api/v1/brand/branddeals?tag=&page=1&per_page=20&counts=2",
             "[envelope] GET /api/v1/brand/branddeals?tag=&page=2&per_page=20&counts=2",
             "[envelope] GET /api/v1/brand/getdealsbyid?page=1&per_page=20&brand_id=301" })
        EXPECT_NE(result.err.find(request), std::string::npos) << request << "\n"
                                                               << result.err;
    auto screens = std::vector<std::string>();
    for (std::size_t at = result.out.find("> screen\n"); at != std::string::npos; at = result.out.find("> screen\n", at + 1)) {
        auto end = result.out.find("\n> ", at + 1);
        screens.push_back(result.out.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
    }
    ASSERT_EQ(screens.size(), 5u) << result.out;
    EXPECT_NE(screens[0].find("  \"韩都衣舍\"\n"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("\"共23款\""), std::string::npos) << screens[0];
    // The sample sale ends ten days from the sample's day, which the stand-in serves as today.
    EXPECT_NE(screens[0].find("\"剩10天\""), std::string::npos) << screens[0];
    // The brand's deal list: its name in the bar and its lowest discount beside it.
    EXPECT_NE(screens[1].find("  \"韩都衣舍\" #556677889\n"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("  \"3.5折起\"\n"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("\"雪纺连衣裙\""), std::string::npos) << screens[1];
    // A deal of the brand on its page, with one back arrow; `back` comes back to the brand's deals.
    EXPECT_NE(screens[2].find("/m/deal/880201"), std::string::npos) << screens[2];
    EXPECT_NE(result.out.find("-> 韩都衣舍旗舰店\n"), std::string::npos) << result.out;
    EXPECT_EQ(backArrowsOf(screens[2]), 1u) << screens[2];
    EXPECT_NE(screens[3].find("  \"3.5折起\"\n"), std::string::npos) << screens[3];
    EXPECT_NE(screens[4].find("  \"膳魔师\"\n"), std::string::npos) << screens[4];
}

// The order example: the order screen for a catalogue product with the user's default address,
// two pieces, the order created and paid through Alipay against the embedded servers, then the
// H5 order list.
TEST_F(ProgramTest, TheOrderExampleCreatesAndPaysAnOrder)
{
    auto script = fs::path(MIRELLE_SOURCE_DIR) / "tools/mirelle/examples/order.txt";
    auto result = run({ "--fresh", "--verbose", "--seed", "1", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const first = result.out.find("\"100积分+19.9元\"");
    ASSERT_NE(first, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"北京北京市朝阳区建国路88号SOHO现代城A座1201室\"", first), std::string::npos) << result.out;
    auto const two = result.out.find("\"200积分+39.8元\"", first);
    EXPECT_NE(two, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"包邮\"", first), std::string::npos) << result.out;
    // The payment goes to Alipay, which the phone shows until it returns to the app.
    EXPECT_TRUE(std::regex_search(result.out,
        std::regex("> tap 提交订单\ntapped Button \"提交订单\"\nthe phone opens Alipay with the order CR\\d+ to pay: \"南极人 纯棉四件套 1\\.8米床\", 39\\.8 yuan\n"
                   "the app waits in the background while Alipay shows \\(pay, cancel or fail brings it back\\)\n> screen\nthe phone shows Alipay, which the "
                   "app handed a payment \\(")))
        << result.out;
    auto const last = result.out.rfind("> screen\n");
    EXPECT_NE(result.out.find("/h5/orders/h5/get_order_list", last), std::string::npos) << result.out.substr(last);
    EXPECT_NE(result.out.find("\"付款成功\"", last), std::string::npos) << result.out.substr(last);
    for (char const* request : { "[buyApi] POST /orders/credits/create -> 200", "[buyApi] POST /orders/credits/pay -> 200",
             "[buyApi] POST /orders/credits/notify -> 200" })
        EXPECT_NE(result.err.find(request), std::string::npos) << request << "\n"
                                                               << result.err;
}

// A new account's first order: after registering, the order screen's submit asks for a receiver,
// the prompt opens the address form, and the address saved there is the receiver at once: the
// next submit creates the order for it (one address added, no second form) and it is paid.
// While Alipay shows the payment the app takes no touch: a second 提交订单 is refused with the
// line that says what the phone shows, and one order is made.
TEST_F(ProgramTest, WhileAlipayShowsThePaymentASecondSubmitIsRefused)
{
    auto const example = readFile(fs::path(MIRELLE_SOURCE_DIR) / "tools/mirelle/examples/order.txt");
    auto const submit = example.find("\ntap 提交订单\n");
    ASSERT_NE(submit, std::string::npos);
    auto script = write("twice.txt", example.substr(0, submit) + "\ntap 提交订单\ntap 提交订单\n");
    auto result = run({ "--fresh", "--verbose", "--seed", "1", "--script", script.string() });
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("> tap 提交订单\n! the phone shows Alipay, which the app handed a payment (pay, cancel or fail brings the app back; "
                              "foreground goes back to the app without an answer)\n! the script stops at line "),
        std::string::npos)
        << result.out;
    EXPECT_EQ(occurrences(result.err, "POST /orders/credits/create"), 1u) << result.err;
}

TEST_F(ProgramTest, TheNewAccountOrderScriptSetsTheReceiverFromTheSubmitPrompt)
{
    auto result = runExample("new-account-order.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 4u) << result.out;
    EXPECT_NE(screens[0].find("\"设置收货人信息\""), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("\"请设置收货人信息，以便将商品邮寄给你\""), std::string::npos) << screens[1];
    // Back from the form: the saved address is the receiver, and no prompt is left.
    for (char const* text : { "\"张三丰\"", "\"广东深圳市南山区科技园南区深南大道9988号\"", "\"13712345678\"" })
        EXPECT_NE(screens[2].find(text), std::string::npos) << text << "\n"
                                                            << screens[2];
    EXPECT_EQ(screens[2].find("\"设置收货人信息\""), std::string::npos) << screens[2];
    EXPECT_NE(screens[3].find("\"付款成功\""), std::string::npos) << screens[3];
    auto const added = result.err.find("[buyApi] POST /address/add -> 200");
    ASSERT_NE(added, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("[buyApi] POST /address/add", added + 1), std::string::npos) << result.err;
    for (char const* request : { "[buyApi] POST /orders/credits/create -> 200", "[buyApi] POST /orders/credits/pay -> 200",
             "[buyApi] POST /orders/credits/notify -> 200" })
        EXPECT_NE(result.err.find(request, added), std::string::npos) << request << "\n"
                                                                      << result.err;
}

// The order screen shows what will be ordered: with the address server down no receiver comes
// back from the list and submitting asks for one, no order going out; with it back, a picked
// address is the receiver, ten typed against a limit of five shows five, and the receiver deleted
// through 修改 -> 管理地址 gives way to the default address, to which the one order goes.
TEST_F(ProgramTest, TheOrderReceiverScriptOrdersOnlyWhatTheScreenShows)
{
    auto result = runExample("order-receiver.txt", { "--fresh", "--verbose", "--seed", "1" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 6u) << result.out;
    // The list couldn't load either: back from it, still no receiver.
    for (auto const& screen : { screens[0], screens[1], screens[2] }) {
        EXPECT_NE(screen.find("\"收货地址加载失败，点此选择地址\""), std::string::npos) << screen;
        EXPECT_EQ(screen.find("\"收货人：\""), std::string::npos) << screen;
    }
    EXPECT_NE(screens[2].find("\"请设置收货人信息，以便将商品邮寄给你\""), std::string::npos) << screens[2];
    for (char const* text : { "field \"5\"", "\"王建国\"", "\"500积分+99.5元\"", "\"最多只能买5件商品\"" })
        EXPECT_NE(screens[3].find(text), std::string::npos) << text << "\n"
                                                            << screens[3];
    for (char const* text : { "\"王小红\"", "\"北京北京市朝阳区建国路88号SOHO现代城A座1201室\"", "field \"5\"" })
        EXPECT_NE(screens[4].find(text), std::string::npos) << text << "\n"
                                                            << screens[4];
    EXPECT_EQ(screens[4].find("\"王建国\""), std::string::npos) << screens[4];
    EXPECT_NE(screens[5].find("\"付款成功\""), std::string::npos) << screens[5];
    // One order, made after the receiver was the default address again.
    auto const deleted = result.err.find("[buyApi] GET /address/delete?id=20102");
    ASSERT_NE(deleted, std::string::npos) << result.err;
    std::string const create = "[buyApi] POST /orders/credits/create -> 200";
    auto const created = result.err.find(create);
    ASSERT_NE(created, std::string::npos) << result.err;
    EXPECT_GT(created, deleted) << result.err;
    EXPECT_EQ(result.err.find("/orders/credits/create", created + create.size()), std::string::npos) << result.err;
    for (char const* request : { "[buyApi] POST /orders/credits/pay -> 200", "[buyApi] POST /orders/credits/notify -> 200" })
        EXPECT_NE(result.err.find(request, created), std::string::npos) << request << "\n"
                                                                        << result.err;
}

// The own shop's product page buys as the shop's pages buy: a sold-out variant is refused on the
// page; the chosen one goes to the buy host's H5 order page, whose pay page hands the order's pay
// record to the app's bridge, which pays through Alipay; the server made the order in that
// variant.
TEST_F(ProgramTest, TheOwnShopScriptBuysTheChosenVariantOnItsH5OrderPage)
{
    auto script = fs::path(MIRELLE_SOURCE_DIR) / "tools/mirelle/examples/own-shop-order.txt";
    auto result = run({ "--fresh", "--verbose", "--seed", "1", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("-> 该款式已售罄或不存在\n"), std::string::npos) << result.out;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 4u) << result.out;
    EXPECT_NE(screens[0].find("/h5/product/880106?"), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("/h5/order/confirm.html?product_id=P880106&sku_num=P880106-B-73 \"确认订单\""), std::string::npos) << screens[1];
    for (char const* text : { "款式：天蓝色 73cm", "数量：1", "合计：¥69" })
        EXPECT_NE(result.out.find(text), std::string::npos) << text << "\n"
                                                            << result.out;
    EXPECT_NE(result.out.find("the order's server was told: paid\n"), std::string::npos) << result.out;
    EXPECT_NE(screens[2].find("the phone shows Alipay"), std::string::npos) << screens[2];
    EXPECT_NE(screens[3].find("\"支付成功\"\n"), std::string::npos) << screens[3];
    // The variant chooser of old is gone: nothing reaches the app's order screen from this page.
    EXPECT_EQ(result.err.find("POST /orders/credits/create"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("GET /h5/order/pay.html?product_id=P880106&sku_num=P880106-B-73&count=1&channel=alipay -> 200"), std::string::npos)
        << result.err;
}

// The console's own commands on the 320x480 phone on system 6, without a wait: the intro's
// 480-point help pages by drags, sounds, a field emptied, a picture-only button, a day change
// on the phone's clock, background and foreground, a screen by route, a server down and slow.
TEST_F(ProgramTest, TheConsoleReachScriptWalksThe480PointPhoneAndADayChange)
{
    auto result = runExample("console-reach.txt", { "--fresh", "--verbose", "--seed", "1", "--device", "phone480-6", "--timestamps" });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    for (auto const* line : {
             "] device phone480-6 (iPhone, 320x480 points, system 6.1)\n",
             "]   picture help1@2x.jpg 320x480\n",
             "] swiped left across ScrollView\n",
             "] dragged ImageView by -320,0\n",
             "] played shake_sound.wav\n",
             "] emptied TextField #100\n",
             "] the phone's clock reads 2026-03-01 23:59:30 Sun (a new day)\n",
             "] the phone's clock reads 2026-03-02 00:00:30 Mon (a new day)\n",
             "] 2026-03-02 00:00:30 Mon\n",
             "] the app is in the background\n",
             "] the app is in front\n",
             "] opened VelmoDealDetail@VelmoDealDetailVCL\n",
             "] the api server leaves its connections unanswered\n",
             "] the api server answers 1 s late\n",
             "] tapped at (160,100): ",
         })
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n"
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
             "          VelmoTabButton \"摇红包\" [tab_shake_selected@2x.png 28x28] (selected) at 106.7,503 106.7x65\n",
             "MarkupLabel \"今天还有5次机会哦\" at 0,344 320x24 (partly seen: 20x24 of it shows, 13%; covered by View)\n",
             "KDImageView home_shake@2x.png 150x200 at 85,124 150x200 (unseen: covered by View)\n",
             "> hit 61 280\na touch at (61,280) goes to View at 20,90 280x300\n",
             "> tapat 61 280\ntapped at (61,280): View at 20,90 280x300, which does nothing with it\n",
             "> tapat 9999 9999\n! (9999,9999) is off the screen (320x568 points)\n! the script stops at line 11\n",
         })
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n"
                                                            << result.out;
}

// A sideways drag on the envelope area's deal list goes to the pager around the list, as a
// finger's would (the list scrolls only up and down): the area turns to its next page.
TEST_F(ProgramTest, ASidewaysDragOnTheAreaListPagesTheArea)
{
    auto script = write("page.txt", "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap 特卖\ntap 特卖\nuntil 雪纺连衣裙 10\nscreen\ndrag 雪纺连衣裙 -200 0\nscreen\n");
    auto result = run({ "--fresh", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 2u) << result.out;
    EXPECT_NE(screens[0].find("  \"雪纺连衣裙\"\n"), std::string::npos) << screens[0];
    EXPECT_NE(result.out.find("> drag 雪纺连衣裙 -200 0\ndragged Label by -200,0\n"), std::string::npos) << result.out;
    // The brand sales page, the area's second.
    EXPECT_EQ(screens[1].find("雪纺连衣裙"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("  \"韩都衣舍\"\n"), std::string::npos) << screens[1];
}

// The envelope area's list starts right below the area's red title: its first row's favourite
// button takes a touch at its top edge, with no status strip of the list's own over it.
TEST_F(ProgramTest, TheAreaListsFirstRowTakesTheFingerBelowTheTitle)
{
    auto script = write("strip.txt", "swipe left\nswipe left\nswipe left\ngone home_wheel\ntap 特卖\ntap 特卖\nuntil 雪纺连衣裙 10\n"
                                     "tap fendra_tip_remove_button.png\nhit 140 70\n");
    auto result = run({ "--fresh", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("> hit 140 70\na touch at (140,70) goes to KDButton favorite_grid_never@2x.png at 123,64 34x34\n"), std::string::npos)
        << result.out;
}

// With one row's swipe menu open in the envelope deal list, a sideways drag on another row is
// no tap on it: to the right it closes the open menu, to the left it opens that row's; neither
// opens a deal.
TEST_F(ProgramTest, ASidewaysDragOnAnotherRowNeverOpensItsDeal)
{
    auto script = write("rows.txt", "swipe left\nswipe left\nswipe left\ngone home_wheel\ndeals list\nuntil 雪纺连衣裙 10\n"
                                    "drag 雪纺连衣裙 -100 0\ndrag 保温杯500ml 100 0\nscreen\ndrag 保温杯500ml -100 0\nscreen\n");
    auto result = run({ "--fresh", "--script", script.string() });
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    auto const screens = screensOf(result.out);
    ASSERT_EQ(screens.size(), 2u) << result.out;
    for (auto const& screen : screens) {
        EXPECT_NE(screen.find("  \"红包专区\" #556677889\n"), std::string::npos) << screen;
        EXPECT_NE(screen.find("  \"保温杯500ml\"\n"), std::string::npos) << screen;
    }
    EXPECT_EQ(screens[0].find("favorite_never@2x.png 74x99"), std::string::npos) << screens[0];
    EXPECT_NE(screens[1].find("favorite_never@2x.png 74x99"), std::string::npos) << screens[1];
}

// A tap on a disabled button (a web page's history back with no page to go back to) says so and
// fails the script.
TEST_F(ProgramTest, ATapOnADisabledButtonFails)
{
    auto script = write("disabled.txt", "swipe left\nswipe left\nswipe left\ngone home_wheel\nweb /m/h5/toast.html\nuntil 5元红包已放入您的账户 5\nwait 3\ntap common_webbar_back_gray_btn@2x.png\nscreen\n");
    auto result = run({ "--fresh", "--script", script.string() });
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("> tap common_webbar_back_gray_btn@2x.png\n! Button common_webbar_back_gray_btn@2x.png is disabled: the tap did nothing\n! the "
                              "script stops at line 8\n"),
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

namespace {

// The program on a terminal of its own (a pseudo-terminal), typed at as a person would.
class Terminal {
public:
    // `locale` is the terminal's LANG; LC_ALL and LC_CTYPE are cleared so that it holds. With
    // `output`, the program's output goes to that file, its input and errors to the terminal.
    explicit Terminal(fs::path const& home, char const* locale = "C.UTF-8", fs::path const& output = {})
    {
        m_child = forkpty(&m_fd, nullptr, nullptr, nullptr);
        if (m_child == 0) {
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
            execl(mirelle_testing::programPath(), mirelle_testing::programPath(), "--fresh", "--home", home.c_str(), static_cast<char*>(nullptr));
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
    void type(std::string const& keys) { [[maybe_unused]] auto written = ::write(m_fd, keys.data(), keys.size()); }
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
            m_seen.append(buffer, static_cast<std::size_t>(count));
        }
        m_from = m_seen.find(text, m_from) + text.size();
        return true;
    }
    int exitStatus()
    {
        int raw = 0;
        waitpid(m_child, &raw, 0);
        m_ended = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string const& seen() const { return m_seen; }

private:
    int m_fd = -1;
    pid_t m_child = -1;
    bool m_ended = false;
    std::string m_seen;
    std::size_t m_from = 0;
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
        // "的" typed twice, then one Backspace: the line is "tap 我的".
        terminal.type("tap 我的的\x7f\r");
        ASSERT_TRUE(terminal.expect("tapped VelmoTabButton \"我的\"")) << terminal.seen();
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        terminal.type("\x1b[A\r");
        ASSERT_TRUE(terminal.expect("tapped VelmoTabButton \"我的\"")) << terminal.seen();
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        // Two words: the field's name and the text (there is no field 100 on this screen).
        terminal.type("type 100 张三\r");
        ASSERT_TRUE(terminal.expect("no field is tagged or named \"100\"")) << terminal.seen();
        ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
        terminal.type("quit\r");
        EXPECT_EQ(terminal.exitStatus(), 0) << terminal.seen();
    }
}

// With its output in a file (mirelle > out.txt), the program still reads the terminal: the
// prompt and the typing show there, Ctrl-C drops the line typed, a command runs, and Ctrl-D
// ends the program; the file holds each command as a script's run shows it, and what it said.
TEST_F(ProgramTest, WithItsOutputInAFileTheTerminalStillDrivesIt)
{
    auto const output = m_folder / "out.txt";
    Terminal terminal(m_folder / "home", "C.UTF-8", output);
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    terminal.type("tap nothing-at-all\x03");
    ASSERT_TRUE(terminal.expect("^C")) << terminal.seen();
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    terminal.type("dev\t\r");
    ASSERT_TRUE(terminal.expect("mirelle> ")) << terminal.seen();
    terminal.type("\x04");
    EXPECT_EQ(terminal.exitStatus(), 0) << terminal.seen();
    auto const written = readFile(output);
    EXPECT_EQ(written.rfind("mirelle 0", 0), 0u) << written;
    EXPECT_NE(written.find("\n> device\ndevice phone568-8 ("), std::string::npos) << written;
    EXPECT_EQ(written.find("nothing-at-all"), std::string::npos) << "the dropped line ran: " << written;
    EXPECT_EQ(terminal.seen().find("device phone568-8 ("), std::string::npos) << "the output went to the terminal: " << terminal.seen();
}

} // namespace
