#include "tools/mirelle/LineEditor.h"

#include "tools/mirelle/Console.h"

#include "platform/base/InputWatch.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <histedit.h>
#include <iterator>
#include <limits>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace mirelle {

namespace {

constexpr char escapeKey = '\x1b';
constexpr char quoteKey = '\x16'; // Ctrl-V: the next key is taken as it is
char s_prompt[] = "mirelle> ";
// The keys feed() hands the editor for a run of plain text, which goes in at once; a terminal
// sends no such keys.
char const insertKeys[] = "\x1b[9999~";
// The most keys the editor is asked to run of those it gave itself, between two keys typed.
constexpr int maximumHeldKeys = 4096;

// How many bytes the UTF-8 character starting with `lead` has (1 for a byte that starts none).
std::size_t characterLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Where the character at `at` ends; none while its bytes haven't all come. A byte that can't
// start or continue a character stands alone.
std::optional<std::size_t> characterEnd(std::string_view typed, std::size_t at)
{
    auto const length = characterLength(static_cast<unsigned char>(typed[at]));
    for (std::size_t next = at + 1; next < at + length; ++next) {
        if (next == typed.size())
            return std::nullopt;
        if ((static_cast<unsigned char>(typed[next]) & 0xC0) != 0x80)
            return at + 1;
    }
    return at + length;
}

// Where the key starting at `at` ends; none while it is still being typed: an Esc alone (the
// prefix of a key with Meta, or of a sequence a key sends), a sequence without its last byte
// ("Esc [ 1 ;" of an arrow with Shift), a Ctrl-V without the key it quotes, or a character
// without all its bytes.
std::optional<std::size_t> keyEnd(std::string_view typed, std::size_t at)
{
    if (typed[at] == escapeKey) {
        if (at + 1 == typed.size())
            return std::nullopt;
        if (typed[at + 1] == '[' || typed[at + 1] == 'O') {
            auto final = at + 2;
            while (final < typed.size() && typed[final] >= 0x20 && typed[final] <= 0x3F)
                ++final;
            if (final == typed.size())
                return std::nullopt;
            return final + 1;
        }
        return keyEnd(typed, at + 1);
    }
    if (typed[at] == quoteKey) {
        if (at + 1 == typed.size())
            return std::nullopt;
        return characterEnd(typed, at + 1);
    }
    return characterEnd(typed, at);
}

struct Character {
    wchar_t value;
    std::size_t length;
    // False for bytes that are no UTF-8 (an overlong form, a surrogate, a byte out of place):
    // taken as the replacement character.
    bool valid;
};

// The character at the start of `typed`.
Character firstCharacter(std::string_view typed)
{
    std::size_t length = 0;
    auto const value = base::nextUtf8Character(typed, length);
    return { static_cast<wchar_t>(value), length, value != U'\uFFFD' };
}

// How long the plain text at the start of `typed` is: printable characters, no key that edits.
std::size_t plainTextLength(std::string_view typed)
{
    std::size_t length = 0;
    while (length < typed.size()) {
        auto const byte = static_cast<unsigned char>(typed[length]);
        if (byte < 0x20 || byte == 0x7F)
            break;
        auto const character = firstCharacter(typed.substr(length));
        if (!character.valid || (character.value >= 0x80 && character.value < 0xA0))
            break;
        length += character.length;
    }
    return length;
}

// The terminal as the session found it, put back by restoreTerminal() (from a signal handler too).
std::atomic<int> s_terminalFd = -1;
termios s_original {};

// The signals that end the program while the terminal is out of its line mode: the terminal is
// put back first, then the signal does what it did before.
constexpr int endingSignals[] = { SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGQUIT, SIGTERM, SIGHUP };
struct sigaction s_before[std::size(endingSignals)];

extern "C" void onEndingSignal(int number)
{
    LineEditor::restoreTerminal();
    for (std::size_t index = 0; index < std::size(endingSignals); ++index) {
        if (endingSignals[index] == number)
            sigaction(number, &s_before[index], nullptr);
    }
    raise(number);
}

void guardTheTerminal(int fd)
{
    if (tcgetattr(fd, &s_original) != 0)
        return;
    s_terminalFd = fd;
    struct sigaction action { };
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t index = 0; index < std::size(endingSignals); ++index) {
        sigaction(endingSignals[index], nullptr, &s_before[index]);
        // A signal the program was started to ignore (nohup) stays ignored.
        if (s_before[index].sa_handler != SIG_IGN)
            sigaction(endingSignals[index], &action, nullptr);
    }
}

void stopGuardingTheTerminal()
{
    if (s_terminalFd < 0)
        return;
    for (std::size_t index = 0; index < std::size(endingSignals); ++index) {
        // A handler installed meanwhile (the crash report's) stays.
        struct sigaction now { };
        sigaction(endingSignals[index], nullptr, &now);
        if (now.sa_handler == onEndingSignal)
            sigaction(endingSignals[index], &s_before[index], nullptr);
    }
    s_terminalFd = -1;
}

} // namespace

std::size_t LineEditor::wholeKeys(std::string_view typed)
{
    std::size_t whole = 0;
    while (whole < typed.size()) {
        auto const end = keyEnd(typed, whole);
        if (!end)
            break;
        whole = *end;
    }
    return whole;
}

void LineEditor::restoreTerminal()
{
    if (int fd = s_terminalFd.load(); fd >= 0)
        tcsetattr(fd, TCSANOW, &s_original);
}

std::unique_ptr<LineEditor> LineEditor::create(int inputFd, std::FILE* output, Console const& console, LineTaken taken)
{
    int const own = dup(inputFd);
    std::FILE* const input = own >= 0 ? fdopen(own, "r") : nullptr;
    if (!input) {
        if (own >= 0)
            close(own);
        return nullptr;
    }
    guardTheTerminal(inputFd);
    std::unique_ptr<LineEditor> editor(new LineEditor(inputFd, input, output, console, std::move(taken)));
    if (!editor->m_editor)
        return nullptr;
    return editor;
}

LineEditor::LineEditor(int inputFd, std::FILE* input, std::FILE* output, Console const& console, LineTaken taken)
    : m_fd(inputFd)
    , m_input(input)
    , m_output(output)
    , m_console(console)
    , m_taken(std::move(taken))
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
    el_set(m_editor, EL_GETCFN, readCharacter);
    el_set(m_editor, EL_ADDFN, "mirelle-complete", "complete the command's name", completeCommand);
    el_set(m_editor, EL_BIND, "^I", "mirelle-complete", nullptr);
    el_set(m_editor, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    // The person's own settings (~/.editrc), as other programs that edit with libedit read them.
    el_source(m_editor, nullptr);
    // Plain text goes in at once where the keys that insert it can't mean something else (vi's
    // Esc leaves the insert mode).
    char const* editing = nullptr;
    m_insertsText = el_get(m_editor, EL_EDITOR, &editing) == 0 && editing && std::string_view(editing) == "emacs";
    el_set(m_editor, EL_ADDFN, "mirelle-insert-text", "insert the plain text typed", insertPlainText);
    el_set(m_editor, EL_BIND, insertKeys, "mirelle-insert-text", nullptr);
    // Between lines (while a command runs) the terminal stays out of its own line mode, which
    // would keep at most 4,095 bytes of a line, and doesn't echo: the keys come here, and the
    // editor shows them at the next prompt.
    el_set(m_editor, EL_SETTY, "-x", "-icanon", "-echo", nullptr);
}

LineEditor::~LineEditor()
{
    if (m_editor) {
        el_set(m_editor, EL_UNBUFFERED, 0);
        el_end(m_editor);
    }
    if (m_history)
        history_end(m_history);
    std::fclose(m_input);
    restoreTerminal();
    stopGuardingTheTerminal();
}

void LineEditor::prompt()
{
    m_prompting = true;
    startLine();
    feed();
}

void LineEditor::startLine()
{
    el_resize(m_editor);
    // Leaving the unbuffered mode and entering it again makes the editor forget the last line
    // and draw the prompt.
    el_set(m_editor, EL_UNBUFFERED, 0);
    el_set(m_editor, EL_UNBUFFERED, 1);
}

void LineEditor::readTerminal()
{
    // Only what is there now: a second watch (waitForKeys) may have read it already.
    pollfd terminal { m_fd, POLLIN, 0 };
    while (!m_ended && poll(&terminal, 1, 0) == 1) {
        if (terminal.revents & POLLIN) {
            char bytes[4096];
            auto const count = read(m_fd, bytes, sizeof(bytes));
            if (count > 0) {
                m_typed.append(bytes, static_cast<std::size_t>(count));
                continue;
            }
            if (count < 0 && (errno == EINTR || errno == EAGAIN))
                break;
        }
        // The terminal has gone.
        m_ended = true;
    }
    if (m_prompting)
        feed();
}

void LineEditor::feed()
{
    // A key wanted from inside the editor (waitForKeys) runs the loop, where input comes here
    // again: the call outside goes on with it.
    if (m_feeding)
        return;
    if (m_outputPending)
        outputDone(true);
    m_feeding = true;
    m_handable = wholeKeys(m_typed);
    // Once the keys typed are taken, the editor may still hold keys it gave itself (the key that
    // ended a search, pushed back to be run): it is asked on, until it asks for a key.
    for (int held = 0; m_prompting && !m_dropWanted && held < maximumHeldKeys;) {
        m_probing = m_handable == 0;
        m_askedWhileProbing = false;
        // Plain text (a paste) goes in at once: a key at a time, the editor would draw a long
        // line anew at each.
        if (auto const length = m_probing || !m_insertsText ? 0 : plainTextLength(std::string_view(m_typed).substr(0, m_handable)); length > 1) {
            m_plainText = m_typed.substr(0, length);
            m_typed.erase(0, length);
            m_handable -= length;
            el_push(m_editor, insertKeys);
        }
        auto const before = m_typed.size();
        int count = 0;
        char const* const text = el_gets(m_editor, &count);
        bool const probed = std::exchange(m_probing, false);
        if (m_dropWanted || m_askedWhileProbing)
            break;
        held += probed ? 1 : 0;
        if (!text || count <= 0) {
            if (!probed && m_typed.size() == before)
                break;
            continue;
        }
        std::string line(text, static_cast<std::size_t>(count));
        if (line == "\x04") {
            end();
            break;
        }
        if (line.back() != '\n')
            continue;
        line.pop_back();
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            HistEvent event;
            history(m_history, &event, H_ENTER, line.c_str());
        }
        m_prompting = false;
        m_taken(std::move(line));
    }
    m_feeding = false;
    if (m_dropWanted) {
        m_dropWanted = false;
        drop();
    } else if (m_prompting && m_ended && wholeKeys(m_typed) == 0) {
        end();
    }
}

void LineEditor::end()
{
    m_ended = true;
    m_prompting = false;
    m_taken(std::nullopt);
}

bool LineEditor::waitForKeys()
{
    if (m_dropWanted || m_ended)
        return false;
    // The watch of the terminal outside waits for the task that is running this to end.
    base::InputWatch watch(m_fd, [this] { readTerminal(); });
    base::RunLoop::main().runUntil([this] { return m_dropWanted || m_ended || wholeKeys(m_typed) > 0; }, std::numeric_limits<double>::infinity());
    if (m_dropWanted)
        return false;
    m_handable = wholeKeys(m_typed);
    return m_handable > 0;
}

int LineEditor::readCharacter(EditLine* editor, wchar_t* character)
{
    void* data = nullptr;
    el_get(editor, EL_CLIENTDATA, &data);
    auto& self = *static_cast<LineEditor*>(data);
    if (self.m_handable == 0 && self.m_probing) {
        self.m_askedWhileProbing = true;
        errno = EAGAIN;
        return -1;
    }
    if (self.m_handable == 0 && !self.waitForKeys()) {
        if (self.m_dropWanted)
            errno = EINTR;
        return self.m_dropWanted ? -1 : 0;
    }
    auto const first = firstCharacter(self.m_typed);
    self.m_typed.erase(0, first.length);
    self.m_handable -= std::min(first.length, self.m_handable);
    *character = first.value;
    return 1;
}

void LineEditor::dropLine()
{
    if (m_feeding) {
        m_dropWanted = true;
        base::RunLoop::main().wake();
        return;
    }
    drop();
}

void LineEditor::drop()
{
    m_typed.clear();
    m_handable = 0;
    if (m_prompting && !m_outputPending)
        moveToLineEnd();
    m_outputPending = false;
    std::fputs("^C\n", m_output);
    std::fflush(m_output);
    if (m_prompting)
        startLine();
}

void LineEditor::interruptCommand()
{
    m_typed.clear();
    m_handable = 0;
}

bool LineEditor::makeRoomForOutput()
{
    if (!m_prompting || m_outputPending)
        return false;
    moveToLineEnd();
    std::fputc('\n', m_output);
    std::fflush(m_output);
    m_outputPending = true;
    return true;
}

void LineEditor::moveToLineEnd()
{
    // What follows the cursor is written again over itself, as the editor shows it (a control
    // character as ^X), so the cursor ends after the text, on whatever row it wraps to.
    LineInfo const* const line = el_line(m_editor);
    std::string rest;
    for (char const* at = line->cursor; at < line->lastchar; ++at) {
        auto const byte = static_cast<unsigned char>(*at);
        if (byte < 0x20 || byte == 0x7F) {
            rest += '^';
            rest += byte == 0x7F ? '?' : static_cast<char>(byte + 0x40);
        } else {
            rest += static_cast<char>(byte);
        }
    }
    std::fputs(rest.c_str(), m_output);
}

void LineEditor::outputDone(bool endedWithNewline)
{
    if (!m_outputPending)
        return;
    m_outputPending = false;
    if (!endedWithNewline)
        std::fputc('\n', m_output);
    std::fflush(m_output);
    if (m_prompting)
        el_set(m_editor, EL_REFRESH);
}

unsigned char LineEditor::insertPlainText(EditLine* editor, int)
{
    void* data = nullptr;
    el_get(editor, EL_CLIENTDATA, &data);
    auto& self = *static_cast<LineEditor*>(data);
    auto const text = std::exchange(self.m_plainText, {});
    if (text.empty())
        return CC_NORM;
    return el_insertstr(editor, text.c_str()) == 0 ? CC_REFRESH : CC_ERROR;
}

char* LineEditor::promptText(EditLine*)
{
    return s_prompt;
}

// Completes the command's name (the first word) only: one match whole, with a space after it;
// several as far as they agree, and when they agree no further, listed under the line.
unsigned char LineEditor::completeCommand(EditLine* editor, int)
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

} // namespace mirelle
