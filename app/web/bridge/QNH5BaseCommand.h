#pragma once

#include "platform/base/Object.h"

#include <memory>

namespace base {
class Value;
}
namespace ui {
class JsBridge;
class ViewController;
}

namespace app {

// The base of the H5 bridge's commands: a command registers its handlers on the bridge of the
// page that made it (registerHandler, which the page calls once per command after making them
// all) and acts on that page when it needs to. The page owns its bridge and its commands; a
// command holds both weakly, and its handlers reach it weakly. Main thread only.
class QNH5BaseCommand : public base::Object {
    BASE_CLASS(QNH5BaseCommand)
public:
    static std::shared_ptr<QNH5BaseCommand> create(std::shared_ptr<ui::JsBridge> const& bridge);

    void initWithJavaScriptBridge(std::shared_ptr<ui::JsBridge> const& bridge);
    void initWithJavaScriptBridge(std::shared_ptr<ui::JsBridge> const& bridge, std::shared_ptr<ui::ViewController> const& sourceController);
    // The base registers nothing.
    virtual void registerHandler() { }

    std::shared_ptr<ui::JsBridge> javascriptBridge() const { return m_javascriptBridge.lock(); }
    void setJavascriptBridge(std::weak_ptr<ui::JsBridge> bridge) { m_javascriptBridge = std::move(bridge); }
    std::shared_ptr<ui::ViewController> sourceCtl() const { return m_sourceCtl.lock(); }
    void setSourceCtl(std::weak_ptr<ui::ViewController> page) { m_sourceCtl = std::move(page); }

    // The fields of a message's data: pages send JSON text of an object. Nil for text that is not
    // that; a dictionary sent as such is taken as it is.
    static base::Value dataDictionary(base::Value const& data);

private:
    std::weak_ptr<ui::JsBridge> m_javascriptBridge;
    std::weak_ptr<ui::ViewController> m_sourceCtl;
};

} // namespace app
