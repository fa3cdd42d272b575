#include "tools/standin/Standin.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

// mirelle-standin: the stand-in servers on their own. Prints the host table it serves as a
// hosts file (for MIRELLE_HOSTS) and serves until it is interrupted or terminated.
//   --port N       server i listens on N + i (else free ports); roles on one host and port share one
//   --seed S       the random seed (default 1)
//   --data DIR     the sample data folder
//   --hosts FILE   the host list whose roles are served (default the app's hosts.json)
//   --work DIR     where the CA file is written (default a temporary folder)
//   --keep DIR     where the servers keep what outlasts a start (accounts, sessions, addresses, orders,
//                  envelopes, favourites; default none)
//   --switch K=C   a configuration switch over the sample's (repeatable)
//   --verbose      print each request on stderr
int main(int argc, char** argv)
{
    standin::Standin::Options options;
    auto number = [](char const* text, long long& out) {
        char* end = nullptr;
        out = std::strtoll(text, &end, 10);
        return end && *end == '\0' && end != text;
    };
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool hasValue = i + 1 < argc;
        long long value = 0;
        if (argument == "--port" && hasValue && number(argv[i + 1], value) && value > 0 && value < 65536) {
            options.basePort = static_cast<int>(value);
            ++i;
        } else if (argument == "--seed" && hasValue && number(argv[i + 1], value)) {
            options.seed = static_cast<std::uint64_t>(value);
            ++i;
        } else if (argument == "--data" && hasValue) {
            options.dataFolder = argv[++i];
        } else if (argument == "--hosts" && hasValue) {
            options.hostsTemplate = argv[++i];
        } else if (argument == "--work" && hasValue) {
            options.workFolder = argv[++i];
        } else if (argument == "--keep" && hasValue) {
            options.keptFolder = argv[++i];
        } else if (argument == "--switch" && hasValue && std::strchr(argv[i + 1], '=')) {
            for (auto const& [key, content] : standin::Standin::parseSwitches(argv[++i]))
                options.switches[key] = content;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else {
            std::fprintf(stderr, "usage: mirelle-standin [--port N] [--seed S] [--data DIR] [--hosts FILE] [--work DIR] [--keep DIR] [--switch KEY=CONTENT] [--verbose]\n");
            return 2;
        }
    }

    // Wait for the end signals on this thread; the servers' threads never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    standin::Standin servers(options);
    try {
        servers.start();
    } catch (std::exception const& error) {
        std::fprintf(stderr, "mirelle-standin: %s\n", error.what());
        return 1;
    }
    std::fputs(servers.hostsFile().c_str(), stdout);
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    servers.stop();
    return 0;
}
