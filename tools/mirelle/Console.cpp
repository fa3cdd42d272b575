#include "tools/mirelle/Console.h"

#include "platform/base/RunLoop.h"

#include <istream>
#include <ostream>
#include <poll.h>
#include <unistd.h>

namespace mirelle {

namespace {

std::string trimmed(std::string const& text)
{
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool inputReady(int fd)
{
    pollfd entry { fd, POLLIN, 0 };
    return poll(&entry, 1, 0) > 0;
}

} // namespace

Console::Console(std::ostream& out)
    : m_out(out)
{
}

void Console::addCommand(Command command)
{
    m_commands.push_back(std::move(command));
}

Console::Command const* Console::find(std::string const& name) const
{
    for (auto const& command : m_commands) {
        if (command.name == name)
            return &command;
        for (auto const& alias : command.aliases) {
            if (alias == name)
                return &command;
        }
    }
    return nullptr;
}

std::vector<std::string> Console::splitWords(std::string const& text)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

bool Console::fail(std::string const& message)
{
    m_out << "! " << message << '\n';
    return false;
}

std::string Console::echoed(std::string const& line) const
{
    auto nameEnd = line.find_first_of(" \t");
    auto const* command = find(line.substr(0, nameEnd));
    if (!command || !command->echo || nameEnd == std::string::npos)
        return line;
    Line parsed;
    parsed.rest = trimmed(line.substr(nameEnd));
    parsed.arguments = splitWords(parsed.rest);
    return line.substr(0, nameEnd) + " " + command->echo(parsed);
}

Console::Result Console::execute(std::string const& text)
{
    auto line = trimmed(text);
    if (line.empty() || line[0] == '#')
        return Result::Done;
    auto nameEnd = line.find_first_of(" \t");
    auto name = line.substr(0, nameEnd);
    Line parsed;
    parsed.rest = nameEnd == std::string::npos ? std::string() : trimmed(line.substr(nameEnd));
    parsed.arguments = splitWords(parsed.rest);
    if (name == "quit" || name == "exit" || name == "q")
        return Result::Quit;
    auto const* command = find(name);
    if (!command) {
        fail("unknown command \"" + name + "\" (help lists them)");
        return Result::Failed;
    }
    bool ok = command->run(*this, parsed);
    base::RunLoop::main().runUntilIdle();
    m_out.flush();
    return ok ? Result::Done : Result::Failed;
}

int Console::runScript(std::istream& script)
{
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        auto text = trimmed(line);
        if (text.empty() || text[0] == '#')
            continue;
        m_out << "> " << echoed(text) << '\n';
        auto result = execute(text);
        if (result == Result::Quit)
            return 0;
        if (result == Result::Failed) {
            m_out << "! the script stops at line " << number << '\n';
            m_out.flush();
            return 1;
        }
    }
    return 0;
}

int Console::runInteractive(int inputFd, std::istream& input)
{
    std::string line;
    while (true) {
        m_out << "mirelle> ";
        m_out.flush();
        // Timers, replies and animations go on while the person types.
        auto ready = [&] { return input.rdbuf()->in_avail() > 0 || inputReady(inputFd); };
        while (!ready())
            base::RunLoop::main().runUntil(ready, 0.05);
        if (!std::getline(input, line))
            break;
        if (execute(line) == Result::Quit)
            break;
    }
    m_out << '\n';
    return 0;
}

} // namespace mirelle
