#pragma once

#include <string_view>

namespace ui {

// What kind of keyboard a text input asks for, and what its return key says.
enum class KeyboardType { Default,
    NumbersAndPunctuation,
    Url,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad };

// Whether a person can type `character` (one character, UTF-8) on a keyboard of this type: the
// number pad has the digits 0 to 9 only, the phone pad also * # + and the pause and wait keys
// (, and ;), the decimal pad a point; the other keyboards switch to letters, figures and the
// phone's other scripts.
bool keyboardHasKey(KeyboardType type, std::string_view character);
// Whether a person can type `character` into a secure (password) field: its keyboard offers the
// printable ASCII characters only (letters, figures, punctuation and the space), whatever the
// field's keyboard type; no other script, full-width form or emoji.
bool secureKeyboardHasKey(std::string_view character);
// How a person names the keyboard ("the number pad").
char const* keyboardName(KeyboardType type);

enum class ReturnKeyType { Default,
    Go,
    Next,
    Search,
    Send,
    Done };

} // namespace ui
