#pragma once

namespace ui {

// What kind of keyboard a text input asks for, and what its return key says.
enum class KeyboardType { Default,
    NumbersAndPunctuation,
    Url,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad };

enum class ReturnKeyType { Default,
    Go,
    Next,
    Search,
    Send,
    Done };

} // namespace ui
