#include "tools/mirelle/Console.h"

#include "platform/base/InputWatch.h"
#include "platform/base/RunLoop.h"

#include <algorithm>
#include <atomic>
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
#include <histedit.h>
#include <istream>
#include <langinfo.h>
#include <limits>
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

void onInterrupt(int)
{
    s_interrupted = true;
    if (int fd = s_interruptPipe.load(); fd >= 0) {
        char byte = 1;
        [[maybe_unused]] auto written = write(fd, &byte, 1);
    }
}

// The lines read from the terminal, in order; none: the end of input.
std::deque<std::optional<std::string>> s_lines;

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
        fail("unknown command \"" + name + "\" (help lists them)");
        return Result::Failed;
    }
    if (command->touches && m_touchRefusal) {
        if (auto why = m_touchRefusal(); !why.empty()) {
            fail(why);
            return Result::Failed;
        }
    }
    s_interrupted = false;
    bool ok = command->run(*this, parsed);
    // What the command said shows before the phone settles.
    m_out.flush();
    settle();
    for (auto const& say : m_afterCommand)
        say(m_out);
    if (s_interrupted) {
        s_interrupted = false;
        m_out << "! interrupted\n";
    }
    m_out.flush();
    return ok ? Result::Done : Result::Failed;
}

int Console::runScript(std::istream& script)
{
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        if (!echo(line))
            continue;
        auto result = execute(line);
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
void letThePipeDrain()
{
    struct stat output { };
    if (fstat(STDOUT_FILENO, &output) != 0 || !S_ISFIFO(output.st_mode))
        return;
    for (int tries = 0; tries < 100; ++tries) {
        int unread = 0;
        if (ioctl(STDOUT_FILENO, FIONREAD, &unread) != 0 || unread == 0)
            return;
        usleep(2000);
    }
}

// Lines read from a descriptor without the line editor (a terminal the editor can't write to,
// where the terminal's own line discipline edits): each whole line, then the end of input.
class PlainLines {
public:
    // The most a terminal's line discipline holds of a line: what is typed past it is dropped.
    static constexpr std::size_t terminalLineLimit = 4095;
    explicit PlainLines(int fd)
        : m_fd(fd)
    {
    }
    void readSome()
    {
        char bytes[4096];
        auto const count = read(m_fd, bytes, sizeof(bytes));
        if (count < 0 && errno == EINTR)
            return;
        if (count <= 0) {
            if (!m_pending.empty())
                s_lines.emplace_back(std::exchange(m_pending, {}));
            s_lines.emplace_back(std::nullopt);
            return;
        }
        m_pending.append(bytes, static_cast<std::size_t>(count));
        for (auto end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n')) {
            s_lines.emplace_back(m_pending.substr(0, end));
            m_pending.erase(0, end + 1);
        }
    }
    // What Ctrl-C drops: the line typed so far.
    void drop() { m_pending.clear(); }

private:
    int m_fd;
    std::string m_pending;
};

// Whether `fd` has bytes to read now.
bool hasInput(int fd)
{
    int waiting = 0;
    return ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0;
}

// The line editor on the terminal typed at (libedit's own interface): line editing, history,
// completion of command names. It takes a key at a time (its unbuffered mode), so the run loop
// serves the terminal between keys. A line is taken whole, whatever its length: libedit's
// readline emulation is not used, as it writes through a pointer into a buffer that it has
// reallocated once a line passes 1,024 bytes.
class LineEditor {
public:
    // Null when the editor can't be made on this terminal.
    static std::unique_ptr<LineEditor> create(int inputFd, std::FILE* output, Console const& console)
    {
        int const own = dup(inputFd);
        std::FILE* const input = own >= 0 ? fdopen(own, "r") : nullptr;
        if (!input) {
            if (own >= 0)
                close(own);
            return nullptr;
        }
        std::unique_ptr<LineEditor> editor(new LineEditor(inputFd, input, output, console));
        if (!editor->m_editor)
            return nullptr;
        return editor;
    }
    ~LineEditor()
    {
        if (m_editor)
            el_end(m_editor);
        if (m_history)
            history_end(m_history);
        std::fclose(m_input);
    }
    LineEditor(LineEditor const&) = delete;
    LineEditor& operator=(LineEditor const&) = delete;

    // Shows the prompt on a fresh line and takes keys.
    void prompt()
    {
        el_set(m_editor, EL_UNBUFFERED, 1);
        m_prompting = true;
    }
    // Gives the terminal back as it was (what is typed meanwhile waits until the next prompt).
    void stop()
    {
        if (!m_prompting)
            return;
        el_set(m_editor, EL_UNBUFFERED, 0);
        m_prompting = false;
    }
    // Ctrl-C: the line typed so far is dropped, and the prompt comes again.
    void dropLine()
    {
        stop();
        std::fputs("^C\n", m_output);
        std::fflush(m_output);
        prompt();
    }
    // Takes the keys the terminal has (at least one, as the terminal is readable), until a line
    // ends: that line, or the end of input (Ctrl-D on an empty line, or the terminal gone), goes
    // to the lines read.
    void readKeys()
    {
        pollfd terminal { m_fd, POLLIN, 0 };
        if (poll(&terminal, 1, 0) == 1 && (terminal.revents & (POLLHUP | POLLERR)) && !hasInput(m_fd)) {
            s_lines.emplace_back(std::nullopt);
            return;
        }
        do {
            int count = 0;
            char const* const text = el_gets(m_editor, &count);
            if (!text || count <= 0)
                continue;
            std::string line(text, static_cast<std::size_t>(count));
            if (line == "\x04") {
                s_lines.emplace_back(std::nullopt);
                return;
            }
            if (line.back() != '\n')
                continue;
            line.pop_back();
            if (!trimmed(line).empty()) {
                HistEvent event;
                history(m_history, &event, H_ENTER, line.c_str());
            }
            s_lines.emplace_back(std::move(line));
            return;
        } while (hasInput(m_fd));
    }

private:
    LineEditor(int inputFd, std::FILE* input, std::FILE* output, Console const& console)
        : m_fd(inputFd)
        , m_input(input)
        , m_output(output)
        , m_console(console)
    {
        m_editor = el_init("mirelle", input, output, stderr);
        m_history = history_init();
        if (!m_editor || !m_history)
            return;
        HistEvent event;
        history(m_history, &event, H_SETSIZE, 1000);
        el_set(m_editor, EL_CLIENTDATA, this);
        el_set(m_editor, EL_EDITOR, "emacs");
        el_set(m_editor, EL_PROMPT, promptText);
        el_set(m_editor, EL_HIST, history, m_history);
        el_set(m_editor, EL_ADDFN, "mirelle-complete", "complete the command's name", completeCommand);
        el_set(m_editor, EL_BIND, "^I", "mirelle-complete", nullptr);
        el_set(m_editor, EL_BIND, "^R", "em-inc-search-prev", nullptr);
        // The person's own settings (~/.editrc), as other programs that edit with libedit read them.
        el_source(m_editor, nullptr);
    }

    static char* promptText(EditLine*)
    {
        static char text[] = "mirelle> ";
        return text;
    }

    // Completes the command's name (the first word) only: one match whole, with a space after it;
    // several as far as they agree, and when they agree no further, listed under the line.
    static unsigned char completeCommand(EditLine* editor, int)
    {
        void* data = nullptr;
        el_get(editor, EL_CLIENTDATA, &data);
        auto const& self = *static_cast<LineEditor*>(data);
        LineInfo const* const line = el_line(editor);
        std::string_view const before(line->buffer, static_cast<std::size_t>(line->cursor - line->buffer));
        auto const start = before.find_first_not_of(" \t");
        auto const word = start == std::string_view::npos ? std::string_view() : before.substr(start);
        if (word.find_first_of(" \t") != std::string_view::npos)
            return CC_ERROR;
        std::vector<std::string> matches;
        for (auto const& command : self.m_console.commands()) {
            if (command.name.starts_with(word))
                matches.push_back(command.name);
        }
        if (matches.empty())
            return CC_ERROR;
        auto common = matches.front();
        for (auto const& name : matches)
            common.erase(std::ranges::mismatch(common, name).in1, common.end());
        auto insert = common.substr(word.size());
        if (matches.size() == 1)
            insert += ' ';
        if (!insert.empty())
            return el_insertstr(editor, insert.c_str()) == 0 ? CC_REFRESH : CC_ERROR;
        std::fputs("\n", self.m_output);
        for (auto const& name : matches)
            std::fprintf(self.m_output, "%s  ", name.c_str());
        std::fputs("\n", self.m_output);
        return CC_REDISPLAY;
    }

    int m_fd;
    std::FILE* m_input;
    std::FILE* m_output;
    Console const& m_console;
    EditLine* m_editor = nullptr;
    History* m_history = nullptr;
    bool m_prompting = false;
};

} // namespace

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
    // With the output in a file or a pipe, the editor works on the terminal and the output
    // keeps each command as a script's run shows it ("> screen"), so it reads on its own.
    std::FILE* const editorOut = openEditorOutput(inputFd);
    bool const outputIsTerminal = editorOut == stdout;
    auto editor = editorOut ? LineEditor::create(inputFd, editorOut, *this) : nullptr;
    std::optional<PlainLines> plain;
    if (!editor)
        plain.emplace(inputFd);
    bool atPrompt = false;
    // The terminal is read only at the prompt: what is typed while a command runs waits there.
    std::optional<base::InputWatch> inputWatch;
    auto prompt = [&] {
        m_out.flush();
        atPrompt = true;
        if (plain) {
            if (!inputWatch)
                inputWatch.emplace(inputFd, [&plain] { plain->readSome(); });
            return;
        }
        if (!outputIsTerminal)
            letThePipeDrain();
        editor->prompt();
        if (!inputWatch)
            inputWatch.emplace(inputFd, [&editor] { editor->readKeys(); });
    };
    // At the prompt Ctrl-C drops the line; during a command the command sees interrupted().
    std::optional<base::InputWatch> interruptWatch;
    interruptWatch.emplace(interruptPipe[0], [&] {
        char bytes[16];
        while (read(interruptPipe[0], bytes, sizeof(bytes)) > 0) { }
        if (!atPrompt)
            return;
        s_interrupted = false;
        if (plain)
            plain->drop();
        else
            editor->dropLine();
    });

    prompt();
    while (true) {
        loop.runUntil([] { return !s_lines.empty(); }, std::numeric_limits<double>::infinity());
        auto line = std::move(s_lines.front());
        s_lines.pop_front();
        // The prompt comes back once the command has run; the terminal is as the command found it.
        atPrompt = false;
        if (editor)
            editor->stop();
        inputWatch.reset();
        if (line && plain && line->size() >= PlainLines::terminalLineLimit) {
            fail("the line reached the terminal's limit of " + std::to_string(PlainLines::terminalLineLimit)
                + " bytes, past which the terminal drops what is typed: it was not run");
            prompt();
            continue;
        }
        if (line && !outputIsTerminal)
            echo(*line);
        if (!line || execute(*line) == Result::Quit)
            break;
        prompt();
    }
    if (editor)
        editor->stop();
    inputWatch.reset();
    interruptWatch.reset();
    sigaction(SIGINT, &previous, nullptr);
    s_interruptPipe = -1;
    close(interruptPipe[0]);
    close(interruptPipe[1]);
    s_lines.clear();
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
