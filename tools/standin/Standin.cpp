#include "tools/standin/Standin.h"

#include "platform/base/Json.h"
#include "tools/standin/CheckoutPaths.h"
#include "tools/standin/ConnectionServer.h"
#include "tools/standin/ConnectionThreads.h"
#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/Report.h"
#include "tools/standin/ServerPlan.h"
#include "tools/standin/certificates/Certificates.h"
#include "tools/standin/routes/Routes.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <optional>
#include <poll.h>
#include <regex>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace standin {

namespace {

struct Role {
    std::string name;
    std::string scheme;
    std::string host;
    // As the host list gives it ("" when it names none).
    std::string port;
    std::string path;
};

// A request the servers refuse on purpose, to show how the app meets a failing server. Read
// from MIRELLE_STANDIN_FAIL: entries "METHOD PATH[?NAME=VALUE&...] STATUS" separated by ";",
// e.g. "GET /api/v2/deals?page=2 500". A request matches when its method and path are the
// entry's and it carries each parameter named, with that value.
struct Refusal {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> parameters;
    int status = 500;

    bool matches(httplib::Request const& request) const
    {
        if (request.method != method || request.path != path)
            return false;
        return std::all_of(parameters.begin(), parameters.end(), [&](auto const& parameter) {
            return request.has_param(parameter.first) && request.get_param_value(parameter.first) == parameter.second;
        });
    }
};

std::vector<Refusal> refusalsFromEnvironment()
{
    std::vector<Refusal> refusals;
    char const* text = std::getenv("MIRELLE_STANDIN_FAIL");
    if (!text)
        return refusals;
    std::stringstream entries(text);
    for (std::string entry; std::getline(entries, entry, ';');) {
        std::stringstream words(entry);
        Refusal refusal;
        std::string target;
        if (!(words >> refusal.method >> target >> refusal.status))
            continue;
        auto mark = target.find('?');
        refusal.path = target.substr(0, mark);
        if (mark != std::string::npos) {
            std::stringstream pairs(target.substr(mark + 1));
            for (std::string pair; std::getline(pairs, pair, '&');) {
                auto equals = pair.find('=');
                refusal.parameters.emplace_back(pair.substr(0, equals), equals == std::string::npos ? std::string() : pair.substr(equals + 1));
            }
        }
        refusals.push_back(std::move(refusal));
    }
    return refusals;
}

// "http://127.0.0.1:18080/static" -> http, 127.0.0.1, /static.
bool splitUrl(std::string const& url, Role& role)
{
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos)
        return false;
    role.scheme = url.substr(0, schemeEnd);
    if (role.scheme != "http" && role.scheme != "https")
        return false;
    auto rest = url.substr(schemeEnd + 3);
    auto pathStart = rest.find('/');
    auto authority = rest.substr(0, pathStart);
    role.path = pathStart == std::string::npos ? std::string() : rest.substr(pathStart);
    while (!role.path.empty() && role.path.back() == '/')
        role.path.pop_back();
    auto colon = authority.rfind(':');
    role.host = colon == std::string::npos ? authority : authority.substr(0, colon);
    role.port = colon == std::string::npos ? std::string() : authority.substr(colon + 1);
    return !role.host.empty();
}

// A request target as the log shows it: the value of an "access_token" parameter is left out.
std::string withoutAccessToken(std::string const& target)
{
    static constexpr std::string_view key = "access_token=";
    auto query = target.find('?');
    if (query == std::string::npos)
        return target;
    std::string shown = target.substr(0, query + 1);
    std::string_view rest(target);
    rest.remove_prefix(query + 1);
    bool first = true;
    while (!rest.empty()) {
        auto end = rest.find('&');
        auto pair = rest.substr(0, end);
        if (!first)
            shown += '&';
        first = false;
        shown += pair.substr(0, key.size()) == key ? std::string(key) + "(hidden)" : std::string(pair);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return shown;
}

std::vector<Role> readTemplate(std::filesystem::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw Standin::StartError("can't read the host list " + path.string());
    std::stringstream text;
    text << file.rdbuf();
    auto document = base::parseJson(text.str());
    if (!document || !(*document)["hosts"].isDictionary())
        throw Standin::StartError("the host list " + path.string() + " is not a JSON object with \"hosts\"");
    std::vector<Role> roles;
    for (auto const& [name, value] : (*document)["hosts"].dictionary()) {
        Role role;
        role.name = name;
        if (!value.isText() || !splitUrl(value.text(), role))
            throw Standin::StartError("the host list " + path.string() + " has a bad URL for \"" + name + "\"");
        roles.push_back(std::move(role));
    }
    return roles;
}

bool useCertificate(SSL_CTX& context, ServerCertificates const& certificates)
{
    BIO* certificateBio = BIO_new_mem_buf(certificates.certificatePem.data(), static_cast<int>(certificates.certificatePem.size()));
    X509* certificate = PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr);
    BIO_free(certificateBio);
    BIO* keyBio = BIO_new_mem_buf(certificates.keyPem.data(), static_cast<int>(certificates.keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    BIO_free(keyBio);
    bool ok = certificate && key && SSL_CTX_use_certificate(&context, certificate) == 1 && SSL_CTX_use_PrivateKey(&context, key) == 1;
    X509_free(certificate);
    EVP_PKEY_free(key);
    return ok;
}

std::filesystem::path makeTemporaryFolder()
{
    auto pattern = (std::filesystem::temp_directory_path() / "mirelle-standin-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw Standin::StartError("can't make a temporary folder in " + std::filesystem::temp_directory_path().string());
    return pattern;
}

// The role whose route answers a request on this thread, for the log line that follows it.
thread_local std::string const* answeringRole = nullptr;

// The role a request no route answered is for, as the log names it: the one whose base path is
// the longest that starts the request's path.
std::string const& roleFor(std::vector<Role> const& roles, std::string const& path)
{
    Role const* best = &roles.front();
    for (auto const& role : roles) {
        bool starts = path.starts_with(role.path) && (path.size() == role.path.size() || path[role.path.size()] == '/');
        if (starts && role.path.size() > best->path.size())
            best = &role;
    }
    return best->name;
}

// A socket on a port that keeps the port ours until its server binds it (then it is closed just
// before). It listens, so no other socket can bind the port meanwhile, not even one with
// SO_REUSEADDR; a connection to it is reset when it closes. SO_REUSEADDR lets it take a port the
// last run's connections still hold in TIME_WAIT. -1 when the port can't be had.
int holdPort(int port, int& heldPort)
{
    int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(socket, 1) != 0
        || getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(socket);
        return -1;
    }
    heldPort = ntohs(address.sin_port);
    return socket;
}

// The socket of the connection a request came on: the TLS session's, else the one whose two ends
// are the request's addresses. -1 when none is found.
int connectionSocket(httplib::Request const& request)
{
    if (request.ssl)
        return SSL_get_fd(request.ssl);
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in local {};
        sockaddr_in remote {};
        socklen_t length = sizeof(local);
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET)
            continue;
        length = sizeof(remote);
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &length) != 0)
            continue;
        if (ntohs(local.sin_port) == request.local_port && ntohs(remote.sin_port) == request.remote_port)
            return fd;
    }
    return -1;
}

// The routes of one method on one server, tried in order against the whole path as the HTTP
// library tries its own; the library sees one route per method that hands each request here. A
// plain path is compared as text, and a pattern is compiled the first time a request is tried
// against it: a server holds a few hundred routes, a compiled pattern takes kilobytes, and a run
// reaches few of them. Safe from the servers' threads.
class MethodRoutes {
public:
    // `refuse` answers instead of `handler` a request whose body the servers don't take.
    void add(std::string pattern, RouteTable::Handler handler, RouteTable::Handler refuse)
    {
        auto route = std::make_unique<Route>();
        route->plain = pattern.find_first_of("\\^$.|?*+()[]{}") == std::string::npos;
        route->pattern = std::move(pattern);
        route->handler = std::move(handler);
        route->refuse = std::move(refuse);
        m_routes.push_back(std::move(route));
    }

    // False when no route takes the path.
    bool dispatch(httplib::Request const& request, httplib::Response& response, bool refused = false) const
    {
        for (auto const& route : m_routes) {
            auto const& answer = refused ? route->refuse : route->handler;
            if (route->plain) {
                if (request.path != route->pattern)
                    continue;
                answer(request, response);
                return true;
            }
            std::call_once(route->compiled, [&route] { route->regex.emplace(route->pattern); });
            std::smatch groups;
            if (!std::regex_match(request.path, groups, *route->regex))
                continue;
            // The handler reads the pattern's groups from the request, as from the library; they
            // point into the request's path, which outlives the call.
            httplib::Request matched = request;
            matched.matches = std::move(groups);
            answer(matched, response);
            return true;
        }
        return false;
    }

private:
    struct Route {
        std::string pattern;
        bool plain = false;
        RouteTable::Handler handler;
        RouteTable::Handler refuse;
        std::once_flag compiled;
        std::optional<std::regex> regex;
    };
    std::vector<std::unique_ptr<Route>> m_routes;
};

// Whether the client has closed the connection on `socket` (-1: not known, so no).
bool clientHungUp(int socket)
{
    if (socket < 0)
        return false;
    pollfd watched { socket, POLLRDHUP, 0 };
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// Reads the body of a request the library hands over unread into `request`: whole, its form
// fields among the request's parameters (after those of the query), the parts of a multipart
// body among its files. False when the body is past Standin::largestBody (read to its end all the
// same, so the connection stays in step and the client reads the reply) or can't be read;
// `tooLarge` says which.
bool readBody(httplib::Request& request, httplib::ContentReader const& reader, bool& tooLarge)
{
    std::size_t size = 0;
    auto const fits = [&](std::size_t length) {
        size += length;
        tooLarge = tooLarge || size > Standin::largestBody;
        return !tooLarge;
    };
    bool read = false;
    if (request.is_multipart_form_data()) {
        httplib::MultipartFormDataItems parts;
        read = reader(
            [&](httplib::MultipartFormData const& part) {
                if (fits(part.name.size() + part.filename.size() + part.content_type.size()))
                    parts.push_back(part);
                return true;
            },
            [&](char const* data, std::size_t length) {
                if (fits(length) && !parts.empty())
                    parts.back().content.append(data, length);
                return true;
            });
        if (read && !tooLarge) {
            for (auto& part : parts)
                request.files.emplace(part.name, std::move(part));
        }
    } else {
        read = reader([&](char const* data, std::size_t length) {
            if (fits(length))
                request.body.append(data, length);
            return true;
        });
        if (read && !tooLarge && request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
            httplib::detail::parse_query_text(request.body, request.params);
    }
    // A length past the largest is skipped by the library, which then reports a failed read.
    if (!read && request.get_header_value<std::uint64_t>("Content-Length") > Standin::largestBody)
        tooLarge = true;
    if (tooLarge) {
        request.body.clear();
        request.files.clear();
    }
    return read && !tooLarge;
}

// Refuses a request whose body can't be framed (with `status`: 400, or 501 for a transfer coding
// the servers can't decode, 431 for a head too long), on every server in one shape, and ends its
// connection after the reply: what follows it can't be told from its body.
void refuseUnframed(httplib::Response& response, int status)
{
    ConnectionServer::closeAfterReply();
    auto const message = status == 501 ? "不支持的传输编码" : status == 431 ? "请求头过长"
                                                                            : "请求格式错误";
    replyJson(response, base::Dictionary { { "status", status }, { "message", message } }, status);
    response.set_header("Connection", "close");
}

// Ends the connection a request came in on before any reply, as a server that died would: the
// reply written to it goes nowhere and the client reads the end of the connection.
void cutConnection(httplib::Request const& request)
{
    if (int socket = connectionSocket(request); socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

} // namespace

// How each role answers, shared with the handlers on the servers' threads.
struct RoleSwitches {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Standin::RoleCondition> conditions;
    bool stopping = false;

    // Runs before a handler of a route group these roles share: waits out the longest delay of
    // them (cut short by a stop), then answers whether the request goes unanswered: one of the
    // roles is down, or the client hung up while the reply was late (a phone that left the
    // network), so the request never reached the server.
    bool unanswered(std::vector<std::string> const& roles, httplib::Request const& request)
    {
        double delay = 0;
        bool anyDown = false;
        {
            std::lock_guard lock(mutex);
            for (auto const& role : roles) {
                auto found = conditions.find(role);
                if (found == conditions.end())
                    continue;
                delay = std::max(delay, found->second.delaySeconds);
                anyDown = anyDown || found->second.down;
            }
        }
        if (delay <= 0)
            return anyDown;
        int const socket = connectionSocket(request);
        auto const until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(delay));
        std::unique_lock lock(mutex);
        for (auto now = std::chrono::steady_clock::now(); !stopping && now < until; now = std::chrono::steady_clock::now()) {
            if (clientHungUp(socket))
                return true;
            changed.wait_for(lock, std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(50)), [this] { return stopping; });
        }
        return anyDown || clientHungUp(socket);
    }

    // Whether the role is down, without waiting (for requests no route of the role answers).
    bool isDown(std::string const& role)
    {
        std::lock_guard lock(mutex);
        auto found = conditions.find(role);
        return found != conditions.end() && found->second.down;
    }
};

struct Standin::Impl {
    // A server as prepare() plans it: the roles it serves, its route groups (each with the role
    // the log names for it) and the port it holds until serve() listens on it.
    struct PlannedServer {
        std::vector<Role> served;
        std::vector<std::size_t> groups;
        std::vector<std::shared_ptr<std::string const>> owners;
        // Each group's roles on this server, whose conditions it answers with.
        std::vector<std::vector<std::string>> groupRoles;
        std::string names;
        bool tls = false;
        int port = 0;
        int heldSocket = -1;
        // The listening socket once bound, shut down to stop the server.
        int listeningSocket = -1;
    };

    Options options;
    std::unique_ptr<Context> context;
    std::shared_ptr<RoleSwitches> switches = std::make_shared<RoleSwitches>();
    std::vector<Host> hosts;
    std::vector<RouteTable> tables;
    std::vector<PlannedServer> planned;
    std::vector<std::unique_ptr<httplib::Server>> servers;
    // One listening thread per planned server, started by prepare() and held at the gate until
    // serve() has every server bound (or until a shut-down sends them away unused). Threads are
    // made before a program goes on to load libraries on other threads: a thread can't start
    // while the dynamic loader relocates a library.
    std::vector<std::thread> threads;
    std::mutex gate;
    std::condition_variable gateChanged;
    bool gateOpen = false;
    bool sentAway = false;
    std::filesystem::path workFolder;
    bool ownsWorkFolder = false;
    std::filesystem::path caFile;
    bool prepared = false;
    bool running = false;

    void releasePorts()
    {
        for (auto& server : planned) {
            if (server.heldSocket >= 0)
                close(server.heldSocket);
            server.heldSocket = -1;
        }
    }

    void startListeningThreads()
    {
        for (std::size_t index = 0; index < planned.size(); ++index) {
            threads.emplace_back([this, index] {
                {
                    std::unique_lock lock(gate);
                    gateChanged.wait(lock, [this] { return gateOpen || sentAway; });
                    if (!gateOpen)
                        return;
                }
                servers[index]->listen_after_bind();
            });
        }
    }

    void openGate()
    {
        {
            std::lock_guard lock(gate);
            gateOpen = true;
        }
        gateChanged.notify_all();
    }

    void shutDown()
    {
        {
            std::lock_guard lock(switches->mutex);
            switches->stopping = true;
        }
        switches->changed.notify_all();
        bool listening = false;
        {
            std::lock_guard lock(gate);
            listening = gateOpen;
            sentAway = !gateOpen;
        }
        gateChanged.notify_all();
        // Servers whose threads were sent away never listened. A listening server is stopped
        // (its kept-alive connections end after their request); one whose thread has not begun
        // to accept has its socket shut down instead, so the accept fails at once.
        if (listening) {
            for (std::size_t index = 0; index < servers.size(); ++index) {
                if (servers[index]->is_running())
                    servers[index]->stop();
                else if (planned[index].listeningSocket >= 0)
                    ::shutdown(planned[index].listeningSocket, SHUT_RDWR);
                planned[index].listeningSocket = -1;
            }
        }
        for (auto& thread : threads)
            thread.join();
        gateOpen = false;
        sentAway = false;
        releasePorts();
        threads.clear();
        servers.clear();
        planned.clear();
        tables.clear();
        hosts.clear();
        if (ownsWorkFolder) {
            std::error_code ignored;
            std::filesystem::remove_all(workFolder, ignored);
        }
        prepared = false;
        running = false;
        std::lock_guard lock(switches->mutex);
        switches->stopping = false;
    }

    void prepare();
    void serve();

    // A step of the start: when it fails, nothing is left running.
    void orShutDown(void (Impl::*step)())
    {
        try {
            (this->*step)();
        } catch (...) {
            shutDown();
            throw;
        }
    }
};

Standin::Standin(Options options)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->options = std::move(options);
    m_impl->context = std::make_unique<Context>(m_impl->options.dataFolder, m_impl->options.seed);
    m_impl->context->setKeptFolder(m_impl->options.keptFolder);
    m_impl->context->setClock(m_impl->options.clock);
    for (auto const& [key, content] : m_impl->options.switches)
        m_impl->context->setSwitch(key, content);
}

Standin::~Standin()
{
    stop();
}

void Standin::start()
{
    prepare();
    serve();
}

void Standin::prepare()
{
    if (m_impl->prepared || m_impl->running)
        return;
    m_impl->orShutDown(&Impl::prepare);
    m_impl->prepared = true;
}

void Standin::serve()
{
    prepare();
    if (m_impl->running)
        return;
    m_impl->orShutDown(&Impl::serve);
    m_impl->running = true;
}

void Standin::Impl::prepare()
{
    auto roles = readTemplate(options.hostsTemplate);
    // Roles served elsewhere get no server; replies link to them where they are.
    std::erase_if(roles, [this](Role const& role) { return options.elsewhere.contains(role.name); });
    for (auto const& [role, url] : options.elsewhere)
        context->setBaseUrl(role, url);

    workFolder = options.workFolder;
    ownsWorkFolder = workFolder.empty();
    if (ownsWorkFolder)
        workFolder = makeTemporaryFolder();
    else if (std::error_code unmade; !std::filesystem::create_directories(workFolder, unmade) && unmade)
        throw StartError("can't make the work folder " + workFolder.string() + " (" + unmade.message() + ")");
    caFile.clear();
    for (auto const& role : roles) {
        if (role.scheme == "https")
            caFile = workFolder / "standin-ca.pem";
    }
    if (!options.extraCaFile.empty()) {
        if (std::error_code unreadable; !std::filesystem::is_regular_file(options.extraCaFile, unreadable))
            throw StartError("can't read the CA file " + options.extraCaFile.string());
        caFile = workFolder / "standin-ca.pem";
    }

    // Each route group's routes, recorded once (groups numbered in the order of the route table,
    // a group added for several roles once); the plan then says which roles share a server.
    using AddRoutes = void (*)(Server&, Context&);
    std::vector<AddRoutes> adders;
    for (auto const& group : routeGroups()) {
        if (std::find(adders.begin(), adders.end(), group.add) == adders.end())
            adders.push_back(group.add);
    }
    std::vector<PlannedRole> plannedRoles(roles.size());
    std::vector<bool> used(adders.size());
    for (std::size_t index = 0; index < roles.size(); ++index) {
        auto const& role = roles[index];
        plannedRoles[index].origin = role.scheme + "://" + role.host + ":" + role.port;
        for (auto const& group : routeGroups()) {
            auto number = static_cast<std::size_t>(std::find(adders.begin(), adders.end(), group.add) - adders.begin());
            auto& groups = plannedRoles[index].groups;
            if (role.name == group.role && std::find(groups.begin(), groups.end(), number) == groups.end()) {
                groups.push_back(number);
                used[number] = true;
            }
        }
    }
    tables.assign(adders.size(), RouteTable());
    for (std::size_t number = 0; number < adders.size(); ++number) {
        if (used[number])
            adders[number](tables[number], *context);
    }
    auto plan = planServers(plannedRoles, tables);
    std::size_t serverCount = plan.empty() ? 0 : *std::max_element(plan.begin(), plan.end()) + 1;

    planned.assign(serverCount, PlannedServer());
    for (std::size_t index = 0; index < serverCount; ++index) {
        auto& server = planned[index];
        for (std::size_t roleIndex = 0; roleIndex < roles.size(); ++roleIndex) {
            if (plan[roleIndex] != index)
                continue;
            server.served.push_back(roles[roleIndex]);
            server.groups.insert(server.groups.end(), plannedRoles[roleIndex].groups.begin(), plannedRoles[roleIndex].groups.end());
        }
        // In the order of the route table, each group once.
        std::sort(server.groups.begin(), server.groups.end());
        server.groups.erase(std::unique(server.groups.begin(), server.groups.end()), server.groups.end());
        // The log names the first role of this server that has the group.
        for (auto number : server.groups) {
            std::vector<std::string> having;
            for (std::size_t roleIndex = 0; roleIndex < roles.size(); ++roleIndex) {
                auto const& roleGroups = plannedRoles[roleIndex].groups;
                if (plan[roleIndex] == index && std::find(roleGroups.begin(), roleGroups.end(), number) != roleGroups.end())
                    having.push_back(roles[roleIndex].name);
            }
            server.owners.push_back(having.empty() ? nullptr : std::make_shared<std::string const>(having.front()));
            server.groupRoles.push_back(std::move(having));
        }
        server.tls = server.served.front().scheme == "https";
        for (auto const& role : server.served)
            server.names += (server.names.empty() ? "" : ", ") + role.name;

        int wanted = options.basePort > 0 ? options.basePort + static_cast<int>(index) : 0;
        server.heldSocket = holdPort(wanted, server.port);
        if (server.heldSocket < 0) {
            if (wanted > 0)
                throw StartError("can't bind 127.0.0.1:" + std::to_string(wanted) + " for the server of " + server.names + " (in use?)");
            throw StartError("can't bind a free port on 127.0.0.1 for the server of " + server.names);
        }
    }
    for (std::size_t index = 0; index < roles.size(); ++index) {
        auto const& role = roles[index];
        Host host;
        host.role = role.name;
        host.port = planned[plan[index]].port;
        host.tls = role.scheme == "https";
        host.url = role.scheme + "://" + role.host + ":" + std::to_string(host.port) + role.path;
        context->setBaseUrl(role.name, host.url);
        hosts.push_back(host);
    }
    startListeningThreads();
}

void Standin::Impl::serve()
{
    ServerCertificates certificates;
    if (!caFile.empty()) {
        std::ofstream file(caFile, std::ios::binary);
        if (std::any_of(planned.begin(), planned.end(), [](PlannedServer const& server) { return server.tls; })) {
            certificates = ServerCertificates::generate("Mirelle Stand-in CA");
            file << certificates.caPem;
        }
        if (!options.extraCaFile.empty()) {
            std::ifstream extra(options.extraCaFile, std::ios::binary);
            file << '\n'
                 << extra.rdbuf();
        }
        if (!file)
            throw StartError("can't write the CA file " + caFile.string());
    }

    for (auto& plannedServer : planned) {
        auto const& names = plannedServer.names;
        SSL_CTX* tls = nullptr;
        if (plannedServer.tls) {
            tls = SSL_CTX_new(TLS_server_method());
            if (!tls || !useCertificate(*tls, certificates)) {
                SSL_CTX_free(tls);
                throw StartError("can't set up TLS for the server of " + names);
            }
        }
        auto server = std::make_unique<ConnectionServer>(tls);
        // Without it every reply waits on Nagle's algorithm and delayed ACKs.
        server->set_tcp_nodelay(true);
        // The library's default also sets SO_REUSEPORT, which would let a second stand-in
        // share a port in use without an error.
        server->set_socket_options([&plannedServer](socket_t socket) {
            int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
            plannedServer.listeningSocket = socket;
        });
        server->set_keep_alive_timeout(2);
        server->set_pre_routing_handler([refusals = refusalsFromEnvironment(), switches = switches, served = plannedServer.served](
                                            httplib::Request const& request, httplib::Response& response) {
            // A role that is down answers nothing, not even for a path none of its routes serve.
            if (switches->isDown(roleFor(served, request.path))) {
                response.status = 503;
                cutConnection(request);
                return httplib::Server::HandlerResponse::Handled;
            }
            // A body whose framing can't be read: refused at once, before any of it is read.
            if (auto const status = ConnectionServer::framingRefusal()) {
                refuseUnframed(response, status);
                return httplib::Server::HandlerResponse::Handled;
            }
            for (auto const& refusal : refusals) {
                if (refusal.matches(request)) {
                    response.status = refusal.status;
                    response.set_content(R"({"message":"refused by MIRELLE_STANDIN_FAIL"})", "application/json");
                    return httplib::Server::HandlerResponse::Handled;
                }
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        auto limit = static_cast<std::size_t>(options.maxThreadsPerServer);
        server->new_task_queue = [limit] { return new ConnectionThreads(limit); };
        if (options.verbose) {
            server->set_logger([served = plannedServer.served](httplib::Request const& request, httplib::Response const& response) {
                auto const& role = answeringRole ? *answeringRole : roleFor(served, request.path);
                answeringRole = nullptr;
                report("[%s] %s %s -> %d\n", role.c_str(), request.method.c_str(), withoutAccessToken(request.target).c_str(),
                    response.status);
            });
        }
        // Every server reads the bodies of the methods that have one itself (a method none of its
        // routes takes is answered 404 once its body is read).
        auto routes = std::make_shared<std::map<std::string, MethodRoutes>>();
        for (auto const* method : { "POST", "PUT", "DELETE" })
            (*routes)[method];
        for (std::size_t at = 0; at < plannedServer.groups.size(); ++at) {
            auto const& owner = plannedServer.owners[at];
            // A route's answer, or its refusal, as the condition of the group's roles lets it.
            auto guarded = [owner = options.verbose ? owner : nullptr, roles = plannedServer.groupRoles[at], switches = switches](
                               RouteTable::Handler answer) {
                return [owner, roles, switches, answer = std::move(answer)](httplib::Request const& request, httplib::Response& response) {
                    answeringRole = owner.get();
                    if (switches->unanswered(roles, request)) {
                        cutConnection(request);
                        response.status = 503;
                        return;
                    }
                    answer(request, response);
                };
            };
            for (auto const& route : tables[plannedServer.groups[at]].routes()) {
                RouteTable::Handler refuse = [refusal = route.refusal](httplib::Request const& request, httplib::Response& response) {
                    if (refusal)
                        return refusal(request, response, Standin::bodyTooLargeMessage);
                    replyJson(response, base::Dictionary { { "status", 413 }, { "message", Standin::bodyTooLargeMessage } }, 413);
                };
                (*routes)[route.method].add(route.pattern, guarded(route.handler), guarded(std::move(refuse)));
            }
        }
        // The library reads no body past the largest (it skips it); the routes of methods with
        // a body read theirs themselves, so a form of any size up to the largest is taken (the
        // library's own reading refuses a form past 8 KB), and one past it gets the route's own
        // refusal rather than a bare 413.
        server->set_payload_max_length(Standin::largestBody);
        for (auto const& [method, table] : *routes) {
            auto dispatch = [routes, method = method](httplib::Request const& request, httplib::Response& response) {
                if (!routes->at(method).dispatch(request, response))
                    response.status = 404;
            };
            auto dispatchWithBody = [routes, method = method](httplib::Request const& request, httplib::Response& response,
                                        httplib::ContentReader const& reader) {
                httplib::Request whole = request;
                bool tooLarge = false;
                // A request that says no length and isn't chunked has no body, as HTTP frames
                // it: nothing is read (the library would read until the client hangs up). A body
                // that breaks off (a chunk's framing broken, the client gone) is refused.
                if (ConnectionServer::requestHasBody() && !readBody(whole, reader, tooLarge) && !tooLarge)
                    return refuseUnframed(response, 400);
                // The library has set 413 on a body past its largest: the route's refusal says.
                response.status = 200;
                if (!routes->at(method).dispatch(whole, response, tooLarge))
                    response.status = 404;
            };
            if (method == "GET")
                server->Get(".*", dispatch);
            else if (method == "POST")
                server->Post(".*", dispatchWithBody);
            else if (method == "PUT")
                server->Put(".*", dispatchWithBody);
            else if (method == "DELETE")
                server->Delete(".*", dispatchWithBody);
        }

        close(plannedServer.heldSocket);
        plannedServer.heldSocket = -1;
        if (!server->bind_to_port("127.0.0.1", plannedServer.port))
            throw StartError("can't bind 127.0.0.1:" + std::to_string(plannedServer.port) + " for the server of " + names + " (in use?)");
        servers.push_back(std::move(server));
    }
    openGate();
}

void Standin::stop()
{
    if (m_impl->running || m_impl->prepared || !m_impl->servers.empty())
        m_impl->shutDown();
}

bool Standin::running() const
{
    return m_impl->running;
}

std::vector<Standin::Host> const& Standin::hosts() const
{
    return m_impl->hosts;
}

std::string Standin::url(std::string const& role) const
{
    for (auto const& host : m_impl->hosts) {
        if (host.role == role)
            return host.url;
    }
    return {};
}

std::filesystem::path Standin::caFile() const
{
    return m_impl->caFile;
}

std::string Standin::hostsFile() const
{
    base::Dictionary roles;
    for (auto const& host : m_impl->hosts)
        roles.set(host.role, host.url);
    for (auto const& [role, url] : m_impl->options.elsewhere)
        roles.set(role, url);
    base::Dictionary document;
    document.set("hosts", base::Value(std::move(roles)));
    if (!m_impl->caFile.empty())
        document.set("trustedCaFile", m_impl->caFile.string());
    return base::writeJson(base::Value(std::move(document)), base::JsonStyle::Pretty).value_or("{}") + "\n";
}

Context& Standin::context()
{
    return *m_impl->context;
}

bool Standin::setRoleCondition(std::string const& role, RoleCondition condition)
{
    if (url(role).empty())
        return false;
    {
        std::lock_guard lock(m_impl->switches->mutex);
        m_impl->switches->conditions[role] = condition;
    }
    m_impl->switches->changed.notify_all();
    return true;
}

Standin::RoleCondition Standin::roleCondition(std::string const& role) const
{
    std::lock_guard lock(m_impl->switches->mutex);
    auto found = m_impl->switches->conditions.find(role);
    return found == m_impl->switches->conditions.end() ? RoleCondition() : found->second;
}

std::map<std::string, std::string> Standin::defaultSwitches()
{
    char const* text = std::getenv("MIRELLE_STANDIN_SWITCHES");
    return text ? parseSwitches(text) : std::map<std::string, std::string>();
}

std::map<std::string, std::string> Standin::parseSwitches(std::string const& text)
{
    std::map<std::string, std::string> switches;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find_first_of(";\n", start);
        auto entry = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto equals = entry.find('=');
        if (equals != std::string::npos && equals > 0)
            switches[entry.substr(0, equals)] = entry.substr(equals + 1);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return switches;
}

std::filesystem::path Standin::defaultDataFolder()
{
    if (char const* folder = std::getenv("MIRELLE_STANDIN_DATA"))
        return folder;
    return checkoutDataDir();
}

std::filesystem::path Standin::defaultHostsTemplate()
{
    return std::filesystem::path(checkoutResourcesDir()) / "hosts.json";
}

} // namespace standin
