/*
 * Measures and wraps text with a model that gives each character an advance, scaled by the font's
 * point size. Text is decoded from UTF-8 into code points, with invalid bytes becoming U+FFFD, and
 * the encoder turns code points back into UTF-8. lines() splits the text at hard newlines. It then
 * packs whole pieces greedily into lines no wider than the limit: words with their trailing
 * spaces, or single characters in char-wrap mode and in the break-anywhere ranges. Overlong words
 * break between characters. measure() caps the line count by the height constraint and reports the
 * widest kept line and the total height.
 */
#include "platform/ui/TextMetrics.h"

#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

bool isSpace(char32_t c)
{
    // 0x3000 is the ideographic space, so it counts as a space for wrapping and trimming.
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Characters a line may break before or after, as in CJK text.
bool breaksAnywhere(char32_t c)
{
    return (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

std::u32string_view trimTrailingSpaces(std::u32string_view line)
{
    while (!line.empty() && isSpace(line.back()))
        line.remove_suffix(1);
    return line;
}

} // namespace

TextMetrics& TextMetrics::shared()
{
    // A function-local static is built once, on first use.
    static TextMetrics metrics;
    return metrics;
}

std::u32string TextMetrics::decode(std::string_view utf8)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length; 0 marks a continuation byte or an invalid lead.
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2
            : (byte >> 4) == 0xE                          ? 3
            : (byte >> 3) == 0x1E                         ? 4
                                                          : 0;
        // Keeps the payload bits of the lead byte. For example, 0xC3 gives 0x03, and then 0xA9
        // makes (0x03 << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? byte : length == 2 ? (byte & 0x1F)
            : length == 3                             ? (byte & 0x0F)
                                                      : (byte & 0x07);
        // A sequence that would run past the end is invalid, so no byte beyond the text is ever
        // read.
        bool valid = length > 0 && i + length <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Only one byte is skipped on error, so the next bytes are tried again as leads.
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

std::string TextMetrics::encode(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text) {
        // The branches write 1 to 4 bytes by code-point range. For example, U+00E9 becomes 0xC3
        // 0xA9.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

double TextMetrics::advance(char32_t c, Font const& font) const
{
    if (c == U'\n' || c == U'\r')
        return 0;
    // Code points above 0xFFFF count as two units, like their UTF-16 surrogate pair.
    double units = c > 0xFFFF ? 2 : 1;
    if (auto it = m_advances.find(c); it != m_advances.end())
        return it->second * units * font.pointSize();
    // With no entry in the advance table, ASCII is half the point size and anything else a whole
    // one. For example, at 12 pt 'a' is 6 and U+4E00 is 12.
    return (c < 0x80 ? 0.5 : 1.0) * units * font.pointSize();
}

double TextMetrics::width(std::u32string_view text, Font const& font) const
{
    double total = 0;
    for (char32_t c : text)
        total += advance(c, font);
    return total;
}

double TextMetrics::width(std::string_view text, Font const& font) const
{
    // Decodes first, so invalid bytes are measured as U+FFFD.
    return width(std::u32string_view(decode(text)), font);
}

std::vector<std::u32string> TextMetrics::lines(std::string_view text, Font const& font, double maxWidth, LineBreakMode mode) const
{
    std::vector<std::u32string> result;
    auto all = decode(text);
    std::u32string_view rest(all);
    bool byChar = mode == LineBreakMode::CharWrap;
    for (;;) {
        // Each pass handles one hard line, up to the next newline or to the end of the text.
        auto end = rest.find(U'\n');
        std::u32string_view hard = rest.substr(0, end);
        // A width of zero or less means no wrapping, so each hard line is kept whole.
        if (maxWidth <= 0) {
            result.emplace_back(hard);
        } else {
            std::u32string line;
            double lineWidth = 0;
            std::size_t i = 0;
            while (i < hard.size()) {
                // The next piece that must stay together: a character, or a word with the spaces after it.
                std::size_t j = i + 1;
                // Only a character that is neither a space nor break-anywhere starts a word. The
                // word runs until a space or a break-anywhere character.
                if (!byChar && !breaksAnywhere(hard[i]) && !isSpace(hard[i])) {
                    while (j < hard.size() && !isSpace(hard[j]) && !breaksAnywhere(hard[j]))
                        ++j;
                }
                while (j < hard.size() && isSpace(hard[j]))
                    ++j;
                auto piece = hard.substr(i, j - i);
                // Fit is judged without trailing spaces, but the whole piece's width is added, so
                // spaces may hang past the limit.
                double pieceWidth = width(trimTrailingSpaces(piece), font);
                // A lone character too wide for the limit still goes onto an empty line, so the
                // loop always moves on.
                if (lineWidth + pieceWidth <= maxWidth || (line.empty() && piece.size() == 1)) {
                    line += piece;
                    lineWidth += width(piece, font);
                    i = j;
                    continue;
                }
                // A piece that does not fit ends the current line, and the loop tries that piece
                // again on a fresh line.
                if (!line.empty()) {
                    result.push_back(std::move(line));
                    line.clear();
                    lineWidth = 0;
                    continue;
                }
                // A word wider than the line breaks between characters.
                std::size_t k = i;
                // For example, with a limit of 20 at 12 pt and ASCII at 6 each, three characters
                // fit (18) and a fourth would make 24.
                while (k < j && lineWidth + advance(hard[k], font) <= maxWidth) {
                    lineWidth += advance(hard[k], font);
                    ++k;
                }
                // At least one character is taken even if it alone overflows, so the loop always
                // moves on.
                k = std::max(k, i + 1);
                // The fitting prefix becomes its own line, and the rest of the word is scanned
                // again as a new piece starting at k.
                result.emplace_back(hard.substr(i, k - i));
                lineWidth = 0;
                i = k;
            }
            // An empty hard line, as in "a\n\nb", still yields one empty line.
            if (!line.empty() || hard.empty())
                result.push_back(std::move(line));
        }
        if (end == std::u32string_view::npos)
            break;
        // Skips the newline. A trailing newline leaves an empty rest, which yields a final empty
        // line.
        rest.remove_prefix(end + 1);
    }
    return result;
}

Size TextMetrics::measure(std::string_view text, Font const& font, Size constraint, LineBreakMode mode) const
{
    // Empty text measures zero, without even one line's height.
    if (text.empty())
        return {};
    auto laid = lines(text, font, constraint.width, mode);
    std::size_t count = laid.size();
    if (constraint.height > 0)
        count = std::min(count, std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(constraint.height / font.lineHeight() + 1e-9))));
    double widest = 0;
    for (std::size_t i = 0; i < count; ++i)
        widest = std::max(widest, width(trimTrailingSpaces(laid[i]), font));
    bool truncates = mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateTail
        || mode == LineBreakMode::TruncateMiddle;
    if (constraint.width > 0) {
        // A cut-off last line fills the width with its truncation mark.
        if (truncates && count < laid.size())
            widest = constraint.width;
        // The reported width never goes past a positive constraint, even for a lone character that
        // overflows it.
        widest = std::min(widest, constraint.width);
    }
    // Height counts only the kept lines. For example, 5 laid-out lines capped to 2 at line height
    // 20 give 40.
    return { widest, count * font.lineHeight() };
}

} // namespace ui
