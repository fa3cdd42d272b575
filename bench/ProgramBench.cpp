// Cold start of the program: from exec to the first screen printed (the stand-in servers started
// in-process, the app booted headless on its installed home, the shake screen shown with its
// configuration fetched), against starting the stand-in servers alone (from exec to their host
// table printed). Both run as fresh processes each iteration. The program's resident memory is
// reported as counters: as the first screen is printed (the median of the iterations), read while
// the program still shows it, and at its peak over the whole run; the first is printed at the
// end against its goal, under 30 MB. The program's servers keep one set of ports for the whole
// run, so the pictures an earlier start stored stay the app's cached pictures, as on a phone.

#include "bench/BenchRatio.h"

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path home()
{
    static std::filesystem::path const folder = [] {
        auto pattern = (std::filesystem::temp_directory_path() / "mirelle-bench-XXXXXX").string();
        mkdtemp(pattern.data());
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// Resident memory as the first screen is printed should stay under this.
constexpr double residentGoalMegabytes = 30;
// The median of the last run, 0 before one.
double residentShownMegabytes = 0;

struct Child {
    pid_t pid = -1;
    int output = -1;
};

// Starts `arguments` with stdin from /dev/null and stdout into a pipe; MIRELLE_HOSTS is dropped
// so the program starts its own servers.
Child spawn(std::vector<std::string> const& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> argv;
    for (auto const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (std::string(*entry).rfind("MIRELLE_HOSTS=", 0) != 0)
            environment.push_back(*entry);
    }
    environment.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environment.data()) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    child.output = pipeEnds[0];
    return child;
}

// Reads until `marker` has arrived; answers what came.
std::string readUntil(int fd, std::string const& marker)
{
    std::string text;
    char buffer[4096];
    while (text.find(marker) == std::string::npos) {
        auto count = read(fd, buffer, sizeof(buffer));
        if (count <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

// The first of `count` loopback ports in a row that are free now; 0 when none is found.
int freePortRun(int count)
{
    for (int base = 20000 + static_cast<int>(getpid() % 2000) * 16; base < 60000; base += count) {
        std::vector<int> held;
        for (int port = base; port < base + count; ++port) {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bool const bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
            if (fd >= 0)
                held.push_back(fd);
            if (!bound)
                break;
        }
        bool const free = static_cast<int>(held.size()) == count;
        for (int fd : held)
            close(fd);
        if (free)
            return base;
    }
    return 0;
}

// A script file holding `text`, in the bench's home.
std::string scriptFile(std::string const& name, std::string const& text)
{
    auto path = home() / name;
    std::ofstream(path) << text;
    return path.string();
}

// Reads what comes until the other end closes.
void drain(int fd)
{
    char buffer[4096];
    while (read(fd, buffer, sizeof(buffer)) > 0) {
    }
}

// The resident set of a running process in kilobytes, 0 when it can't be read.
long residentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

void ProgramColdStart(benchmark::State& state)
{
    auto const port = freePortRun(16);
    if (port == 0) {
        state.SkipWithError("no free loopback ports for the servers");
        return;
    }
    auto const portText = std::to_string(port);
    // Installed once: the first start of a fresh home does the first-run work, the second
    // stores the start advert and its picture; each runs until its downloads are done.
    auto const settle = scriptFile("settle.txt", "wait 10\n");
    for (bool fresh : { true, false }) {
        std::vector<std::string> arguments { MIRELLE_PROGRAM, "--port", portText, "--home", home().string(), "--script", settle };
        if (fresh)
            arguments.push_back("--fresh");
        auto install = spawn(arguments);
        drain(install.output);
        close(install.output);
        waitpid(install.pid, nullptr, 0);
    }

    // Each start shows its first screen and stays on it, so its memory is read as it shows.
    auto const shown = scriptFile("shown.txt", "screen\nwait 60\n");
    long peakKilobytes = 0;
    std::vector<long> shownKilobytes;
    for (auto _ : state) {
        auto child = spawn({ MIRELLE_PROGRAM, "--port", portText, "--home", home().string(), "--script", shown });
        if (child.pid < 0) {
            state.SkipWithError("can't start mirelle");
            break;
        }
        // The screen ends with its line about the device; the console writes it in one go.
        auto screen = readUntil(child.output, "\ndevice ");
        state.PauseTiming();
        shownKilobytes.push_back(residentKilobytes(child.pid));
        kill(child.pid, SIGTERM);
        close(child.output);
        int status = 0;
        rusage usage {};
        wait4(child.pid, &status, 0, &usage);
        state.ResumeTiming();
        if (screen.find("\ndevice ") == std::string::npos || screen.find("window") == std::string::npos) {
            state.SkipWithError("mirelle failed");
            break;
        }
        peakKilobytes = std::max(peakKilobytes, usage.ru_maxrss);
    }
    state.counters["peak_resident_MB"] = static_cast<double>(peakKilobytes) / 1024;
    if (!shownKilobytes.empty()) {
        std::nth_element(shownKilobytes.begin(), shownKilobytes.begin() + shownKilobytes.size() / 2, shownKilobytes.end());
        residentShownMegabytes = static_cast<double>(shownKilobytes[shownKilobytes.size() / 2]) / 1024;
        state.counters["resident_shown_MB"] = residentShownMegabytes;
    }
}
BENCHMARK(ProgramColdStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void StandinAlone(benchmark::State& state)
{
    for (auto _ : state) {
        auto child = spawn({ MIRELLE_STANDIN_PROGRAM });
        if (child.pid < 0) {
            state.SkipWithError("can't start mirelle-standin");
            break;
        }
        auto hosts = readUntil(child.output, "\n}\n");
        state.PauseTiming();
        kill(child.pid, SIGTERM);
        close(child.output);
        int status = 0;
        waitpid(child.pid, &status, 0);
        state.ResumeTiming();
        if (hosts.find("\"hosts\"") == std::string::npos) {
            state.SkipWithError("mirelle-standin printed no host table");
            break;
        }
    }
}
BENCHMARK(StandinAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    int status = bench_support::runWithRatios(argc, argv, { { "ProgramColdStart", "StandinAlone", "cold start to the first screen / stand-in servers alone (goal under 2x)" } });
    if (residentShownMegabytes > 0)
        std::printf("resident memory at the first screen: %.1f MB (goal < %.0f MB: %s)\n", residentShownMegabytes, residentGoalMegabytes,
            residentShownMegabytes < residentGoalMegabytes ? "met" : "NOT met");
    std::filesystem::remove_all(home());
    return status;
}
