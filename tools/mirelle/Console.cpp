#include "tools/mirelle/Console.h"

#include "tools/mirelle/LineEditor.h"

#include "platform/base/InputWatch.h"
#include "platform/base/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <istream>
#include <langinfo.h>
#include <limits>
#include <mutex>
#include <optional>
#include <ostream>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

std::atomic<bool> s_interrupted = false;
// The write end of the pipe the SIGINT handler writes to, so the waiting run loop wakes.
std::atomic<int> s_interruptPipe = -1;

// The pipe first: a command that sees the flag finds the byte in the pipe when it has ended.
void onInterrupt(int)
{
    if (int fd = s_interruptPipe.load(); fd >= 0) {
        char byte = 1;
        [[maybe_unused]] auto written = write(fd, &byte, 1);
    }
    s_interrupted = true;
}

// The line editor reads and echoes characters by the locale's character type: in the C locale
// every byte past ASCII is dropped, so Chinese typed at the prompt never reaches a command.
// The terminal's own locale is taken when it is UTF-8; otherwise the console still reads UTF-8,
// which is what the app's texts are. Only the character type changes: numbers and dates print
// as before.
void readUtf8Characters()
{
    auto isUtf8 = [] {
        std::string codeset = nl_langinfo(CODESET);
        return codeset == "UTF-8" || codeset == "utf8";
    };
    if (std::setlocale(LC_CTYPE, "") && isUtf8())
        return;
    for (char const* name : { "C.UTF-8", "C.utf8", "en_US.UTF-8" }) {
        if (std::setlocale(LC_CTYPE, name) && isUtf8())
            return;
    }
}

} // namespace

bool Console::interrupted()
{
    return s_interrupted;
}

void Console::interrupt()
{
    s_interrupted = true;
    base::RunLoop::main().wake();
}

bool Console::runUntil(std::function<bool()> const& done, double seconds)
{
    return base::RunLoop::main().runUntil([&] { return s_interrupted || done(); }, seconds) && !s_interrupted && done();
}

void Console::settle()
{
    auto& loop = base::RunLoop::main();
    loop.runUntilIdle();
    if (!m_activity.busy)
        return;
    // Each step runs what is due; a busy phone gets the loop until it rests. What is due once
    // it rests may set it moving again (a reply that starts an animation): it gets the rest of
    // the time.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(settleLimit);
    for (double left = settleLimit; left > 0; left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count()) {
        loop.runUntil([this] { return s_interrupted || !m_activity.busy(); }, left);
        loop.runUntilIdle();
        if (s_interrupted || !m_activity.busy())
            return;
    }
    auto const what = busyWith();
    m_out << "(gave up waiting for the phone to settle after " << settleLimit << " s; still busy: " << (what.empty() ? "something" : what)
          << ")\n";
    if (m_activity.stopWaiting)
        m_activity.stopWaiting();
}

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

namespace {

// Whether a backslash at `at` takes the character after it as it is: a quote or a backslash.
bool escapes(std::string const& text, std::size_t at)
{
    return text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\');
}

// The text with its control characters shown, as the line editor shows them (^U, ^?; \u0085
// for those past ASCII): a name refused for one reads as it was typed.
std::string visibleText(std::string const& text)
{
    std::string shown;
    for (std::size_t at = 0; at < text.size(); ++at) {
        auto const byte = static_cast<unsigned char>(text[at]);
        auto const next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
        if (byte < 0x20 || byte == 0x7F) {
            shown += '^';
            shown += byte == 0x7F ? '?' : static_cast<char>(byte + 0x40);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            char code[8];
            std::snprintf(code, sizeof(code), "\\u%04X", next);
            shown += code;
            ++at;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

} // namespace

std::vector<std::string> Console::splitWords(std::string const& text)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char const c = text[at];
        if (escapes(text, at)) {
            word += text[++at];
            inWord = true;
        } else if (c == '"') {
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

std::size_t Console::unclosedQuote(std::string const& text)
{
    auto open = std::string::npos;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (escapes(text, at))
            ++at;
        else if (text[at] == '"')
            open = open == std::string::npos ? at : std::string::npos;
    }
    return open;
}

bool Console::fail(std::string const& message)
{
    // Every refusal says why.
    assert(!message.empty());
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

bool Console::echo(std::string const& text)
{
    auto const line = trimmed(text);
    if (line.empty() || line[0] == '#')
        return false;
    m_out << "> " << echoed(line) << '\n';
    return true;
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
        fail("unknown command \"" + visibleText(name) + "\" (help lists them)");
        return Result::Failed;
    }
    if (auto const open = unclosedQuote(parsed.rest); open != std::string::npos && !command->asTyped) {
        fail("the line leaves a double quote open (" + parsed.rest.substr(open) + "): it was not run (\\\" types a quote, \\\\ a backslash)");
        return Result::Failed;
    }
    // A command that takes no words refuses any, as one that takes some refuses those it doesn't.
    if (command->usage == command->name && !parsed.rest.empty()) {
        fail(command->name + " takes no words (the line gave it \"" + visibleText(parsed.rest) + "\")");
        return Result::Failed;
    }
    if (command->touches && m_touchRefusal) {
        if (auto why = m_touchRefusal(); !why.empty()) {
            fail(why);
            return Result::Failed;
        }
    }
    bool ok = false;
    {
        m_running = true;
        struct Ended {
            bool& running;
            ~Ended() { running = false; }
        } const ended { m_running };
        ok = command->run(*this, parsed);
        // What the command said shows before the phone settles.
        m_out.flush();
        settle();
        for (auto const& say : m_afterCommand)
            say(m_out);
    }
    if (s_interrupted) {
        s_interrupted = false;
        m_out << "! interrupted\n";
    }
    m_out.flush();
    return ok ? Result::Done : Result::Failed;
}

std::optional<int> Console::runScriptLine(std::string const& line, int number)
{
    if (!echo(line))
        return std::nullopt;
    auto const result = execute(line);
    if (result == Result::Quit)
        return 0;
    if (result == Result::Failed) {
        m_out << "! the script stops at line " << number << '\n';
        m_out.flush();
        return 1;
    }
    return std::nullopt;
}

int Console::runScript(std::istream& script)
{
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        if (auto const status = runScriptLine(line, ++number))
            return *status;
    }
    return 0;
}

void Console::restoreTerminal()
{
    LineEditor::restoreTerminal();
}

namespace {

// Where the line editor draws the prompt and what is typed: the terminal the person types at.
// That is the output when the output goes to it; when the output goes to a file or a pipe
// (mirelle > out.txt, mirelle | tee out.txt) the editor writes to the typing terminal itself,
// since the editor only edits a line on a terminal. Null when that terminal can't be written.
std::FILE* openEditorOutput(int inputFd)
{
    if (isatty(STDOUT_FILENO))
        return stdout;
    char const* terminal = ttyname(inputFd);
    return terminal ? std::fopen(terminal, "we") : nullptr;
}

// With the output going through a pipe to a program that shows it on the terminal (| tee), the
// prompt drawn straight on the terminal would come before the output it follows: the prompt
// waits (a little, at most) until that program has read what was written.
bool outputIsPipe()
{
    struct stat output { };
    return fstat(STDOUT_FILENO, &output) == 0 && S_ISFIFO(output.st_mode);
}

void letThePipeDrain()
{
    if (!outputIsPipe())
        return;
    for (int tries = 0; tries < 100; ++tries) {
        int unread = 0;
        if (ioctl(STDOUT_FILENO, FIONREAD, &unread) != 0 || unread == 0)
            return;
        usleep(2000);
    }
}

// Lines read from a descriptor without the line editor (commands piped in, or a terminal the
// editor can't write to, where the terminal's own line discipline edits): each whole line, then
// the end of input.
class PlainLines {
public:
    // The most a terminal's line discipline holds of a line: what is typed past it is dropped.
    static constexpr std::size_t terminalLineLimit = 4095;
    PlainLines(int fd, std::deque<std::optional<std::string>>& lines)
        : m_fd(fd)
        , m_lines(lines)
    {
    }
    void readSome()
    {
        if (m_ended)
            return;
        char bytes[4096];
        auto const count = read(m_fd, bytes, sizeof(bytes));
        if (count < 0 && errno == EINTR)
            return;
        if (count <= 0) {
            if (!m_pending.empty())
                m_lines.emplace_back(std::exchange(m_pending, {}));
            m_lines.emplace_back(std::nullopt);
            m_ended = true;
            return;
        }
        m_pending.append(bytes, static_cast<std::size_t>(count));
        for (auto end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n')) {
            m_lines.emplace_back(m_pending.substr(0, end));
            m_pending.erase(0, end + 1);
        }
    }
    // What Ctrl-C drops: the line typed so far.
    void drop() { m_pending.clear(); }

private:
    int m_fd;
    std::deque<std::optional<std::string>>& m_lines;
    std::string m_pending;
    bool m_ended = false;
};

// While the prompt is up, what the console writes to the terminal by itself (a reminder that
// fires, a notice) goes on a line of its own below the text typed, and the prompt and that text
// are drawn again below it (once a program the output is piped to has read it: | tee).
class PromptSafeOutput : public std::streambuf {
public:
    PromptSafeOutput(std::ostream& out, LineEditor& editor)
        : m_out(out)
        , m_inner(out.rdbuf())
        , m_editor(editor)
    {
        out.rdbuf(this);
    }
    ~PromptSafeOutput() override
    {
        m_out.flush();
        m_out.rdbuf(m_inner);
    }
    PromptSafeOutput(PromptSafeOutput const&) = delete;
    PromptSafeOutput& operator=(PromptSafeOutput const&) = delete;

protected:
    int overflow(int c) override
    {
        if (c == traits_type::eof())
            return traits_type::not_eof(c);
        before();
        m_endedWithNewline = c == '\n';
        return m_inner->sputc(static_cast<char>(c));
    }
    std::streamsize xsputn(char const* text, std::streamsize count) override
    {
        if (count <= 0)
            return 0;
        before();
        m_endedWithNewline = text[count - 1] == '\n';
        return m_inner->sputn(text, count);
    }
    int sync() override { return m_inner->pubsync(); }

private:
    // The editor makes room at the first write; the prompt comes again once the task writing has
    // run.
    void before()
    {
        if (!m_editor.makeRoomForOutput())
            return;
        base::RunLoop::main().post([this, alive = std::weak_ptr<bool>(m_alive)] {
            if (!alive.lock())
                return;
            m_inner->pubsync();
            letThePipeDrain();
            m_editor.outputDone(m_endedWithNewline);
        });
    }

    std::ostream& m_out;
    std::streambuf* m_inner;
    LineEditor& m_editor;
    bool m_endedWithNewline = true;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// While the console edits a line on the terminal stderr shows on, the lines reported for stderr
// (Console::reportLine) are written by the main run loop, around the line typed.
class ReportsAroundTheLine {
public:
    ReportsAroundTheLine(std::ostream& out, LineEditor& editor)
        : m_out(out)
        , m_editor(editor)
    {
        std::lock_guard lock(mutex());
        state().installed = this;
    }
    ~ReportsAroundTheLine()
    {
        std::string left;
        {
            std::lock_guard lock(mutex());
            state().installed = nullptr;
            left = std::exchange(state().pending, {});
        }
        writeToStderr(left);
    }
    ReportsAroundTheLine(ReportsAroundTheLine const&) = delete;
    ReportsAroundTheLine& operator=(ReportsAroundTheLine const&) = delete;

    // Whether stderr shows on the terminal the editor draws on.
    static bool stderrShowsOn(std::FILE* editorOutput)
    {
        struct stat errors { };
        struct stat editing { };
        return isatty(STDERR_FILENO) && fstat(STDERR_FILENO, &errors) == 0 && fstat(fileno(editorOutput), &editing) == 0
            && errors.st_rdev == editing.st_rdev;
    }

    static void report(std::string_view line)
    {
        std::string text(line);
        if (text.empty() || text.back() != '\n')
            text += '\n';
        std::unique_lock lock(mutex());
        if (!state().installed) {
            lock.unlock();
            writeToStderr(text);
            return;
        }
        state().pending += text;
        if (!std::exchange(state().posted, true))
            base::RunLoop::main().post(&ReportsAroundTheLine::writePending);
    }

private:
    struct State {
        ReportsAroundTheLine* installed = nullptr;
        std::string pending;
        bool posted = false;
    };
    static State& state()
    {
        static State shared;
        return shared;
    }
    static std::mutex& mutex()
    {
        static std::mutex shared;
        return shared;
    }
    static void writeToStderr(std::string_view text)
    {
        if (text.empty())
            return;
        [[maybe_unused]] auto const written = write(STDERR_FILENO, text.data(), text.size());
    }
    // On the main thread.
    static void writePending()
    {
        ReportsAroundTheLine* self = nullptr;
        std::string text;
        {
            std::lock_guard lock(mutex());
            state().posted = false;
            self = state().installed;
            text = std::exchange(state().pending, {});
        }
        if (!self) {
            writeToStderr(text);
            return;
        }
        self->m_out.flush();
        bool const moved = self->m_editor.makeRoomForOutput();
        writeToStderr(text);
        if (moved)
            self->m_editor.outputDone(true);
    }

    std::ostream& m_out;
    LineEditor& m_editor;
};

} // namespace

void Console::reportLine(std::string_view line)
{
    ReportsAroundTheLine::report(line);
}

int Console::runInteractive(int inputFd)
{
    auto& loop = base::RunLoop::main();
    int interruptPipe[2];
    if (pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return 1;
    s_interruptPipe = interruptPipe[1];
    struct sigaction action { };
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction previous { };
    sigaction(SIGINT, &action, &previous);

    readUtf8Characters();
    std::deque<std::optional<std::string>> lines;
    // With the output in a file or a pipe, the editor works on the terminal and the output
    // keeps each command as a script's run shows it ("> screen"), so it reads on its own.
    std::FILE* const editorOut = openEditorOutput(inputFd);
    bool const outputIsTerminal = editorOut == stdout;
    auto editor = editorOut ? LineEditor::create(inputFd, editorOut, *this, [&lines](std::optional<std::string> line) { lines.push_back(std::move(line)); })
                            : nullptr;
    std::optional<PlainLines> plain;
    if (!editor)
        plain.emplace(inputFd, lines);
    std::optional<PromptSafeOutput> promptSafe;
    if (editor && (outputIsTerminal || outputIsPipe()))
        promptSafe.emplace(m_out, *editor);
    std::optional<ReportsAroundTheLine> reports;
    if (editor && ReportsAroundTheLine::stderrShowsOn(editorOut))
        reports.emplace(m_out, *editor);
    // The editor reads the terminal all the time, a command running or not; without it the
    // terminal is read only at the prompt: what is typed while a command runs waits there.
    auto terminalWatch = std::make_shared<std::optional<base::InputWatch>>();
    if (editor) {
        terminalWatch->emplace(inputFd, [&editor, &loop, watch = std::weak_ptr(terminalWatch)] {
            editor->readTerminal();
            // A terminal that has gone stays readable: it is watched no more.
            if (editor->ended())
                loop.post([watch] {
                    if (auto gone = watch.lock())
                        gone->reset();
                });
        });
    }
    bool plainAtPrompt = false;
    auto atPrompt = [&] { return editor ? editor->prompting() : plainAtPrompt; };
    auto prompt = [&] {
        m_out.flush();
        // A Ctrl-C from here on drops the line typed; one after the line has ended (even before
        // its command starts) ends the command.
        s_interrupted = false;
        if (plain) {
            plainAtPrompt = true;
            if (!*terminalWatch)
                terminalWatch->emplace(inputFd, [&plain] { plain->readSome(); });
            return;
        }
        if (!outputIsTerminal)
            letThePipeDrain();
        editor->prompt();
    };
    // At the prompt Ctrl-C drops the line; during a command the command sees interrupted(), and
    // once it has ended what was typed ahead is dropped, as the terminal drops it.
    auto takeInterrupts = [&] {
        bool any = false;
        char bytes[16];
        while (read(interruptPipe[0], bytes, sizeof(bytes)) > 0)
            any = true;
        return any;
    };
    bool commandInterrupted = false;
    std::optional<base::InputWatch> interruptWatch;
    interruptWatch.emplace(interruptPipe[0], [&] {
        if (!takeInterrupts())
            return;
        if (!atPrompt()) {
            commandInterrupted = true;
            return;
        }
        s_interrupted = false;
        if (plain)
            plain->drop();
        else
            editor->dropLine();
    });

    prompt();
    while (true) {
        loop.runUntil([&] { return !lines.empty(); }, std::numeric_limits<double>::infinity());
        auto line = std::move(lines.front());
        lines.pop_front();
        // The prompt comes back once the command has run.
        if (plain) {
            plainAtPrompt = false;
            terminalWatch->reset();
            if (line && line->size() >= PlainLines::terminalLineLimit) {
                fail("the line reached the terminal's limit of " + std::to_string(PlainLines::terminalLineLimit)
                    + " bytes, past which the terminal drops what is typed: it was not run");
                prompt();
                continue;
            }
        }
        if (line && !outputIsTerminal)
            echo(*line);
        if (!line || execute(*line) == Result::Quit)
            break;
        if (std::exchange(commandInterrupted, false) | takeInterrupts()) {
            if (editor)
                editor->interruptCommand();
            // On the terminal the command's "! interrupted" ends the line; with the output
            // elsewhere the terminal shows the Ctrl-C, and the prompt comes on the next line.
            if (editor && !outputIsTerminal) {
                std::fputs("^C\n", editorOut);
                std::fflush(editorOut);
            }
        }
        prompt();
    }
    terminalWatch.reset();
    interruptWatch.reset();
    sigaction(SIGINT, &previous, nullptr);
    s_interruptPipe = -1;
    close(interruptPipe[0]);
    close(interruptPipe[1]);
    reports.reset();
    promptSafe.reset();
    editor.reset();
    if (editorOut) {
        std::fputs("\n", editorOut);
        std::fflush(editorOut);
        if (!outputIsTerminal)
            std::fclose(editorOut);
    }
    m_out.flush();
    return 0;
}

int Console::runInput(int inputFd)
{
    auto& loop = base::RunLoop::main();
    std::deque<std::optional<std::string>> lines;
    PlainLines input(inputFd, lines);
    int number = 0;
    while (true) {
        // The input is read between commands only: what comes meanwhile waits in the pipe.
        if (lines.empty()) {
            base::InputWatch watch(inputFd, [&input] { input.readSome(); });
            loop.runUntil([&] { return !lines.empty(); }, std::numeric_limits<double>::infinity());
        }
        auto line = std::move(lines.front());
        lines.pop_front();
        if (!line)
            return 0;
        if (auto const status = runScriptLine(*line, ++number))
            return *status;
    }
}

class TimestampedOutput::Buffer : public std::streambuf {
public:
    explicit Buffer(std::streambuf* inner)
        : m_inner(inner)
        , m_start(std::chrono::steady_clock::now())
    {
    }

protected:
    int overflow(int c) override
    {
        if (c == traits_type::eof())
            return traits_type::not_eof(c);
        if (m_atLineStart) {
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
            char stamp[32];
            int length = std::snprintf(stamp, sizeof(stamp), "[%8.3f] ", seconds);
            m_inner->sputn(stamp, length);
        }
        m_atLineStart = c == '\n';
        return m_inner->sputc(static_cast<char>(c));
    }
    int sync() override { return m_inner->pubsync(); }

private:
    std::streambuf* m_inner;
    std::chrono::steady_clock::time_point m_start;
    bool m_atLineStart = true;
};

TimestampedOutput::TimestampedOutput(std::ostream& out)
    : m_out(out)
    , m_original(out.rdbuf())
    , m_buffer(std::make_unique<Buffer>(m_original))
{
    out.rdbuf(m_buffer.get());
}

TimestampedOutput::~TimestampedOutput()
{
    m_out.flush();
    m_out.rdbuf(m_original);
}

} // namespace mirelle
