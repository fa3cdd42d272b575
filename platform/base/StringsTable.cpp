/*
 * Parses the strings format with a single forward cursor. Reader skips whitespace and both comment
 * styles before each token, then reads a bare word or a quoted text whose escapes are turned into
 * UTF-8. parse reads entries of the form `key = value;` or `key;` into the map. On the first
 * malformed entry it marks the table incomplete and stops, keeping the entries already read.
 */
#include "platform/base/StringsTable.h"

#include "platform/base/Text.h"

#include <optional>

namespace base {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text)
        : m_text(text)
    {
        // A leading UTF-8 byte order mark is skipped so it doesn't become part of the first key.
        if (m_text.starts_with("\xEF\xBB\xBF"))
            m_position = 3;
    }

    // Skipping first means trailing whitespace and comments count as the end of the text.
    bool atEnd()
    {
        skipSpaceAndComments();
        return m_position >= m_text.size();
    }

    bool take(char c)
    {
        skipSpaceAndComments();
        if (m_position < m_text.size() && m_text[m_position] == c) {
            ++m_position;
            return true;
        }
        return false;
    }

    std::optional<std::string> word()
    {
        skipSpaceAndComments();
        // Null at the end of the text, or on a character that is neither a quote nor a bare-word
        // character; parse treats either case as an error.
        if (m_position >= m_text.size())
            return std::nullopt;
        if (m_text[m_position] == '"')
            return quoted();
        std::size_t start = m_position;
        while (m_position < m_text.size() && isBare(m_text[m_position]))
            ++m_position;
        if (m_position == start)
            return std::nullopt;
        return std::string(m_text.substr(start, m_position - start));
    }

private:
    static bool isBare(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
            || c == '.' || c == '/' || c == ':' || c == '-';
    }

    void skipSpaceAndComments()
    {
        while (m_position < m_text.size()) {
            char c = m_text[m_position];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++m_position;
            } else if (m_text.substr(m_position).starts_with("//")) {
                auto end = m_text.find('\n', m_position);
                // A line comment without a final newline runs to the end of the text, and an
                // unclosed block comment does the same.
                m_position = end == std::string_view::npos ? m_text.size() : end + 1;
            } else if (m_text.substr(m_position).starts_with("/*")) {
                auto end = m_text.find("*/", m_position + 2);
                m_position = end == std::string_view::npos ? m_text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    std::optional<std::uint32_t> hex4()
    {
        // Four characters must remain, and each must be a hex digit; any failure here fails the
        // whole quoted text.
        if (m_position + 4 > m_text.size())
            return std::nullopt;
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = m_text[m_position++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return code;
    }

    std::optional<std::string> quoted()
    {
        ++m_position;
        std::string out;
        while (m_position < m_text.size()) {
            char c = m_text[m_position++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_position >= m_text.size())
                return std::nullopt;
            char escaped = m_text[m_position++];
            switch (escaped) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'u':
            case 'U': {
                auto code = hex4();
                if (!code)
                    return std::nullopt;
                // A surrogate pair written as two escapes makes one character.
                if (*code >= 0xD800 && *code < 0xDC00 && m_text.substr(m_position).starts_with("\\u")) {
                    std::size_t back = m_position;
                    m_position += 2;
                    auto low = hex4();
                    if (low && *low >= 0xDC00 && *low < 0xE000) {
                        appendUtf8(0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00), out);
                        break;
                    }
                    m_position = back;
                }
                // An unpaired surrogate half becomes U+FFFD; any other code is written as it is.
                appendUtf8(*code >= 0xD800 && *code < 0xE000 ? 0xFFFD : *code, out);
                break;
            }
            default:
                // \" \\ \' and any other escaped character stand for themselves.
                out += escaped;
            }
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    std::string_view m_text;
    std::size_t m_position = 0;
};

} // namespace

StringsTable StringsTable::parse(std::string_view text)
{
    StringsTable table;
    Reader reader(text);
    while (!reader.atEnd()) {
        auto key = reader.word();
        if (!key) {
            table.m_complete = false;
            break;
        }
        if (reader.take(';')) {
            // Like every other entry, a repeated key overwrites the earlier one, so the later
            // entry wins.
            table.m_entries.insert_or_assign(*key, *key);
            continue;
        }
        std::optional<std::string> value;
        if (reader.take('='))
            value = reader.word();
        // A missing `=`, an unreadable value or a missing `;` each end parsing here.
        if (!value || !reader.take(';')) {
            table.m_complete = false;
            break;
        }
        table.m_entries.insert_or_assign(std::move(*key), std::move(*value));
    }
    return table;
}

std::string const* StringsTable::find(std::string_view key) const
{
    // The transparent Hash and equal_to<> let a string_view key be looked up without building a
    // std::string.
    auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : &found->second;
}

} // namespace base
