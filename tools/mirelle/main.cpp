#include "tools/mirelle/Boot.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include "platform/base/Bundle.h"
#include "platform/base/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenText.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The argument loop's last branch searches this text for a newline, two spaces, the option and a
// space to tell an option that takes a value but came last from an unknown one, so each option
// line must keep that layout.
char const* const usage = R"(usage: mirelle [options]
The Mirelle app on a phone simulated in this process, driven from a console.
  --home DIR      the phone: the app's sandbox and the phone's device id (else MIRELLE_HOME,
                  else $XDG_DATA_HOME/mirelle); another home is another phone
  --fresh         start as a new install: empty the sandbox first (the phone keeps its id)
  --resources DIR the app's resources (else MIRELLE_RESOURCES, else resources/)
  --script FILE   run the commands of FILE, then exit (non-zero when one fails)
  --device NAME   the phone the app runs on (--device list names them; default phone568-8)
  --timestamps    start each line of output with the seconds since the program started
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
terminal on stdin, the program shows the first screen, then runs the commands read from stdin
as a script's (printf 'device\nquit\n' | mirelle), and exits at their end.
)";

// Returns 1 so a caller can return it as the exit status; usage errors return 2 instead.
int fail(std::string const& message)
{
    std::fprintf(stderr, "mirelle: %s\n", message.c_str());
    return 1;
}

// Accepts only a whole decimal number in [low, high]: errno catches overflow, end != text rejects
// an empty text, and *end == '\0' rejects trailing characters, so "80x" fails at the 'x' and "0"
// fails a low of 1.
bool parseNumber(char const* text, long long low, long long high, long long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

} // namespace

int main(int argc, char** argv)
{
    // A closed input reads as an empty one: no file the program opens takes its place.
    if (fcntl(STDIN_FILENO, F_GETFD) == -1)
        open("/dev/null", O_RDONLY);
    mirelle::BootOptions options;
    std::optional<std::string> scriptPath;
    bool timestamps = false;
    std::optional<std::string> urlLaunch;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // An option that takes a value matches only when another argument follows; given last, it
        // falls through to the final branch, which reports that it wants a value.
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
            scriptPath = argv[++i];
        } else if (argument == "--device" && hasValue) {
            options.device = argv[++i];
            if (options.device == "list") {
                std::fputs(mirelle::deviceNames().c_str(), stdout);
                return 0;
            }
        } else if (argument == "--push-launch" && hasValue) {
            auto payload = base::parseJson(argv[++i]);
            if (!payload || !payload->isDictionary())
                return fail(std::string("--push-launch wants a notification's JSON object, not \"") + argv[i] + "\"");
            options.launchOptions.set(ui::Application::launchOptionsRemoteNotificationKey, *payload);
        } else if (argument == "--url-launch" && hasValue) {
            if (auto why = mirelle::notAUrl(argv[i + 1]); !why.empty())
                return fail("--url-launch: " + why);
            urlLaunch = argv[i + 1];
            options.launchOptions.set(ui::Application::launchOptionsUrlKey, argv[++i]);
            // APP is optional: the next argument counts as APP only when it doesn't start with
            // "--", so in "--url-launch URL --verbose" the --verbose stays an option.
            if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--"))
                options.launchOptions.set(ui::Application::launchOptionsSourceApplicationKey, argv[++i]);
        } else if (argument == "--fresh") {
            options.fresh = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--timestamps") {
            timestamps = true;
        } else if (argument == "--port" && hasValue) {
            if (!parseNumber(argv[++i], 1, 65535, number))
                return fail(std::string("--port wants a port number, not \"") + argv[i] + "\"");
            options.basePort = static_cast<int>(number);
        } else if (argument == "--seed" && hasValue) {
            // Parsed as a signed long long, so the largest seed is INT64_MAX even though the field
            // is unsigned.
            if (!parseNumber(argv[++i], 0, INT64_MAX, number))
                return fail(std::string("--seed wants a whole number, not \"") + argv[i] + "\"");
            options.seed = static_cast<std::uint64_t>(number);
        } else {
            // An option that takes a value came last, or the option is none of the above.
            bool const wantsValue = std::string_view(usage).find("\n  " + argument + " ") != std::string_view::npos;
            fail(wantsValue ? argument + " wants a value" : "unknown option \"" + argument + "\" (mirelle --help lists the options)");
            // Exit status 2 marks a usage error; fail's own return value of 1 is dropped here.
            return 2;
        }
    }
    // The phone starts the app for a URL of a scheme the app registers only.
    if (auto const bundle = urlLaunch ? base::Bundle::withPath(mirelle::resourcesFolder(options)) : nullptr) {
        // Runs after the whole loop, so the bundle comes from the final resources folder whatever
        // order --resources and --url-launch were given in.
        if (auto why = mirelle::urlNotForTheApp(*urlLaunch, *bundle); !why.empty())
            return fail("--url-launch: " + why);
    }
    // Writing to a closed pipe then fails with an error instead of killing the process, for
    // example when the output is piped into a program that exits early.
    std::signal(SIGPIPE, SIG_IGN);

    // The script is opened before boot, so a script that can't be read fails without starting the
    // phone.
    std::optional<std::ifstream> script;
    if (scriptPath) {
        script.emplace(*scriptPath);
        if (!*script)
            return fail("can't read the script " + *scriptPath);
    }
    std::optional<mirelle::TimestampedOutput> stamped;
    if (timestamps)
        stamped.emplace(std::cout);

    mirelle::Boot boot(options);
    std::string error;
    if (!boot.run(error))
        return fail(error);

    mirelle::Console console(std::cout);
    mirelle::addBasicCommands(console, boot.log());
    mirelle::addProgramCommands(console, boot);
    mirelle::addFeatureCommands(console);
    // boot.standin() may be null; the switch command then refuses with a message about
    // MIRELLE_HOSTS.
    mirelle::addSwitchCommands(console, boot.standin());
    mirelle::setPaymentServers(boot.standin());

    int status = 0;
    // A script takes precedence over stdin; a terminal gets the interactive console and a banner,
    // and anything else is read as piped commands.
    if (script) {
        status = console.runScript(*script);
    } else if (isatty(STDIN_FILENO)) {
        std::cout << "mirelle " << MIRELLE_VERSION << ": type help for the commands\n"
                  << ui::describeScreen();
        status = console.runInteractive(STDIN_FILENO);
    } else {
        std::cout << ui::describeScreen();
        // The commands piped in (none from /dev/null or a closed input).
        status = console.runInput(STDIN_FILENO);
    }
    // Boot is finished before the flushes, so output written while it finishes is flushed too.
    boot.finish();
    std::cout.flush();
    // Flushes every C stream, because _Exit below doesn't flush them.
    std::fflush(nullptr);
    // The process ends without tearing the app's objects down one by one, as the phone ends it.
    std::_Exit(status);
}
