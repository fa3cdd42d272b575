#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

class Context;

// The stand-in servers on loopback for the host roles of the app's hosts.json, HTTPS where that
// file says https (with a CA and a server certificate made at start). Roles the file puts on one
// scheme, host and port share a server answering all their route groups, unless two of those
// groups could answer one request differently (then one role moves to a server of its own).
// Embeddable: start() returns once every server listens; stop() (or the destructor) ends them.
class Standin {
public:
    struct Options {
        // 0: each server takes a free port. Else server i listens on basePort + i (the servers
        // numbered in the order of their first role in the host list).
        int basePort = 0;
        std::uint64_t seed = 1;
        // The sample data folder (JSON files, pictures under static/).
        std::filesystem::path dataFolder = defaultDataFolder();
        // The host list whose roles and base paths are served (the app's hosts.json).
        std::filesystem::path hostsTemplate = defaultHostsTemplate();
        // Where the CA file is written; a fresh temporary folder (removed at stop) when empty.
        std::filesystem::path workFolder;
        // Where the servers keep what outlasts a start, as a real server would (accounts and
        // sessions, addresses, orders, envelopes, favourites: ServerStore.h); nothing is kept
        // when empty.
        std::filesystem::path keptFolder;
        // The most worker threads a server starts. Each open connection holds one while the
        // client keeps it alive (up to the keep-alive time-out); threads start as connections
        // come, so this is a bound, not what runs.
        int maxThreadsPerServer = 32;
        // Print each request on stderr.
        bool verbose = false;
        // The servers' time (Context::now): the machine's when empty.
        std::function<std::chrono::system_clock::time_point()> clock;
        // Roles served by other servers, by role: their base URLs. They get no server here; the
        // replies that link to them use these URLs, and hostsFile() names them as given.
        std::map<std::string, std::string> elsewhere;
        // A PEM file of CAs the app also trusts (those of the servers named in `elsewhere`):
        // the CA file written holds them after the stand-in's own, so it serves for both.
        std::filesystem::path extraCaFile;
        // The check-configuration switches by key, over the sample data's (the content "" turns
        // a switch off); MIRELLE_STANDIN_SWITCHES by default.
        std::map<std::string, std::string> switches = defaultSwitches();
    };

    // How a served role answers: normally, down (every request for it is cut off before a reply,
    // as a dead server's connections are) or late (each request waits `delaySeconds` before its
    // route sees it, as on a slow network; one whose client hangs up meanwhile never reaches it).
    struct RoleCondition {
        bool down = false;
        double delaySeconds = 0;
        bool operator==(RoleCondition const&) const = default;
    };

    struct Host {
        std::string role;
        std::string url;
        int port = 0;
        bool tls = false;
    };

    // One clear line: a port that can't be bound, a template that can't be read.
    struct StartError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The largest request body the servers take, as a real API's servers take bodies up to a
    // size: a larger one is refused by the route it is for, in its API's own error shape
    // (RouteTable::Refusal), saying bodyTooLargeMessage.
    static constexpr std::size_t largestBody = 1 << 20;
    static constexpr char const* bodyTooLargeMessage = "提交的内容过长";

    explicit Standin(Options options);
    ~Standin();
    Standin(Standin const&) = delete;
    Standin& operator=(Standin const&) = delete;

    // Throws StartError; on failure nothing is left running.
    void start();
    // start() in two steps, for a program that does other work while the servers start:
    // prepare() reads the host list, plans the servers, takes their ports (a port in use is
    // reported here, and no other program can take them) and starts the threads that will listen
    // on them, after which hosts(), url(), caFile() and hostsFile() hold; serve() makes the
    // certificates, writes the CA file and listens (a connection before then is refused). serve() may run on another thread than prepare(), with
    // no other call on this object meanwhile.
    void prepare();
    void serve();
    void stop();
    bool running() const;

    std::vector<Host> const& hosts() const;
    // The base URL of a role, "" when it isn't served.
    std::string url(std::string const& role) const;
    // The PEM file of the CA that signed the HTTPS servers' certificate.
    std::filesystem::path caFile() const;
    // The host table as a hosts file the app reads through MIRELLE_HOSTS (with the roles served
    // elsewhere).
    std::string hostsFile() const;
    Context& context();

    // Sets how a role answers from its next request on; the other roles of its server go on as
    // before. A route group several roles of one server share answers as the worst of them.
    // False for a role not served here. Any thread; a stop cuts waiting replies short.
    bool setRoleCondition(std::string const& role, RoleCondition condition);
    RoleCondition roleCondition(std::string const& role) const;

    static std::filesystem::path defaultDataFolder();
    static std::filesystem::path defaultHostsTemplate();
    // MIRELLE_STANDIN_SWITCHES: "key=content" entries separated by ";" or new lines.
    static std::map<std::string, std::string> defaultSwitches();
    static std::map<std::string, std::string> parseSwitches(std::string const& text);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace standin
