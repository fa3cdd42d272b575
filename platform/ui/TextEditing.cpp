/*
 * Splits UTF-8 text into pieces, one for each lead byte's sequence.
 */
#include "platform/ui/TextEditing.h"

#include <algorithm>

namespace ui {

std::vector<std::string> splitCharacters(std::string_view text)
{
    std::vector<std::string> characters;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx
        // is 4. A stray continuation byte or a bad lead counts as one byte.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2
            : (lead >> 4) == 0xE                                  ? 3
            : (lead >> 3) == 0x1E                                 ? 4
                                                                  : 1;
        // A sequence cut short by the end of the text keeps only the bytes that remain.
        length = std::min(length, text.size() - i);
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

} // namespace ui
