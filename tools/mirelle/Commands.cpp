/*
 * Reads whole numbers for commands, and adds every feature's commands to the console by calling
 * the table's adder functions in table order.
 */
#include "tools/mirelle/Commands.h"

#include "tools/mirelle/Console.h"

#include <charconv>

namespace mirelle {

namespace {

// One line per file of commands/: void addXxxCommands(Console&).
void (*const featureCommands[])(Console&) = {
    nullptr,
    addInputCommands,
    addDealListCommands,
    addShareCommands,
    addWebCommands,
    addPickerCommands,
    addDeviceCommands,
    addOrderCommands,
    addPayCommands,
    addBrandCommands,
    addShareAppCommands,
    addStartupCommands,
    addOutsideCommands,
};

} // namespace

std::optional<int> wholeNumber(std::string const& text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Unread characters, as in "12a", reject the text, just as a bad start or an out-of-range
    // value does.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void addFeatureCommands(Console& console)
{
    for (auto add : featureCommands) {
        // Null entries in the table are skipped.
        if (add)
            add(console);
    }
}

} // namespace mirelle
