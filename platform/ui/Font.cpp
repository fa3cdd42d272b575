/*
 * Looks a face name up in a fixed list and gives every font the same metrics in proportion to its
 * size. A 10-point font is 12 high per line, 8 above the baseline and 2 below.
 */
#include "platform/ui/Font.h"

#include <array>
#include <string_view>

namespace ui {

namespace {

// The faces the app names; everything else is unknown on the phone too.
constexpr std::array<std::string_view, 16> knownFaces { "Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
    "HelveticaNeue", "HelveticaNeue-Bold", "HelveticaNeue-Light", "HelveticaNeue-Medium", "Arial", "ArialMT",
    "Arial-BoldMT", "Courier", "Courier-Bold", "Georgia", "STHeitiSC-Light", "STHeitiSC-Medium", "Heiti SC" };

} // namespace

std::optional<Font> Font::named(std::string const& name, double size)
{
    for (auto face : knownFaces) {
        // Matching is exact and case-sensitive, and weight comes from the name, so
        // HelveticaNeue-Medium counts as bold.
        if (face == name)
            return Font(name, size, name.find("Bold") != std::string::npos || name.find("Medium") != std::string::npos);
    }
    return std::nullopt;
}

double Font::lineHeight() const
{
    return 1.2 * m_size;
}

double Font::ascender() const
{
    return 0.8 * m_size;
}

double Font::descender() const
{
    return -0.2 * m_size;
}

} // namespace ui
