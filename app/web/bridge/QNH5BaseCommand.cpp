/*
 * Holds a command's weak links to its bridge and page, and turns message data into a dictionary.
 */
#include "app/web/bridge/QNH5BaseCommand.h"

#include "platform/base/Json.h"
#include "platform/base/Value.h"
#include "platform/ui/JsBridge.h"
#include "platform/ui/ViewController.h"

namespace app {

std::shared_ptr<QNH5BaseCommand> QNH5BaseCommand::create(std::shared_ptr<ui::JsBridge> const& bridge)
{
    auto command = std::make_shared<QNH5BaseCommand>();
    command->initWithJavaScriptBridge(bridge);
    return command;
}

void QNH5BaseCommand::initWithJavaScriptBridge(std::shared_ptr<ui::JsBridge> const& bridge)
{
    m_javascriptBridge = bridge;
}

void QNH5BaseCommand::initWithJavaScriptBridge(std::shared_ptr<ui::JsBridge> const& bridge, std::shared_ptr<ui::ViewController> const& sourceController)
{
    initWithJavaScriptBridge(bridge);
    // The bridge is set first through the one-argument overload, so both overloads leave the
    // bridge in the same state.
    m_sourceCtl = sourceController;
}

base::Value QNH5BaseCommand::dataDictionary(base::Value const& data)
{
    if (data.isDictionary())
        return data;
    // Numbers, lists and any other value that is neither text nor a dictionary give an empty
    // value. Text such as "[1,2]" parses but is not an object, so it gives an empty value too.
    if (!data.isText())
        return {};
    auto parsed = base::parseJson(data.text());
    if (!parsed || !parsed->isDictionary())
        return {};
    return *parsed;
}

} // namespace app
