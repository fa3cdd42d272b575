#include "platform/ui/ScreenText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

namespace mirelle {

// "scroll up|down": a finger drags the list on the screen by most of its height, as a person
// reaches what lies below (up) or above (down) the part shown.
void addScrollCommands(Console& console)
{
    console.addCommand({ "scroll", "scroll up|down", "drag the list on the screen to show what lies below (up) or above (down)",
        [](Console& c, Console::Line const& line) {
            if (line.rest != "up" && line.rest != "down")
                return c.fail("scroll: say up or down");
            auto found = ui::findShownView([](ui::View& view) {
                auto* scroll = dynamic_cast<ui::ScrollView*>(&view);
                return scroll && !dynamic_cast<ui::TextView*>(&view) && scroll->scrollsVertically();
            });
            auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(found);
            if (!scroll)
                return c.fail("scroll: nothing on the screen scrolls " + line.rest);
            double const distance = scroll->bounds().height() * 0.8;
            scroll->beginDrag();
            scroll->dragBy({ 0, line.rest == "up" ? distance : -distance });
            scroll->endDrag();
            c.out() << "scrolled " << line.rest << "\n";
            return true;
        } });
}

} // namespace mirelle
