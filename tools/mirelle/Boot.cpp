#include "tools/mirelle/Boot.h"

#include "app/shell/InstallApp.h"
#include "framework/Network/HostTable.h"
#include "platform/base/AdjustableClock.h"
#include "platform/base/Bundle.h"
#include "platform/base/DeviceIds.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Sandbox.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/SandboxStorage.h"
#include "platform/net/Transport.h"
#include "platform/ui/Application.h"
#include "tools/mirelle/AppLog.h"
#include "tools/mirelle/Console.h"
#include "tools/mirelle/CountingTransport.h"
#include "tools/mirelle/HostCheck.h"
#include "tools/standin/CheckoutPaths.h"
#include "tools/standin/Report.h"
#include "tools/standin/Standin.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirelle {

namespace {

// The first screen waits for the app's first requests only while they move: once no request has
// started or ended for this long (in seconds), it shows.
constexpr double kFirstScreenQuiet = 0.75;

struct Device {
    char const* name;
    char const* what;
    base::DeviceProfile (*make)();
};

Device const devices[] = {
    { "phone568-8", "320x568 phone, system 8.0 (the default)", [] { return base::DeviceProfile::phone(568, "8.0"); } },
    { "phone568-7", "320x568 phone, system 7.1", [] { return base::DeviceProfile::phone(568, "7.1"); } },
    { "phone480-7", "320x480 phone, system 7.1", [] { return base::DeviceProfile::phone(480, "7.1"); } },
    { "phone480-6", "320x480 phone, system 6.1", [] { return base::DeviceProfile::phone(480, "6.1"); } },
    { "ipod-8", "320x568 music player without a carrier, system 8.0", [] { return base::DeviceProfile::ipod("8.0"); } },
    { "tablet-8", "768x1024 tablet, system 8.0", [] { return base::DeviceProfile::tablet("8.0"); } },
    { "tablet-7", "768x1024 tablet, system 7.1", [] { return base::DeviceProfile::tablet("7.1"); } },
};

std::string& currentDeviceName()
{
    static std::string name = devices[0].name;
    return name;
}

// Where the phone keeps its ids: MIRELLE_DEVICE_DIR, else the home's device/ folder.
std::string deviceFolder(std::string const& home)
{
    if (char const* named = std::getenv("MIRELLE_DEVICE_DIR"); named && *named)
        return named;
    return base::FileManager::join(home, "device");
}

// Makes the phone's ids now and reads them back from `folder`: why they can't be kept there (a
// file in the folder's place, a folder that can't be made, looked at or written), or "" when they
// are. Ids that can't be kept would be made afresh at every start, and the servers would take the
// phone for a new one each time.
std::string whyIdsCantBeKept(std::string const& folder)
{
    std::error_code error;
    bool const made = std::filesystem::create_directories(folder, error);
    // A path that can't be looked at (a link that leads back to itself) is no folder either.
    std::error_code unseen;
    auto const found = std::filesystem::status(folder, unseen);
    if (!std::filesystem::is_directory(found)) {
        if (std::filesystem::is_regular_file(found))
            return "it is a file, not a folder";
        if (std::filesystem::exists(found))
            return "it is no folder";
        if (error || unseen)
            return (error ? error : unseen).message();
        return "it can't be made";
    }
    // A folder made for the ids is the user's alone, as the home is.
    if (made)
        ::chmod(folder.c_str(), 0700);
    auto const keeps = [&](char const* name, std::string const& id) {
        auto const bytes = base::FileManager::readKeptFile(base::FileManager::join(folder, name), id.size());
        return !id.empty() && bytes && std::string(bytes->begin(), bytes->end()) == id;
    };
    if (!keeps("openudid", base::DeviceIds::openUdid()) || !keeps("advertising-id", base::DeviceIds::advertisingId()))
        return "the ids written there can't be read back";
    return {};
}

// Empties the sandbox's folders (not the folder itself, which may be anything the user named).
void wipeSandbox()
{
    std::error_code ignored;
    for (auto const& folder : { base::Sandbox::documents(), base::Sandbox::library(), base::Sandbox::tmp() })
        std::filesystem::remove_all(folder, ignored);
}

} // namespace

std::string resourcesFolder(BootOptions const& options)
{
    if (options.resources)
        return *options.resources;
    auto folder = base::Bundle::defaultMainPath();
    // Run from the build tree, the program finds the source tree's resources.
    return base::FileManager::isDirectory(folder) ? folder : std::string(standin::checkoutResourcesDir());
}

std::string deviceNames()
{
    std::string text;
    for (auto const& device : devices)
        text += std::string("  ") + device.name + std::string(14 - std::string(device.name).size(), ' ') + device.what + "\n";
    return text;
}

bool useDevice(std::string const& name)
{
    for (auto const& device : devices) {
        if (name == device.name) {
            base::DeviceProfile::setCurrent(device.make());
            currentDeviceName() = name;
            return true;
        }
    }
    return false;
}

std::string const& deviceName()
{
    return currentDeviceName();
}

Boot::Boot(BootOptions options)
    : m_options(std::move(options))
    , m_log(std::make_unique<AppLog>())
{
}

Boot::~Boot() = default;

bool Boot::sandbox(std::string& error)
{
    // The phone's clock, which the console can set, is in place before any thread reads one.
    base::Clock::install(std::make_shared<base::AdjustableClock>());
    // The phone comes first: everything after may ask what it is.
    if (!m_options.device.empty() && !useDevice(m_options.device)) {
        error = "no device \"" + m_options.device + "\"; --device takes:\n" + deviceNames();
        return false;
    }
    base::Sandbox::setRoot(base::Sandbox::defaultRoot(m_options.home));
    if (m_options.fresh)
        wipeSandbox();
    if (!base::Sandbox::prepare()) {
        error = "can't make the home folder " + base::Sandbox::root();
        return false;
    }
    // The home is one phone: its ids (the device id, the advertising id, the push token made
    // from them) are kept in its device/ folder, beside the app's sandbox, which a new install
    // (--fresh) empties and this folder outlasts, as a phone keeps its ids across a reinstall.
    // Another home is another phone; MIRELLE_DEVICE_DIR names a folder homes may share instead.
    auto const ids = deviceFolder(base::Sandbox::root());
    base::DeviceIds::setFolder(ids);
    if (auto why = whyIdsCantBeKept(ids); !why.empty()) {
        error = "can't keep the device id in " + ids + " (" + why + "): the phone would be a new one at every start";
        return false;
    }
    m_resourcePath = resourcesFolder(m_options);
    if (!base::FileManager::isDirectory(m_resourcePath)) {
        error = "no resources folder at " + m_resourcePath;
        return false;
    }
    base::Bundle::setMainPath(m_resourcePath);
    // Cookies and cached replies are kept in the sandbox, as the phone keeps them.
    net::useSandboxStorage();
    // libcurl here speaks TLS through OpenSSL; GnuTLS comes in only as a dependency of its
    // libraries for protocols the app doesn't use (RTMP, LDAP), and would otherwise set itself up
    // as it loads (most of a megabyte). Set before any thread runs.
    setenv("GNUTLS_NO_IMPLICIT_INIT", "1", 0);
    // The stand-in answers each connection on a thread of its own, beside the app's own threads:
    // one allocation arena for all of them uses again what any of them frees, where an arena per
    // thread would each keep its own freed memory. Set before any thread runs.
    mallopt(M_ARENA_MAX, 1);
    m_log->install(m_options.verbose);
    return true;
}

bool Boot::servers(std::string& error)
{
    // The servers: those MIRELLE_HOSTS names (checked now, so a dead one is reported here and not
    // as a hang later), and the stand-in servers in this process for the roles it doesn't name
    // (the hosts file the app then reads names both, and its CA file trusts both).
    // One folder per run for the stand-in's CA and hosts files, so two programs on one home
    // don't swap CA files; removed when the program leaves.
    m_serverFolder = std::filesystem::path(base::Sandbox::tmp()) / ("standin-" + std::to_string(getpid()));
    standin::Standin::Options serverOptions;
    if (char const* hostsFile = std::getenv("MIRELLE_HOSTS"); hostsFile && *hostsFile) {
        std::vector<HostEntry> hosts;
        std::string caFile;
        if (!readHostsFile(hostsFile, hosts, caFile, error) || !checkHostsReachable(hosts, 3, error))
            return false;
        for (auto const& host : hosts)
            serverOptions.elsewhere[host.role] = host.url;
        serverOptions.extraCaFile = caFile;
    }
    serverOptions.basePort = m_options.basePort;
    serverOptions.seed = m_options.seed;
    serverOptions.hostsTemplate = std::filesystem::path(m_resourcePath) / "hosts.json";
    serverOptions.workFolder = m_serverFolder;
    // The servers' own records beside the app's sandbox in the home: a restart finds the sessions
    // the app still holds tokens of, and a new install (--fresh) leaves them, as a server would.
    serverOptions.keptFolder = std::filesystem::path(base::Sandbox::root()) / "standin";
    serverOptions.verbose = m_options.verbose;
    // The stand-in's lines (requests served, SMS codes sent) go where the app's log lines go: on
    // the terminal, around the line being typed.
    standin::setReportSink([](std::string_view line) { Console::reportLine(line); });
    m_servers = std::make_unique<standin::Standin>(serverOptions);
    try {
        m_servers->prepare();
    } catch (std::exception const& failure) {
        error = failure.what();
        return false;
    }
    if (m_servers->hosts().empty()) {
        // MIRELLE_HOSTS names every role: the app talks to those servers alone.
        m_servers.reset();
        return true;
    }
    auto path = m_serverFolder / "hosts.json";
    std::ofstream(path, std::ios::binary) << m_servers->hostsFile();
    setenv("MIRELLE_HOSTS", path.c_str(), 1);
    // The servers take their ports at once and start serving on their own thread while the app
    // boots; the app's requests wait until they serve.
    m_serving = std::async(std::launch::async, [servers = m_servers.get()] { servers->serve(); });
    return true;
}

bool Boot::transport(std::string&)
{
    // Requests go out through curl; besides the system's CAs it trusts the CA the host table
    // names (the stand-in servers' own). Verification is always on.
    m_curl = std::make_shared<net::CurlTransport>();
    m_transport = std::make_shared<CountingTransport>(m_curl);
    net::Transport::install(m_transport);
    if (m_servers)
        m_transport->hold();
    m_curl->setCaFile(kd::HostTable::shared().trustedCaFile());
    return true;
}

bool Boot::launch(std::string& error)
{
    if (!app::launchApp(m_options.launchOptions)) {
        error = "can't make the app delegate QNAppDelegate";
        return false;
    }
    return true;
}

bool Boot::settle(std::string& error)
{
    if (m_serving.valid()) {
        try {
            m_serving.get();
        } catch (std::exception const& failure) {
            error = failure.what();
            return false;
        }
    }
    m_transport->release();
    // The first screen never waits on the network: it shows what the app has stored, with what its
    // first requests bring while replies keep coming (servers on loopback answer in milliseconds).
    // A server that doesn't answer holds it back no longer than a quiet moment; what comes later
    // shows on the next screen.
    auto const giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (auto waiting = m_transport->inFlight(); waiting > 0 && std::chrono::steady_clock::now() < giveUp; waiting = m_transport->inFlight()) {
        base::RunLoop::main().runUntil([&] { return m_transport->inFlight() != waiting; }, kFirstScreenQuiet);
        if (m_transport->inFlight() == waiting)
            break;
    }
    base::RunLoop::main().runUntilIdle();
    // The app may end itself (the crash report's "退出"): on the phone that ends the process, and
    // so it does here, whatever the script had left to do.
    ui::Application::shared().setTerminationHandler([folder = m_serverFolder] {
        std::cout << "the app has ended: the program exits\n";
        std::cout.flush();
        std::fflush(nullptr);
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
        std::_Exit(0);
    });
    return true;
}

bool Boot::run(std::string& error)
{
    return sandbox(error) && servers(error) && transport(error) && launch(error) && settle(error);
}

void Boot::finish()
{
    ui::Application::shared().setTerminationHandler(nullptr);
    ui::Application::shared().terminate();
    base::RunLoop::main().runUntilIdle();
    // The in-process servers end with the process: stopping them would wait for the app's
    // kept-alive connections to time out. Only their folder goes.
    if (!m_serverFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_serverFolder, ignored);
    }
}

} // namespace mirelle
