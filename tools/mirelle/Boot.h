#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace net {
class CurlTransport;
}

namespace standin {
class Standin;
}

namespace mirelle {

class AppLog;
class CountingTransport;

struct BootOptions {
    std::optional<std::string> home;
    std::optional<std::string> resources;
    // Empty the sandbox first (a new install).
    bool fresh = false;
    bool verbose = false;
    // The embedded stand-in servers' first port (0: free ports) and random seed.
    int basePort = 0;
    std::uint64_t seed = 1;
    // The phone the app runs on (a name of deviceNames()); empty: the default phone.
    std::string device;
    // What the system hands the app at launch (a URL it was opened with, a push).
    base::Dictionary launchOptions;
};

// The resources folder the program runs with: --resources, else the default (MIRELLE_RESOURCES,
// or beside the program), else, run from the build tree, the source tree's.
std::string resourcesFolder(BootOptions const& options);

// The names --device takes, with what each is, one per line.
std::string deviceNames();
// Sets the device profile a name stands for; false for an unknown name.
bool useDevice(std::string const& name);
// The name of the device in use ("" for one the program didn't set by name).
std::string const& deviceName();

// The program's start, in the order its phases must run:
//   sandbox    the device, the home folder, the bundle, the app's log;
//   servers    those MIRELLE_HOSTS names (checked), else the stand-in servers in this process,
//              whose threads start now and which serve on a thread of their own meanwhile;
//   transport  curl behind the counting transport, holding requests while the servers start
//              (made after the stand-in's threads: a thread can't start while the loader
//              relocates libcurl, which the transport loads on a thread of its own);
//   launch     the app's delegate finishes launching and the app becomes active;
//   settle     the servers serve, held requests go, and the first screen's requests come back.
// Each phase answers false with `error` set when the program can't go on.
class Boot {
public:
    explicit Boot(BootOptions options);
    ~Boot();
    Boot(Boot const&) = delete;
    Boot& operator=(Boot const&) = delete;

    bool sandbox(std::string& error);
    bool servers(std::string& error);
    bool transport(std::string& error);
    bool launch(std::string& error);
    bool settle(std::string& error);
    // The five phases in order.
    bool run(std::string& error);

    // Leaving is the phone ending the app: it hears it will terminate; the stand-in's folder goes.
    void finish();

    AppLog& log() { return *m_log; }
    CountingTransport& counting() { return *m_transport; }
    // The embedded servers; null with MIRELLE_HOSTS.
    standin::Standin* standin() { return m_servers.get(); }

private:
    BootOptions m_options;
    std::unique_ptr<AppLog> m_log;
    std::string m_resourcePath;
    std::filesystem::path m_serverFolder;
    std::unique_ptr<standin::Standin> m_servers;
    std::future<void> m_serving;
    std::shared_ptr<net::CurlTransport> m_curl;
    std::shared_ptr<CountingTransport> m_transport;
};

} // namespace mirelle
