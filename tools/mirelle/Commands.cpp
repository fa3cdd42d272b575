#include "tools/mirelle/Commands.h"

#include "tools/mirelle/Console.h"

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
};

} // namespace

void addFeatureCommands(Console& console)
{
    for (auto add : featureCommands) {
        if (add)
            add(console);
    }
}

} // namespace mirelle
