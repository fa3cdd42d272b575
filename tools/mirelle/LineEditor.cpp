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
// The keys feed() hands the editor for a run of plain text, which goes in at once, and for a
// step of the search, which the editor then shows; a terminal sends no such keys.
char const insertKeys[] = "\x1b[9999~";
char const showSearchKeys[] = "\x1b[9998~";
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

std::wstring wideText(std::string_view text)
{
    std::wstring wide;
    for (std::size_t at = 0; at < text.size();)
        wide += static_cast<wchar_t>(base::nextUtf8Character(text, at));
    return wide;
}

std::size_t characterCount(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

std::string escape(int count, char command)
{
    return count > 0 ? "\x1b[" + std::to_string(count) + command : std::string();
}

// The mark of what a line drawn by the console leaves out ("[2412 more characters above]"),
// cut to `cells`.
std::string mark(std::size_t characters, char const* where, int cells)
{
    auto text = "[" + std::to_string(characters) + " more characters " + where + "]";
    text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(cells, 0))));
    return text;
}

// In reverse video, so that it can't be taken for text typed.
std::string reversed(std::string const& text)
{
    return text.empty() ? text : "\x1b[7m" + text + "\x1b[m";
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

LineEditor::Layout LineEditor::layOut(std::wstring_view prompt, std::wstring_view line, std::size_t cursor, int columns)
{
    // As the editor draws it (its refresh), so that a line it draws and one drawn here agree.
    columns = std::max(columns, 2);
    Layout layout;
    layout.rows.emplace_back();
    layout.charactersBefore.push_back(0);
    int column = 0;
    std::size_t placed = 0;
    auto const nextRow = [&] {
        layout.cells.push_back(column);
        layout.rows.emplace_back();
        layout.charactersBefore.push_back(placed);
        column = 0;
    };
    auto const cell = [&](char32_t character, int width) {
        // What doesn't fit at the row's end goes on the next, the rest of the row left blank.
        while (column + width > columns) {
            layout.rows.back() += ' ';
            if (++column >= columns)
                nextRow();
        }
        base::appendUtf8(character, layout.rows.back());
        column += width;
        if (column >= columns)
            nextRow();
    };
    auto const width = [](wchar_t character) { return std::max(wcwidth(character), 0); };
    for (auto const character : prompt)
        cell(static_cast<char32_t>(character), width(character));
    if (layout.rows.size() == 1) {
        layout.promptBytes = layout.rows[0].size();
        layout.promptCells = column;
    }
    layout.cursorRow = -1;
    for (std::size_t at = 0; at < line.size(); ++at) {
        auto const character = line[at];
        if (at == cursor) {
            bool const wraps = width(character) > 1 && column + width(character) > columns;
            layout.cursorRow = static_cast<int>(layout.rows.size()) - 1 + (wraps ? 1 : 0);
            layout.cursorColumn = wraps ? 0 : column;
        }
        if (character == L'\t') {
            do
                cell(' ', 1);
            while (column % 8 != 0);
        } else if (character == L'\n') {
            nextRow();
        } else if (character < 0x100 && std::iswcntrl(static_cast<wint_t>(character))) {
            cell('^', 1);
            cell(character == 0x7F ? U'?' : static_cast<char32_t>(character | 0x40), 1);
        } else if (std::iswprint(static_cast<wint_t>(character))) {
            cell(static_cast<char32_t>(character), width(character));
        } else {
            char code[16];
            std::snprintf(code, sizeof(code), "\\U+%0*X", character > 0xFFFF ? 5 : 4, static_cast<unsigned>(character) & 0xFFFFF);
            for (char const* digit = code; *digit; ++digit)
                cell(static_cast<char32_t>(*digit), 1);
        }
        placed = at + 1;
        // A row ended by this character starts after it.
        layout.charactersBefore.back() = layout.rows.back().empty() ? placed : layout.charactersBefore.back();
    }
    layout.cells.push_back(column);
    layout.characters = line.size();
    if (layout.cursorRow < 0) {
        layout.cursorRow = static_cast<int>(layout.rows.size()) - 1;
        layout.cursorColumn = column;
    }
    return layout;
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
    el_set(m_editor, EL_ADDFN, "mirelle-search", "search the lines entered before", beginSearch);
    el_set(m_editor, EL_BIND, "^R", "mirelle-search", nullptr);
    // The person's own settings (~/.editrc), as other programs that edit with libedit read them.
    el_source(m_editor, nullptr);
    // Plain text goes in at once where the keys that insert it can't mean something else (vi's
    // Esc leaves the insert mode).
    char const* editing = nullptr;
    m_insertsText = el_get(m_editor, EL_EDITOR, &editing) == 0 && editing && std::string_view(editing) == "emacs";
    el_set(m_editor, EL_ADDFN, "mirelle-insert-text", "insert the plain text typed", insertPlainText);
    el_set(m_editor, EL_BIND, insertKeys, "mirelle-insert-text", nullptr);
    el_set(m_editor, EL_ADDFN, "mirelle-show-search", "show the line the search found", showSearch);
    el_set(m_editor, EL_BIND, showSearchKeys, "mirelle-show-search", nullptr);
    // The editor's own command line (Esc x in emacs mode, : in vi's command mode) would take a
    // line without running it, and could rebind the keys this class relies on ("bind -e"):
    // those keys do nothing here.
    if (m_insertsText) {
        el_set(m_editor, EL_BIND, "\\ex", "ed-unassigned", nullptr);
        el_set(m_editor, EL_BIND, "\\eX", "ed-unassigned", nullptr);
    } else {
        el_set(m_editor, EL_BIND, "-a", ":", "ed-unassigned", nullptr);
    }
    // What the editor writes comes here first: it reaches the terminal while the line fits
    // (showLine()). The editor is made on the terminal itself, which it checks.
    cookie_io_functions_t const functions { nullptr, takeEditorOutput, nullptr, nullptr };
    m_editorOutput = fopencookie(this, "w", functions);
    if (m_editorOutput) {
        std::setvbuf(m_editorOutput, nullptr, _IONBF, 0);
        el_set(m_editor, EL_SETFP, 1, m_editorOutput);
    }
    // Between lines (while a command runs) the terminal stays out of its own line mode, which
    // would keep at most 4,095 bytes of a line, and doesn't echo: the keys come here, and the
    // editor shows them at the next prompt.
    el_set(m_editor, EL_SETTY, "-x", "-icanon", "-echo", nullptr);
}

LineEditor::~LineEditor()
{
    if (m_editor) {
        el_set(m_editor, EL_SETFP, 1, m_output);
        el_set(m_editor, EL_UNBUFFERED, 0);
        el_end(m_editor);
    }
    if (m_editorOutput)
        std::fclose(m_editorOutput);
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
    m_window = {};
    m_search = {};
    // Leaving the unbuffered mode and entering it again makes the editor forget the last line
    // and draw the prompt.
    el_set(m_editor, EL_UNBUFFERED, 0);
    el_set(m_editor, EL_UNBUFFERED, 1);
    showLine();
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
    // Once the keys typed are taken, the editor may still hold keys it gave itself (a key pushed
    // back to be run): it is asked on, until it asks for a key.
    for (int held = 0; m_prompting && !m_dropWanted && held < maximumHeldKeys;) {
        // Keys taken here, which the editor is then handed keys of its own for.
        bool took = false;
        auto const handable = std::string_view(m_typed).substr(0, m_handable);
        if (m_search.active) {
            if (m_handable == 0)
                break;
            auto const plain = plainTextLength(handable);
            auto const length = plain > 0 ? plain : keyEnd(handable, 0).value_or(m_handable);
            if (searchWith(length)) {
                m_typed.erase(0, length);
                m_handable -= length;
            }
            el_push(m_editor, showSearchKeys);
            took = true;
        } else if (auto const length = m_handable == 0 || !m_insertsText ? 0 : plainTextLength(handable); length > 1) {
            // Plain text (a paste) goes in at once: a key at a time, the editor would draw a long
            // line anew at each.
            m_plainText = m_typed.substr(0, length);
            m_typed.erase(0, length);
            m_handable -= length;
            el_push(m_editor, insertKeys);
            took = true;
        }
        m_probing = !took && m_handable == 0;
        m_askedWhileProbing = false;
        auto const before = m_typed.size();
        int count = 0;
        char const* const text = el_gets(m_editor, &count);
        bool const probed = std::exchange(m_probing, false);
        if (m_dropWanted || m_askedWhileProbing)
            break;
        held += probed ? 1 : 0;
        showLine(false);
        if (!text || count <= 0) {
            if (!took && !probed && m_typed.size() == before)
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
        if (m_window.shown)
            writeEnteredLine();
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
    } else if (m_prompting) {
        showLine();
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

void LineEditor::put(std::string_view bytes)
{
    if (bytes.empty())
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), m_output);
    std::fflush(m_output);
}

ssize_t LineEditor::takeEditorOutput(void* self, char const* bytes, std::size_t size)
{
    static_cast<LineEditor*>(self)->m_editorBytes.append(bytes, size);
    return static_cast<ssize_t>(size);
}

int LineEditor::terminalValue(char const* name, int fallback) const
{
    int value = 0;
    return el_get(m_editor, EL_GETTC, name, &value, nullptr) == 0 && value > 0 ? value : fallback;
}

int LineEditor::tallestLine() const
{
    // One row kept free: the editor draws a line that reaches the terminal's last row as though
    // its first rows had scrolled away.
    return std::max(terminalValue("li", 24) - 1, 1);
}

LineEditor::Layout LineEditor::currentLayout() const
{
    LineInfoW const* const line = el_wline(m_editor);
    std::wstring_view text(line->buffer, static_cast<std::size_t>(line->lastchar - line->buffer));
    // An entered line ends with its newline.
    if (!text.empty() && text.back() == L'\n')
        text.remove_suffix(1);
    auto const cursor = std::min(static_cast<std::size_t>(line->cursor - line->buffer), text.size());
    return layOut(wideText(promptText(m_editor)), text, cursor, terminalValue("co", 80));
}

void LineEditor::showLine(bool draw)
{
    std::fflush(m_editorOutput);
    bool const changed = !m_editorBytes.empty();
    auto const layout = currentLayout();
    bool const tall = static_cast<int>(layout.rows.size()) > tallestLine();
    if (!m_window.shown && !tall) {
        put(std::exchange(m_editorBytes, {}));
        m_cursorRow = layout.cursorRow;
        return;
    }
    // What the editor drew of a line drawn here goes unseen.
    m_editorBytes.clear();
    if (!m_window.shown) {
        // The line has grown past the terminal: what the editor drew of it goes, and it is drawn
        // here from its first row.
        put("\r" + escape(m_cursorRow, 'A') + "\x1b[J");
        m_window = {};
        m_window.shown = true;
        m_window.top = layout.cursorRow;
        m_window.stale = true;
    } else if (!tall) {
        // It fits again: the editor draws it there.
        toWindowStart();
        m_window = {};
        el_set(m_editor, EL_REFRESH);
        std::fflush(m_editorOutput);
        put(std::exchange(m_editorBytes, {}));
        m_cursorRow = layout.cursorRow;
        return;
    }
    m_window.stale = m_window.stale || changed;
    if (draw && m_window.stale)
        drawWindow(layout);
}

void LineEditor::toWindowStart()
{
    put("\r" + escape(m_window.cursorRow, 'A') + "\x1b[J");
    m_window.rows = 0;
    m_window.cursorRow = 0;
}

// The rows around the cursor, as many as the terminal shows but one: the prompt above them with
// how much of the line lies above (when the first row is not among them), and how much lies below.
void LineEditor::drawWindow(Layout const& layout)
{
    toWindowStart();
    int const height = std::max(3, tallestLine());
    int const last = static_cast<int>(layout.rows.size()) - 1;
    auto const shown = [&](int top) {
        int count = height - (top > 0 ? 1 : 0);
        if (top + count - 1 < last)
            --count;
        return std::max(count, 1);
    };
    // The rows shown stay where they were while the cursor is among them; else they follow it,
    // and they reach the end of the line where they can.
    int top = std::min(std::clamp(m_window.top, 0, last), layout.cursorRow);
    while (layout.cursorRow > top + shown(top) - 1)
        ++top;
    while (top > 0 && top - 1 + shown(top - 1) - 1 >= last)
        --top;
    int const count = shown(top);
    int const columns = terminalValue("co", 80);
    std::string out;
    int rows = 0;
    int cursorRow = 0;
    int lastCells = 0;
    if (top > 0) {
        out += layout.rows[0].substr(0, layout.promptBytes);
        out += reversed(mark(layout.charactersBefore[top], "above", columns - 1 - layout.promptCells));
        ++rows;
    }
    for (int row = top; row < top + count; ++row) {
        if (rows > 0)
            out += "\r\n";
        if (row == layout.cursorRow)
            cursorRow = rows;
        out += layout.rows[row];
        lastCells = layout.cells[row];
        ++rows;
    }
    if (top + count - 1 < last) {
        auto const below = mark(layout.characters - layout.charactersBefore[top + count], "below", columns - 1);
        out += "\r\n" + reversed(below);
        lastCells = static_cast<int>(below.size());
        ++rows;
    }
    out += escape(rows - 1 - cursorRow, 'A') + "\r" + escape(layout.cursorColumn, 'C');
    put(out);
    m_window.top = top;
    m_window.rows = rows;
    m_window.cursorRow = cursorRow;
    m_window.lastCells = lastCells;
    m_window.stale = false;
}

void LineEditor::leaveLine(char const* mark)
{
    showLine();
    if (!m_window.shown) {
        moveToLineEnd();
        put(std::string(mark) + "\n");
        return;
    }
    auto const columns = terminalValue("co", 80);
    std::string out = escape(m_window.rows - 1 - m_window.cursorRow, 'B') + "\r";
    if (*mark)
        out += m_window.lastCells + 2 > columns ? "\n" : escape(m_window.lastCells, 'C');
    put(out + mark + "\n");
    // The line is drawn again from here.
    m_window.rows = 0;
    m_window.cursorRow = 0;
    m_window.stale = true;
}

void LineEditor::writeEnteredLine()
{
    auto const layout = currentLayout();
    toWindowStart();
    std::string out;
    for (std::size_t row = 0; row < layout.rows.size(); ++row) {
        // A line that fills its last row ends there.
        if (row > 0 && row + 1 == layout.rows.size() && layout.rows[row].empty())
            break;
        out += layout.rows[row] + "\r\n";
    }
    put(out);
    m_window = {};
    m_editorBytes.clear();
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
        leaveLine("^C");
    else
        put("^C\n");
    m_outputPending = false;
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
    leaveLine();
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
        put("\n");
    std::fflush(m_output);
    if (m_prompting) {
        el_set(m_editor, EL_REFRESH);
        showLine();
    }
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

char* LineEditor::promptText(EditLine* editor)
{
    void* data = nullptr;
    el_get(editor, EL_CLIENTDATA, &data);
    auto& self = *static_cast<LineEditor*>(data);
    if (!self.m_search.active)
        return s_prompt;
    self.m_searchPrompt = (self.m_search.failed ? "(failed search)`" : "(search)`") + self.m_search.text + "': ";
    return self.m_searchPrompt.data();
}

unsigned char LineEditor::beginSearch(EditLine* editor, int)
{
    void* data = nullptr;
    el_get(editor, EL_CLIENTDATA, &data);
    static_cast<LineEditor*>(data)->startSearch();
    return CC_REFRESH;
}

void LineEditor::startSearch()
{
    m_search = {};
    m_search.active = true;
    LineInfo const* const line = el_line(m_editor);
    m_search.startLine.assign(line->buffer, line->lastchar);
    m_search.startCursor = static_cast<std::size_t>(el_wline(m_editor)->cursor - el_wline(m_editor)->buffer);
    HistEvent event;
    for (int found = history(m_history, &event, H_FIRST); found >= 0; found = history(m_history, &event, H_NEXT))
        m_search.lines.emplace_back(event.str);
}

bool LineEditor::searchWith(std::size_t keyLength)
{
    auto const key = std::string_view(m_typed).substr(0, keyLength);
    if (key == "\x12") {
        // Ctrl-R again: an older line; at first, the text searched for last.
        if (m_search.text.empty())
            m_search.text = m_lastSearch;
        if (!m_search.text.empty())
            findMatch(static_cast<std::size_t>(m_search.found + 1));
    } else if (key == "\x07") {
        // Ctrl-G: the line the search started from.
        endSearch(false);
    } else if (key == "\x7f" || key == "\x08") {
        auto& text = m_search.text;
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        if (!text.empty())
            text.pop_back();
        m_search.found = -1;
        m_search.failed = false;
        if (!text.empty())
            findMatch(0);
    } else if (plainTextLength(key) == key.size()) {
        m_search.text += key;
        findMatch(static_cast<std::size_t>(std::max(m_search.found, 0L)));
    } else {
        // Any other key ends the search on the line found, and the editor takes it.
        endSearch(true);
        return false;
    }
    return true;
}

void LineEditor::findMatch(std::size_t from)
{
    for (auto at = from; at < m_search.lines.size(); ++at) {
        if (auto const where = m_search.lines[at].find(m_search.text); where != std::string::npos) {
            m_search.found = static_cast<long>(at);
            m_search.foundAt = where;
            m_search.failed = false;
            return;
        }
    }
    m_search.failed = true;
}

void LineEditor::endSearch(bool keepMatch)
{
    if (!m_search.text.empty())
        m_lastSearch = m_search.text;
    m_search.active = false;
    if (!keepMatch)
        m_search.found = -1;
}

// The line the search has found (or the one it started from) with the cursor where the text
// found starts, under the search's prompt.
unsigned char LineEditor::showSearch(EditLine* editor, int)
{
    void* data = nullptr;
    el_get(editor, EL_CLIENTDATA, &data);
    auto& search = static_cast<LineEditor*>(data)->m_search;
    bool const found = search.found >= 0;
    auto const& text = found ? search.lines[static_cast<std::size_t>(search.found)] : search.startLine;
    auto const cursor = found ? characterCount(std::string_view(text).substr(0, search.foundAt)) : search.startCursor;
    LineInfoW const* line = el_wline(editor);
    el_cursor(editor, static_cast<int>(line->lastchar - line->cursor));
    line = el_wline(editor);
    el_deletestr(editor, static_cast<int>(line->lastchar - line->buffer));
    if (!text.empty())
        el_insertstr(editor, text.c_str());
    line = el_wline(editor);
    el_cursor(editor, static_cast<int>(cursor) - static_cast<int>(line->cursor - line->buffer));
    return search.active && search.failed ? CC_REFRESH_BEEP : CC_REFRESH;
}

// Completes the command's name (the first word) only: one match whole, with a space after it;
// several as far as they agree, and when they agree no further, listed under the line.
unsigned char LineEditor::completeCommand(EditLine* editor, int)
{
    void* data = nullptr;
    el_get(editor, EL_CLIENTDATA, &data);
    auto& self = *static_cast<LineEditor*>(data);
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
    self.leaveLine();
    std::string names;
    for (auto const& name : matches)
        names += name + "  ";
    self.put(names + "\n");
    // The prompt and the line again, below the names.
    if (!self.m_window.shown)
        el_set(editor, EL_REFRESH);
    return CC_NORM;
}

} // namespace mirelle
