/*
 * Emulates a terminal screen for tests. feed passes each byte to take, a state machine that
 * gathers escape sequences and hands each finished one to run, assembles UTF-8 characters, and
 * acts on control bytes. Printable characters go to put, which writes them into a grid where each
 * cell holds one character's text; a two-column character takes its cell and an empty one after
 * it. lineFeed moves the top row into m_scrolledOff when the cursor is already on the last row.
 * The parse state, cursor, pending wrap and insert mode all last between feed calls, so a sequence
 * or character split across two calls still reads as one.
 */
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace mirelle_testing {

// What a terminal (an xterm) shows of the bytes a program writes to it: a screen of rows and
// columns, and the rows scrolled off its top, which it keeps. It follows what a line editor sends:
// characters (a Chinese one two columns wide) that wrap at the last column, carriage return, line
// feed, backspace, cursor moves, erasing, inserting and deleting characters, the insert mode;
// colours and other modes change nothing here.
class TerminalScreen {
public:
    // blankRow reads m_columns, which is declared before m_cells and so is set before the grid is
    // built.
    TerminalScreen(int rows, int columns)
        : m_rows(rows)
        , m_columns(columns)
        , m_cells(static_cast<std::size_t>(rows), blankRow())
    {
    }

    void feed(std::string_view bytes)
    {
        for (char const byte : bytes)
            take(static_cast<unsigned char>(byte));
    }

    // The screen's rows, without the blanks at their ends.
    std::vector<std::string> screen() const
    {
        std::vector<std::string> rows;
        for (auto const& row : m_cells)
            rows.push_back(text(row));
        return rows;
    }
    // The rows scrolled off, then the screen's.
    std::vector<std::string> everything() const
    {
        auto rows = m_scrolledOff;
        for (auto const& row : screen())
            rows.push_back(row);
        return rows;
    }
    int cursorRow() const { return m_row; }
    int cursorColumn() const { return m_column; }

private:
    using Row = std::vector<std::string>;
    Row blankRow() const { return Row(static_cast<std::size_t>(m_columns), " "); }
    static std::string text(Row const& row)
    {
        std::string joined;
        for (auto const& cell : row)
            joined += cell;
        // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row
        // reads as "".
        return joined.substr(0, joined.find_last_not_of(' ') + 1);
    }
    static int widthOf(char32_t character)
    {
        // Code points in these ranges take two columns; every other one, including any above
        // 0xFFFF, takes one.
        bool const wide = (character >= 0x1100 && character <= 0x115F) || (character >= 0x2E80 && character <= 0xA4CF)
            || (character >= 0xAC00 && character <= 0xD7A3) || (character >= 0xF900 && character <= 0xFAFF)
            || (character >= 0xFE30 && character <= 0xFE4F) || (character >= 0xFF00 && character <= 0xFF60)
            || (character >= 0xFFE0 && character <= 0xFFE6);
        return wide ? 2 : 1;
    }

    void take(unsigned char byte)
    {
        // After ESC, only '[' starts a sequence; any other byte ends the escape and is dropped.
        if (m_state == State::Escape) {
            m_state = byte == '[' ? State::Sequence : State::Ground;
            m_parameters.clear();
            return;
        }
        if (m_state == State::Sequence) {
            // A byte from 0x40 to 0x7E ends the sequence; everything before it, '?' and ';'
            // included, is kept as its parameters.
            if (byte >= 0x40 && byte <= 0x7E) {
                m_state = State::Ground;
                run(static_cast<char>(byte));
            } else {
                m_parameters += static_cast<char>(byte);
            }
            return;
        }
        // Each continuation byte adds its low six bits to the code point.
        if (m_pendingBytes > 0 && (byte & 0xC0) == 0x80) {
            m_character = (m_character << 6) | (byte & 0x3F);
            m_utf8 += static_cast<char>(byte);
            if (--m_pendingBytes == 0)
                put(m_utf8, widthOf(m_character));
            return;
        }
        // A byte that is not a continuation drops any unfinished character and is read afresh.
        m_pendingBytes = 0;
        if (byte >= 0xC0) {
            // Leads 0xC0–0xDF expect one continuation byte, 0xE0–0xEF two, and 0xF0 and up three.
            // The mask 0x3F >> n keeps the lead's payload bits: with two continuations it is 0x0F,
            // so lead 0xE7 contributes 7.
            m_pendingBytes = 1 + (byte >= 0xE0 ? 1 : 0) + (byte >= 0xF0 ? 1 : 0);
            m_character = byte & (0x3F >> m_pendingBytes);
            m_utf8 = std::string(1, static_cast<char>(byte));
            return;
        }
        switch (byte) {
        case 0x1B:
            m_state = State::Escape;
            return;
        case '\r':
            m_column = 0;
            m_wrapNext = false;
            return;
        case '\n':
            lineFeed();
            m_wrapNext = false;
            return;
        case '\b':
            m_column = std::max(m_column - 1, 0);
            m_wrapNext = false;
            return;
        case '\t':
            // Moves to the next multiple of eight, capped at the last column; for example, column
            // 5 goes to 8.
            m_column = std::min((m_column / 8 + 1) * 8, m_columns - 1);
            return;
        default:
            if (byte >= 0x20 && byte < 0x7F)
                put(std::string(1, static_cast<char>(byte)), 1);
        }
    }

    void lineFeed()
    {
        // The screen scrolls only when the cursor is on the bottom row; the cursor then stays on
        // that row.
        if (m_row + 1 < m_rows) {
            ++m_row;
            return;
        }
        m_scrolledOff.push_back(text(m_cells.front()));
        m_cells.erase(m_cells.begin());
        m_cells.push_back(blankRow());
    }

    void put(std::string const& character, int width)
    {
        // The line wraps when a wrap is pending or the character would not fit. With 10 columns, a
        // wide character at column 9 gives 9 + 2 > 10, so it moves to the next row and column 9 is
        // left blank.
        if (m_wrapNext || m_column + width > m_columns) {
            m_column = 0;
            lineFeed();
        }
        m_wrapNext = false;
        auto& row = m_cells[static_cast<std::size_t>(m_row)];
        auto const at = row.begin() + m_column;
        if (m_inserting) {
            // Insert mode shifts the rest of the row right, and resize drops cells pushed past the
            // last column.
            row.insert(at, static_cast<std::size_t>(width), " ");
            row.resize(static_cast<std::size_t>(m_columns));
        }
        row[static_cast<std::size_t>(m_column)] = character;
        if (width == 2)
            row[static_cast<std::size_t>(m_column + 1)] = "";
        m_column += width;
        // Writing the last column leaves the cursor there and defers the wrap. With 10 columns, a
        // character at column 9 sets m_wrapNext, and the cursor stays at 9.
        if (m_column >= m_columns) {
            m_column = m_columns - 1;
            m_wrapNext = true;
        }
    }

    int parameter(std::size_t index, int fallback) const
    {
        // Parameters split on ';' and non-digits are skipped, so for "5;" index 1 is empty and
        // gives the fallback.
        std::vector<std::string> parts(1);
        for (char const c : m_parameters) {
            if (c == ';')
                parts.emplace_back();
            else if (c >= '0' && c <= '9')
                parts.back() += c;
        }
        if (index >= parts.size() || parts[index].empty())
            return fallback;
        return std::stoi(parts[index]);
    }

    void run(char final)
    {
        auto& row = m_cells[static_cast<std::size_t>(m_row)];
        // A count of 0 or one left out both act as 1.
        int const count = std::max(parameter(0, 1), 1);
        bool const privateMode = !m_parameters.empty() && m_parameters[0] == '?';
        // Every sequence except colour and mode changes cancels a pending wrap.
        if (final != 'm' && final != 'h' && final != 'l')
            m_wrapNext = false;
        switch (final) {
        case 'A':
            m_row = std::max(m_row - count, 0);
            break;
        case 'B':
            m_row = std::min(m_row + count, m_rows - 1);
            break;
        case 'C':
            m_column = std::min(m_column + count, m_columns - 1);
            break;
        case 'D':
            m_column = std::max(m_column - count, 0);
            break;
        case 'G':
            m_column = std::clamp(count - 1, 0, m_columns - 1);
            break;
        case 'H':
        case 'f':
            m_row = std::clamp(parameter(0, 1) - 1, 0, m_rows - 1);
            m_column = std::clamp(parameter(1, 1) - 1, 0, m_columns - 1);
            break;
        case 'K': {
            auto const how = parameter(0, 0);
            // With 0 the row is cleared from the cursor to its end, with 1 from its start through
            // the cursor, and with 2 entirely.
            int const from = how == 0 ? m_column : 0;
            int const to = how == 1 ? m_column + 1 : m_columns;
            std::fill(row.begin() + from, row.begin() + to, " ");
            break;
        }
        case 'J': {
            auto const how = parameter(0, 0);
            // With 0 the screen is cleared from the cursor on, with 2 entirely; any other value
            // changes nothing.
            if (how == 0) {
                std::fill(row.begin() + m_column, row.end(), " ");
                for (auto below = m_row + 1; below < m_rows; ++below)
                    m_cells[static_cast<std::size_t>(below)] = blankRow();
            } else if (how == 2) {
                m_cells.assign(static_cast<std::size_t>(m_rows), blankRow());
            }
            break;
        }
        case 'P':
            // Removes up to count cells at the cursor, pulls the rest left and pads the end with
            // blanks.
            row.erase(row.begin() + m_column, row.begin() + std::min(m_column + count, m_columns));
            row.resize(static_cast<std::size_t>(m_columns), " ");
            break;
        case '@':
            row.insert(row.begin() + m_column, static_cast<std::size_t>(count), " ");
            row.resize(static_cast<std::size_t>(m_columns));
            break;
        case 'X':
            std::fill(row.begin() + m_column, row.begin() + std::min(m_column + count, m_columns), " ");
            break;
        case 'h':
        case 'l':
            // Parameter 4 turns insert mode on with 'h' and off with 'l'; private modes such as
            // ?25 change nothing.
            if (!privateMode && parameter(0, 0) == 4)
                m_inserting = final == 'h';
            break;
        default:
            break;
        }
    }

    enum class State { Ground,
        Escape,
        Sequence };
    int m_rows;
    int m_columns;
    std::vector<Row> m_cells;
    std::vector<std::string> m_scrolledOff;
    int m_row = 0;
    int m_column = 0;
    // The last column was written: the next character goes on the next row.
    bool m_wrapNext = false;
    bool m_inserting = false;
    State m_state = State::Ground;
    std::string m_parameters;
    // These fields hold a UTF-8 character while its continuation bytes arrive, even across feed
    // calls.
    int m_pendingBytes = 0;
    char32_t m_character = 0;
    std::string m_utf8;
};

} // namespace mirelle_testing
