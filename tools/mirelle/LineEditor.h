#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
// beyond them (an incremental search), the loop goes on serving the phone meanwhile.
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

    static int readCharacter(EditLine* editor, wchar_t* character);
    static char* promptText(EditLine*);
    static unsigned char completeCommand(EditLine* editor, int);
    static unsigned char insertPlainText(EditLine* editor, int);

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
};

} // namespace mirelle
