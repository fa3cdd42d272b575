#include "platform/ui/Picker.h"
#include "platform/ui/ScreenText.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

namespace mirelle {

namespace {

// Turns a wheel of the picker on screen (the address form's region picker) to the row titled
// TEXT, the first wheel that has one, as a person's turn does.
bool pick(Console& console, Console::Line const& line)
{
    if (line.rest.empty())
        return console.fail("pick needs the text of a row");
    auto shown = ui::findShownView([](ui::View& view) { return dynamic_cast<ui::Picker*>(&view) != nullptr; });
    if (!shown)
        return console.fail("no picker is on the screen");
    auto& picker = static_cast<ui::Picker&>(*shown);
    // A finger turns the wheels only where it reaches them.
    if (auto why = outOfReach(picker, "the picker (" + describeTarget(picker) + ")", "the picker"); !why.empty())
        return console.fail(why);
    for (int component = 0; component < picker.numberOfComponents(); ++component) {
        for (int row = 0; row < picker.numberOfRowsInComponent(component); ++row) {
            if (picker.titleForRow(row, component) != line.rest)
                continue;
            picker.pick(row, component);
            console.out() << "picked \"" << line.rest << "\"\n";
            return true;
        }
    }
    return console.fail("no wheel of the picker has \"" + line.rest + "\"");
}

} // namespace

void addPickerCommands(Console& console)
{
    console.addCommand(Console::touching({ "pick", "pick TEXT", "turn a wheel of the picker on screen to the row titled TEXT; refused where a finger can't reach the wheels", pick }));
}

} // namespace mirelle
