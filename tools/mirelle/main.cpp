#include "app/startup/crash/KDErrorLog.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Sandbox.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/Reachability.h"
#include "platform/net/SandboxStorage.h"
#include "platform/net/Transport.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenText.h"
#include "tools/mirelle/AppLog.h"
#include "tools/mirelle/Boot.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"
#include "tools/mirelle/CountingTransport.h"
#include "tools/mirelle/HostCheck.h"
#include "tools/standin/Standin.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The first screen waits for the app's first requests only while they move: once no request has
// started or ended for this long (in seconds), it shows.
constexpr double kFirstScreenQuiet = 0.75;

char const* const usage = R"(usage: mirelle [options]
The Mirelle app on a phone simulated in this process, driven from a console.
  --home DIR      the app's sandbox (else MIRELLE_HOME, else $XDG_DATA_HOME/mirelle)
  --fresh         start as a new install: empty the sandbox first
  --resources DIR the app's resources (else MIRELLE_RESOURCES, else resources/)
  --script FILE   run the commands of FILE, then exit (non-zero when one fails)
  --port N        the embedded stand-in servers listen on N, N+1, ... (else free ports)
  --seed S        the stand-in servers' random seed (default 1)
  --push-launch JSON
                  start the app as a tap on this notification does (its payload, such as
                  {"aps":{"alert":"..."},"i":"42"})
  --url-launch URL [APP]
                  start the app to open URL, handed over by the app APP (such as com.tencent.xin)
  --verbose       copy the app's log and the stand-in's requests to stderr
  --version       print the version
The stand-in servers run in this process on loopback; MIRELLE_HOSTS names a hosts file whose
roles the app finds there instead (the others stay on the stand-in). With no script and no
terminal on stdin, the program shows the first screen and exits.
)";

struct Options {
    std::optional<std::string> home;
    std::optional<std::string> resources;
    std::optional<std::string> script;
    // What the system hands the app at launch.
    base::Dictionary launchOptions;
    bool fresh = false;
    bool verbose = false;
    int basePort = 0;
    std::uint64_t seed = 1;
};

int fail(std::string const& message)
{
    std::fprintf(stderr, "mirelle: %s\n", message.c_str());
    return 1;
}

bool parseNumber(char const* text, long long low, long long high, long long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

struct TemporaryFolder {
    std::filesystem::path path;
    ~TemporaryFolder() { remove(); }
    void remove()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Empties the sandbox's folders (not the folder itself, which may be anything the user named).
void wipeSandbox()
{
    std::error_code ignored;
    for (auto const& folder : { base::Sandbox::documents(), base::Sandbox::library(), base::Sandbox::tmp() })
        std::filesystem::remove_all(folder, ignored);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool hasValue = i + 1 < argc;
        long long number = 0;
        if (argument == "--version") {
            std::printf("mirelle %s\n", MIRELLE_VERSION);
            return 0;
        } else if (argument == "--help" || argument == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (argument == "--home" && hasValue) {
            options.home = argv[++i];
        } else if (argument == "--resources" && hasValue) {
            options.resources = argv[++i];
        } else if (argument == "--script" && hasValue) {
            options.script = argv[++i];
        } else if (argument == "--push-launch" && hasValue) {
            auto payload = base::parseJson(argv[++i]);
            if (!payload || !payload->isDictionary())
                return fail(std::string("--push-launch wants a notification's JSON object, not \"") + argv[i] + "\"");
            options.launchOptions.set(ui::Application::launchOptionsRemoteNotificationKey, *payload);
        } else if (argument == "--url-launch" && hasValue) {
            options.launchOptions.set(ui::Application::launchOptionsUrlKey, argv[++i]);
            if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--"))
                options.launchOptions.set(ui::Application::launchOptionsSourceApplicationKey, argv[++i]);
        } else if (argument == "--fresh") {
            options.fresh = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--port" && hasValue) {
            if (!parseNumber(argv[++i], 1, 65535, number))
                return fail(std::string("--port wants a port number, not \"") + argv[i] + "\"");
            options.basePort = static_cast<int>(number);
        } else if (argument == "--seed" && hasValue) {
            if (!parseNumber(argv[++i], 0, INT64_MAX, number))
                return fail(std::string("--seed wants a whole number, not \"") + argv[i] + "\"");
            options.seed = static_cast<std::uint64_t>(number);
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);

    std::optional<std::ifstream> script;
    if (options.script) {
        script.emplace(*options.script);
        if (!*script)
            return fail("can't read the script " + *options.script);
    }

    base::Sandbox::setRoot(base::Sandbox::defaultRoot(options.home));
    if (options.fresh)
        wipeSandbox();
    if (!base::Sandbox::prepare())
        return fail("can't make the home folder " + base::Sandbox::root());
    // A crash leaves its report in the sandbox; the app offers it at the next start.
    app::KDErrorLog::installSignalHandlers();
    // Run from the build tree, the program finds the source tree's resources.
    std::string resourcePath = options.resources.value_or(base::Bundle::defaultMainPath());
    if (!options.resources && !base::FileManager::isDirectory(resourcePath))
        resourcePath = MIRELLE_RESOURCES_DIR;
    if (!base::FileManager::isDirectory(resourcePath))
        return fail("no resources folder at " + resourcePath);
    base::Bundle::setMainPath(resourcePath);
    // Cookies and cached replies are kept in the sandbox, as the phone keeps them.
    net::useSandboxStorage();
    // libcurl here speaks TLS through OpenSSL; GnuTLS comes in only as a dependency of its
    // libraries for protocols the app doesn't use (RTMP, LDAP), and would otherwise set itself up
    // as it loads (most of a megabyte). Set before any thread runs.
    setenv("GNUTLS_NO_IMPLICIT_INIT", "1", 0);

    mirelle::AppLog log;
    log.install(options.verbose);

    // The servers: those MIRELLE_HOSTS names (checked now, so a dead one is reported here and
    // not as a hang later), and the stand-in servers in this process for the roles it doesn't
    // name (the hosts file the app then reads names both, and its CA file trusts both).
    // One folder per run for the stand-in's CA and hosts files, so two programs on one home
    // don't swap CA files; removed after the servers stop.
    TemporaryFolder serverFolder { std::filesystem::path(base::Sandbox::tmp()) / ("standin-" + std::to_string(getpid())) };
    std::optional<standin::Standin> servers;
    // The stand-in servers take their ports at once and start serving on their own thread while
    // the app boots (waited for at the latest when this goes); the app's requests wait until
    // they serve.
    std::future<void> serving;
    standin::Standin::Options serverOptions;
    if (char const* hostsFile = std::getenv("MIRELLE_HOSTS"); hostsFile && *hostsFile) {
        std::vector<mirelle::HostEntry> hosts;
        std::string caFile;
        std::string error;
        if (!mirelle::readHostsFile(hostsFile, hosts, caFile, error) || !mirelle::checkHostsReachable(hosts, 3, error))
            return fail(error);
        for (auto const& host : hosts)
            serverOptions.elsewhere[host.role] = host.url;
        serverOptions.extraCaFile = caFile;
    }
    serverOptions.basePort = options.basePort;
    serverOptions.seed = options.seed;
    serverOptions.hostsTemplate = std::filesystem::path(resourcePath) / "hosts.json";
    serverOptions.workFolder = serverFolder.path;
    serverOptions.verbose = options.verbose;
    servers.emplace(serverOptions);
    try {
        servers->prepare();
    } catch (std::exception const& error) {
        return fail(error.what());
    }
    if (servers->hosts().empty()) {
        // MIRELLE_HOSTS names every role: the app talks to those servers alone.
        servers.reset();
    } else {
        auto path = serverOptions.workFolder / "hosts.json";
        std::ofstream(path, std::ios::binary) << servers->hostsFile();
        setenv("MIRELLE_HOSTS", path.c_str(), 1);
        serving = std::async(std::launch::async, [&servers] { servers->serve(); });
    }
    // Requests go out through curl; besides the system's CAs it trusts the CA the host table
    // names (the stand-in servers' own). Verification is always on. Made once the stand-in's
    // threads are: the transport loads libcurl on a thread of its own, and while the loader
    // relocates it no other thread can start. Requests wait until the stand-in serves.
    auto curl = std::make_shared<net::CurlTransport>();
    auto transport = std::make_shared<mirelle::CountingTransport>(curl);
    net::Transport::install(transport);
    if (servers)
        transport->hold();
    curl->setCaFile(kd::HostTable::shared().trustedCaFile());

    std::string error;
    if (!mirelle::bootApp({ options.launchOptions }, error))
        return fail(error);
    if (serving.valid()) {
        try {
            serving.get();
        } catch (std::exception const& failure) {
            return fail(failure.what());
        }
    }
    transport->release();
    // The first screen never waits on the network: it shows what the app has stored, with what its
    // first requests bring while replies keep coming (servers on loopback answer in milliseconds).
    // A server that doesn't answer holds it back no longer than a quiet moment; what comes later
    // shows on the next screen.
    auto const giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (auto waiting = transport->inFlight(); waiting > 0 && std::chrono::steady_clock::now() < giveUp; waiting = transport->inFlight()) {
        base::RunLoop::main().runUntil([&] { return transport->inFlight() != waiting; }, kFirstScreenQuiet);
        if (transport->inFlight() == waiting)
            break;
    }
    base::RunLoop::main().runUntilIdle();

    // The app may end itself (the crash report's "退出"): on the phone that ends the process, and
    // so it does here, whatever the script had left to do.
    ui::Application::shared().setTerminationHandler([&serverFolder] {
        std::cout << "the app has ended: the program exits\n";
        std::cout.flush();
        std::fflush(nullptr);
        serverFolder.remove();
        std::_Exit(0);
    });

    mirelle::Console console(std::cout);
    mirelle::addBasicCommands(console, log);
    mirelle::addFeatureCommands(console);
    mirelle::addSwitchCommands(console, servers ? &*servers : nullptr);
    console.addCommand({ "network", "network on|off", "take the phone off the network (requests fail as with no connection), or back on",
        [&transport](mirelle::Console& c, mirelle::Console::Line const& line) {
            if (line.rest != "on" && line.rest != "off")
                return c.fail("network: say on or off");
            bool const offline = line.rest == "off";
            transport->setOffline(offline);
            net::Reachability::setStatus(offline ? net::Reachability::NotReachable : net::Reachability::ReachableViaWiFi);
            c.out() << (offline ? "the phone is off the network\n" : "the phone is on the network\n");
            return true;
        } });

    int status = 0;
    if (script) {
        status = console.runScript(*script);
    } else if (isatty(STDIN_FILENO)) {
        std::cout << "mirelle " << MIRELLE_VERSION << ": type help for the commands\n"
                  << ui::describeScreen();
        status = console.runInteractive(STDIN_FILENO, std::cin);
    } else {
        std::cout << ui::describeScreen();
    }
    // Leaving is the phone ending the app: it hears it will terminate, then the process ends
    // without tearing the app's objects down one by one.
    ui::Application::shared().setTerminationHandler(nullptr);
    ui::Application::shared().terminate();
    base::RunLoop::main().runUntilIdle();
    std::cout.flush();
    std::fflush(nullptr);
    // The in-process servers end with the process too: stopping them would wait for the app's
    // kept-alive connections to time out.
    serverFolder.remove();
    std::_Exit(status);
}
