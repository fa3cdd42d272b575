#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

typedef struct editline EditLine;
typedef struct history History;

namespace mirelle {

class Console;

// The line editor on the terminal typed at (libedit's own interface): line editing, history,
// completion of command names. The terminal is read by the main run loop as keys come, while a
// command runs too, and kept out of its own line mode for the whole session: what is typed
// ahead waits here, whatever its length, and the editor takes it at the next prompt. The editor
// is handed only whole keys (an Esc and what follows it, a Ctrl-V and the key it quotes, a
// character's every byte), so it never waits for a key inside the loop; where it asks for one
// beyond them, the loop goes on serving the phone meanwhile.
//
// The editor draws a line that fits the terminal. A taller one (a long paste) would lose its top
// rows, the prompt among them, from the screen and the scrollback: the line is then drawn here,
// the rows around the cursor under the prompt and a mark that says how much lies above (and below),
// and once entered it is written out whole. Ctrl-R's search is this class's own too, as the
// editor's takes only characters of one byte; the editor's own command line is out of reach.
class LineEditor {
public:
    // A line typed (without its end), or none: the end of input.
    using LineTaken = std::function<void(std::optional<std::string>)>;

    // Null when the editor can't be made on this terminal.
    static std::unique_ptr<LineEditor> create(int inputFd, std::FILE* output, Console const& console, LineTaken taken);
    // Gives the terminal back as it was.
    ~LineEditor();
    LineEditor(LineEditor const&) = delete;
    LineEditor& operator=(LineEditor const&) = delete;

    // Shows the prompt on a fresh line and hands the editor the keys typed meanwhile.
    void prompt();
    // Between prompt() and the end of the line typed there.
    bool prompting() const { return m_prompting; }
    // The terminal has input (or has gone): reads it; at the prompt the editor takes it.
    void readTerminal();
    // The terminal has gone (or Ctrl-D ended the input at the prompt).
    bool ended() const { return m_ended; }

    // Ctrl-C at the prompt: the line typed so far is dropped, and the prompt comes again.
    void dropLine();
    // Ctrl-C ended a command: what was typed ahead meanwhile is dropped, as the terminal drops it.
    void interruptCommand();

    // Something other than the editor is about to write to the terminal while the prompt is up:
    // the cursor moves to a fresh line below the text typed. Answers whether it moved (then
    // outputDone() must follow once the output is written).
    bool makeRoomForOutput();
    // The output is written: the prompt and the text typed are drawn again below it.
    void outputDone(bool endedWithNewline);

    // Puts the terminal back as the session found it, from a signal handler too (a crash, a
    // kill): async-signal-safe.
    static void restoreTerminal();

    // The length of the start of `typed` that makes whole keys (see the class comment).
    static std::size_t wholeKeys(std::string_view typed);

    // A line as the editor draws it on a terminal `columns` wide: the prompt, then the text
    // wrapped into rows (a control character as ^X, a tab to the next stop of 8, a wide
    // character that doesn't fit at a row's end on the next row), and where the cursor stands.
    struct Layout {
        std::vector<std::string> rows;
        // How many characters of the line (not the prompt) come before each row.
        std::vector<std::size_t> charactersBefore;
        std::size_t characters = 0;
        // The bytes of the first row that the prompt takes, when it ends there.
        std::size_t promptBytes = 0;
        int promptCells = 0;
        // How many cells of the terminal each row takes.
        std::vector<int> cells;
        int cursorRow = 0;
        int cursorColumn = 0;
    };
    static Layout layOut(std::wstring_view prompt, std::wstring_view line, std::size_t cursor, int columns);

private:
    LineEditor(int inputFd, std::FILE* input, std::FILE* output, Console const& console, LineTaken taken);

    // Hands the editor the whole keys typed, until a line ends or they run out.
    void feed();
    // Starts a new line: the editor forgets the last one and draws the prompt.
    void startLine();
    void drop();
    // Moves the terminal's cursor after the text typed.
    void moveToLineEnd();
    void end();
    // The editor wants a key beyond those handed to it: waits for one, the loop running.
    bool waitForKeys();

    // What the editor wrote is shown, or the line is drawn here (see the class comment).
    // With `draw` false, a line drawn here is drawn at the next call that draws (a run of keys
    // taken at once is drawn once).
    void showLine(bool draw = true);
    Layout currentLayout() const;
    int terminalValue(char const* name, int fallback) const;
    // The rows of the terminal a line may take before it is drawn here.
    int tallestLine() const;
    void drawWindow(Layout const& layout);
    void toWindowStart();
    // Moves the cursor to a fresh row below the text typed; a line drawn here is drawn again
    // from there.
    void leaveLine(char const* mark = "");
    // A line drawn here has been entered: it is written out whole.
    void writeEnteredLine();
    void put(std::string_view bytes);

    // Ctrl-R: the lines entered before, newest first, searched for the text typed after it.
    void startSearch();
    // Takes the key at the start of what was typed; false when the key ends the search (and
    // is left for the editor).
    bool searchWith(std::size_t keyLength);
    void findMatch(std::size_t from);
    void endSearch(bool keepMatch);

    static int readCharacter(EditLine* editor, wchar_t* character);
    static char* promptText(EditLine*);
    static unsigned char completeCommand(EditLine* editor, int);
    static unsigned char insertPlainText(EditLine* editor, int);
    static unsigned char beginSearch(EditLine* editor, int);
    static unsigned char showSearch(EditLine* editor, int);
    static ssize_t takeEditorOutput(void* self, char const* bytes, std::size_t size);

    int m_fd;
    std::FILE* m_input;
    std::FILE* m_output;
    Console const& m_console;
    LineTaken m_taken;
    EditLine* m_editor = nullptr;
    History* m_history = nullptr;
    // Bytes read from the terminal and not yet taken by the editor.
    std::string m_typed;
    // How many bytes at the start of m_typed make whole keys, which the editor may take.
    std::size_t m_handable = 0;
    // Plain text taken from m_typed, which the editor inserts at once (where m_insertsText).
    std::string m_plainText;
    bool m_insertsText = false;
    bool m_prompting = false;
    // Inside the editor's reading (feed()).
    bool m_feeding = false;
    bool m_dropWanted = false;
    // The editor is asked to go on with the keys it holds, not to wait for one.
    bool m_probing = false;
    bool m_askedWhileProbing = false;
    bool m_ended = false;
    // makeRoomForOutput() moved the cursor off the line: the prompt is drawn again after the output.
    bool m_outputPending = false;

    // What the editor writes goes here first (through m_editorOutput), and on to the terminal
    // only while the line fits it (showLine()).
    std::FILE* m_editorOutput = nullptr;
    std::string m_editorBytes;
    // The row of the line the editor's cursor is on, as it drew it last.
    int m_cursorRow = 0;
    // A line taller than the terminal, drawn here: from its row `top` on, in `rows` rows of the
    // terminal of which the cursor is on `cursorRow` and the last holds `lastCells` cells.
    struct Window {
        bool shown = false;
        int top = 0;
        int rows = 0;
        int cursorRow = 0;
        int lastCells = 0;
        // The line has changed since it was drawn.
        bool stale = false;
    } m_window;

    struct Search {
        bool active = false;
        std::string text;
        std::vector<std::string> lines;
        // The line found (an index of lines), or none (-1): the line the search started from.
        long found = -1;
        std::size_t foundAt = 0;
        bool failed = false;
        std::string startLine;
        std::size_t startCursor = 0;
    } m_search;
    std::string m_lastSearch;
    std::string m_searchPrompt;
};

} // namespace mirelle
