#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace mirelle {

// The console that drives the simulated phone: reads commands (a line each, words split on
// spaces, "double quotes" keep spaces, \" is a quote and \\ a backslash), runs them on the main
// thread and prints what they say.
// Commands are added by name; the basic ones (screen, shake, tap, back, wait, log, help, quit)
// are in BasicCommands.cpp, the program's (device, clock, servers) in ProgramCommands.cpp, the
// fingers' (type, swipe, drag) and the rest in commands/ (see Commands.h).
class Console {
public:
    struct Line {
        // The words after the command's name.
        std::vector<std::string> arguments;
        // The text after the command's name as typed, trimmed.
        std::string rest;
    };

    // Answers false when the command failed; it has then printed why (with fail()), or Ctrl-C
    // ended it (interrupted()), which the console says.
    using Run = std::function<bool(Console&, Line const&)>;

    struct Command {
        std::string name;
        // "tap TAG|TEXT"
        std::string usage;
        std::string help;
        Run run;
        std::vector<std::string> aliases;
        // How a script's echo shows the words after the name (a password typed into a secure
        // field as dots); none: as written.
        std::function<std::string(Line const&)> echo = {};
        // Puts a finger (or keys) on the app's screen: refused while the screen can't be reached
        // (see setTouchRefusal).
        bool touches = false;
        // Takes the rest of the line as typed (a JSON payload, a page script): its double quotes
        // are the text's own, so one left open is not refused.
        bool asTyped = false;
    };

    Console(std::ostream& out);

    void addCommand(Command command);
    // The command, marked as one that touches the app's screen.
    static Command touching(Command command)
    {
        command.touches = true;
        return command;
    }
    // The command, marked as one that takes the rest of its line as typed.
    static Command takingTextAsTyped(Command command)
    {
        command.asTyped = true;
        return command;
    }
    std::vector<Command> const& commands() const { return m_commands; }

    enum class Result { Done,
        Failed,
        Quit };
    // Runs one line (blank lines and lines starting with "#" do nothing; a line that leaves a
    // double quote open is refused, unless its command takes its text as typed), then the settle step:
    // the main run loop runs until nothing is busy (see setActivity) or settleLimit passes. A
    // settle step that reaches the limit says so, and what the phone is still busy with.
    Result execute(std::string const& line);
    // What keeps the phone busy after a command (requests in flight, something in motion).
    // Without it, the settle step only runs what is due at once.
    struct Activity {
        // Whether the phone is busy with something the settle step waits for.
        std::function<bool()> busy;
        // What the phone is busy with, for a line ("" when nothing).
        std::function<std::string()> describe;
        // A settle step reached its limit: what keeps the phone busy now is not waited for again.
        std::function<void()> stopWaiting;
    };
    void setActivity(Activity activity) { m_activity = std::move(activity); }
    // What the phone is busy with ("" when nothing, or when no activity is set).
    std::string busyWith() const { return m_activity.describe ? m_activity.describe() : std::string(); }
    static constexpr double settleLimit = 10;
    // Why the app's screen can't be touched now ("" when it can): asked before each command that
    // touches it, which fails with that line instead of running.
    void setTouchRefusal(std::function<std::string()> why) { m_touchRefusal = std::move(why); }
    // The same, asked by a command that touches the screen in some of its forms only (route
    // opens a screen, but alone it lists the routes).
    std::string touchRefusal() const { return m_touchRefusal ? m_touchRefusal() : std::string(); }
    // What the phone did on the app's behalf during a command (an address the app handed it to
    // open, another app it brought to the front), said once the phone has settled, in the order
    // the sayers were added.
    void addAfterCommand(std::function<void(std::ostream&)> say) { m_afterCommand.push_back(std::move(say)); }
    // Whether a command is running (from its start to the end of its settle step and of what is
    // said after it): what the phone does meanwhile follows from the command, and is said after
    // the command's own answer.
    bool runningCommand() const { return m_running; }
    // Runs the lines of a script, echoing each as "> line" (through the command's echo, if it
    // has one); stops at the first that fails.
    // Answers the exit status: 0, or 1 after a failure.
    int runScript(std::istream& script);
    // Runs the lines read from a descriptor that is no terminal (commands piped in) as runScript
    // does, while the run loop serves the phone between them (timers, replies), until quit, the
    // end of input or a line that fails. Answers the exit status.
    int runInput(int inputFd);
    // Prompts and runs lines from a terminal until quit or end of input, with line editing,
    // history and completion of command names; the run loop serves the terminal's input, so
    // timers, replies and animations go on while the person types; what is typed while a
    // command runs is taken at the next prompt (see LineEditor). Ctrl-C drops the line being
    // typed, or ends the command running (and drops what was typed ahead), not the program.
    int runInteractive(int inputFd);

    // Runs the main loop until `done` answers true, `seconds` (real time) pass or Ctrl-C ends the
    // command; answers done's last answer.
    bool runUntil(std::function<bool()> const& done, double seconds);
    // Whether Ctrl-C ended the command running; cleared once the command has ended (and at the
    // prompt).
    static bool interrupted();
    // As Ctrl-C does (for tests and the signal handler).
    static void interrupt();

    std::ostream& out() { return m_out; }
    // Prints the one line of a failure; answers false for `return console.fail(...)`.
    bool fail(std::string const& message);

    static std::vector<std::string> splitWords(std::string const& text);
    // Where the double quote that `text` leaves open stands; npos when each is closed.
    static std::size_t unclosedQuote(std::string const& text);

    // Puts the terminal typed at back as the console found it, for a command that ends the
    // program at once (as a crash does). Async-signal-safe.
    static void restoreTerminal();

    // Writes a line for stderr (the app's log copied there, the stand-in's reports), from any
    // thread. While the console edits a line on the terminal stderr shows on, the main run loop
    // writes it as the console's own output: on a line of its own below the text typed, which is
    // drawn again under it.
    static void reportLine(std::string_view line);

private:
    Command const* find(std::string const& name) const;
    std::string echoed(std::string const& line) const;
    // Writes a command's line as a script's run shows it ("> line", through echoed()); false,
    // writing nothing, for a blank line or a comment.
    bool echo(std::string const& line);
    // Echoes and runs line `number` of a script; the exit status once the run ends there.
    std::optional<int> runScriptLine(std::string const& line, int number);

    void settle();

    std::ostream& m_out;
    std::vector<Command> m_commands;
    Activity m_activity;
    std::function<std::string()> m_touchRefusal;
    std::vector<std::function<void(std::ostream&)>> m_afterCommand;
    bool m_running = false;
};

// Starts each line written to `out` with the seconds since it was made ("[  12.345] "), until
// destroyed.
class TimestampedOutput {
public:
    explicit TimestampedOutput(std::ostream& out);
    ~TimestampedOutput();
    TimestampedOutput(TimestampedOutput const&) = delete;
    TimestampedOutput& operator=(TimestampedOutput const&) = delete;

private:
    class Buffer;
    std::ostream& m_out;
    std::streambuf* m_original;
    std::unique_ptr<Buffer> m_buffer;
};

} // namespace mirelle
