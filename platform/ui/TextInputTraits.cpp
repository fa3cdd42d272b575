/*
 * Decides which single UTF-8 characters each keyboard type can type, and names each type as a
 * person would. Only the three pad types limit their keys; any other type accepts every character.
 */
#include "platform/ui/TextInputTraits.h"

namespace ui {

bool keyboardHasKey(KeyboardType type, std::string_view character)
{
    // A digit is exactly one byte from '0' to '9', so multi-byte characters never count.
    bool const digit = character.size() == 1 && character[0] >= '0' && character[0] <= '9';
    switch (type) {
    case KeyboardType::NumberPad:
        return digit;
    case KeyboardType::PhonePad:
        // For example, "#" passes on the phone pad, but "##" fails the size check.
        return digit || (character.size() == 1 && std::string_view("*#+,;").find(character[0]) != std::string_view::npos);
    case KeyboardType::DecimalPad:
        return digit || character == ".";
    default:
        return true;
    }
}

bool secureKeyboardHasKey(std::string_view character)
{
    // A multi-byte character always fails the size check. Bytes 0x20 to 0x7E are printable ASCII.
    return character.size() == 1 && character[0] >= 0x20 && character[0] <= 0x7E;
}

char const* keyboardName(KeyboardType type)
{
    switch (type) {
    case KeyboardType::NumberPad:
        return "the number pad";
    case KeyboardType::PhonePad:
        return "the phone pad";
    case KeyboardType::DecimalPad:
        return "the decimal pad";
    case KeyboardType::NumbersAndPunctuation:
        return "the numbers and punctuation keyboard";
    case KeyboardType::Url:
        return "the URL keyboard";
    case KeyboardType::EmailAddress:
        return "the e-mail keyboard";
    default:
        return "the keyboard";
    }
}

} // namespace ui
