#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {

class Font;

enum class LineBreakMode { WordWrap,
    CharWrap,
    Clip,
    TruncateHead,
    TruncateTail,
    TruncateMiddle };

// Deterministic text measurement. Each UTF-16 unit advances 0.5 x the font size when ASCII and
// 1.0 x otherwise (CJK and other wide characters); a per-character table overrides that.
// Widths and heights are not rounded.
class TextMetrics {
public:
    static TextMetrics& shared();
    void resetForTesting() { m_advances.clear(); }
    // Overrides the advance of one character, as a multiple of the font size per UTF-16 unit.
    void setAdvance(char32_t character, double factorOfSize) { m_advances[character] = factorOfSize; }

    double advance(char32_t character, Font const& font) const;
    // Width of the text on one line (line ends ignored).
    double width(std::string_view text, Font const& font) const;
    // Size of the text laid out within `constraint` (0 or less: no limit on that axis).
    // Wrapping modes break lines (words at spaces, CJK anywhere, long words by character);
    // other modes keep one line per hard line end, cut to the width. Only whole lines fit the height.
    Size measure(std::string_view text, Font const& font, Size constraint, LineBreakMode mode) const;
    // The lines measure() lays out, before truncation marks.
    std::vector<std::u32string> lines(std::string_view text, Font const& font, double width, LineBreakMode mode) const;

    // "Hello" -> code points; invalid bytes become U+FFFD.
    static std::u32string decode(std::string_view utf8);
    static std::string encode(std::u32string_view text);

private:
    double width(std::u32string_view text, Font const& font) const;

    std::unordered_map<char32_t, double> m_advances;
};

} // namespace ui
