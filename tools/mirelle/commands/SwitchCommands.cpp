#include "tools/mirelle/Commands.h"
#include "tools/mirelle/Console.h"

#include "app/startup/services/VelmoStartManage.h"
#include "platform/base/RunLoop.h"
#include "tools/standin/Context.h"
#include "tools/standin/Standin.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace mirelle {

namespace {

using Line = Console::Line;

// Asks the configuration again with `loader`, as the app does at start, and waits (5 s at most)
// for the reply to be taken into the app state.
bool reloadConfiguration(app::VelmoStartManage& loader)
{
    auto loaded = std::make_shared<bool>(false);
    loader.setRemoteConfigDidLoad([loaded] { *loaded = true; });
    loader.loadRemoteConfig();
    return base::RunLoop::main().runUntil([loaded] { return *loaded; }, 5);
}

} // namespace

void addSwitchCommands(Console& console, standin::Standin* servers)
{
    console.addCommand(Console::takingTextAsTyped({ "switch", "switch [KEY [CONTENT]]",
        "list the stand-in's configuration switches, or set one (\"\" for off) and reload the app's configuration",
        // One loader serves every switch and lives as long as the console, so the first-order
        // check that its reply starts (with the loader's own checker) goes on after the command.
        [servers, loader = std::make_shared<std::shared_ptr<app::VelmoStartManage>>()](Console& c, Line const& line) {
            if (!servers)
                return c.fail("the servers are not this program's (MIRELLE_HOSTS names them all)");
            auto& context = servers->context();
            auto const tips = context.configurationTips();
            auto const switched = context.switches();
            if (line.arguments.empty()) {
                for (auto const& tip : tips.array()) {
                    auto const key = tip["key"].toText();
                    c.out() << key << " = \"" << tip["content"].toText() << "\"" << (switched.contains(key) ? " (switched)" : "") << '\n';
                }
                return true;
            }
            auto const& key = line.arguments[0];
            auto const& known = tips.array();
            if (std::none_of(known.begin(), known.end(), [&key](base::Value const& tip) { return tip["key"].toText() == key; }))
                return c.fail("switch: the configuration has no switch \"" + key + "\" (switch lists them)");
            // The content is the rest as typed (a JSON text keeps its spaces), or one quoted word.
            std::string content;
            if (line.arguments.size() > 1) {
                auto after = line.rest.substr(line.rest.find(key) + key.size());
                auto first = after.find_first_not_of(' ');
                content = first == std::string::npos ? std::string() : after.substr(first);
                if (content.size() >= 2 && content.front() == '"' && content.back() == '"')
                    content = line.arguments.size() == 2 ? line.arguments[1] : content.substr(1, content.size() - 2);
            }
            context.setSwitch(key, content);
            if (!*loader)
                *loader = app::VelmoStartManage::create();
            if (!reloadConfiguration(**loader))
                return c.fail("switched " + key + ", but the app's configuration did not reload (in 5 s)");
            c.out() << "switched " << key << " = \"" << content << "\"; the app has the new configuration\n";
            return true;
        } }));
}

} // namespace mirelle
