#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace mirelle {

// The console that drives the simulated phone: reads commands (a line each, words split on
// spaces, "double quotes" keep spaces), runs them on the main thread and prints what they say.
// Commands are added by name; the basic ones (screen, shake, tap, type, back, wait, open, push,
// log, help, quit) are in BasicCommands.cpp, a feature's own in commands/ (see Commands.h).
class Console {
public:
    struct Line {
        // The words after the command's name.
        std::vector<std::string> arguments;
        // The text after the command's name as typed, trimmed.
        std::string rest;
    };

    // Answers false when the command failed; it has then printed why (with fail()).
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
    };

    Console(std::ostream& out);

    void addCommand(Command command);
    std::vector<Command> const& commands() const { return m_commands; }

    enum class Result { Done,
        Failed,
        Quit };
    // Runs one line (blank lines and lines starting with "#" do nothing), then lets the main run
    // loop do what is due at once.
    Result execute(std::string const& line);
    // Runs the lines of a script, echoing each as "> line" (through the command's echo, if it
    // has one); stops at the first that fails.
    // Answers the exit status: 0, or 1 after a failure.
    int runScript(std::istream& script);
    // Prompts and runs lines from a terminal until quit or end of input; the run loop runs
    // while it waits for a line.
    int runInteractive(int inputFd, std::istream& input);

    std::ostream& out() { return m_out; }
    // Prints the one line of a failure; answers false for `return console.fail(...)`.
    bool fail(std::string const& message);

    static std::vector<std::string> splitWords(std::string const& text);

private:
    Command const* find(std::string const& name) const;
    std::string echoed(std::string const& line) const;

    std::ostream& m_out;
    std::vector<Command> m_commands;
};

} // namespace mirelle
