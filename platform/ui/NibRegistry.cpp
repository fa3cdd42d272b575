/*
 * Keeps one process-wide map from nib names to builders, where registering a name again replaces
 * its builder. load looks the builder up, records the load with the owner's class name, and runs
 * the builder. It then calls awake-from-nib on each returned view and every view below it, and
 * notifies each returned controller, before handing the objects back in builder order.
 */
#include "platform/ui/NibRegistry.h"

#include "platform/base/Log.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

NibRegistry& NibRegistry::shared()
{
    static NibRegistry registry;
    return registry;
}

void NibRegistry::resetForTesting()
{
    m_builders.clear();
    m_loads.clear();
}

void NibRegistry::registerNib(std::string const& name, Builder builder)
{
    m_builders[name] = std::move(builder);
}

bool NibRegistry::exists(std::string const& name) const
{
    return m_builders.count(name) != 0;
}

NibRegistry::Objects NibRegistry::load(std::string const& name, std::shared_ptr<base::Object> const& owner)
{
    auto it = m_builders.find(name);
    if (it == m_builders.end()) {
        base::logLine("NibRegistry: no nib named " + name);
        return {};
    }
    // An absent owner is recorded with an empty class name.
    m_loads.push_back({ name, owner ? owner->className() : std::string() });
    // The builder is copied out of the map, so replacing this name's entry while the builder runs
    // cannot destroy the function being called.
    auto builder = it->second;
    auto objects = builder(owner);
    for (auto const& object : objects) {
        if (auto view = std::dynamic_pointer_cast<View>(object)) {
            view->visit([](std::shared_ptr<View> const& v) {
                v->awakeFromNib();
                return false;
            });
        } else if (auto controller = std::dynamic_pointer_cast<ViewController>(object)) {
            controller->notifyAwakeFromNib();
        }
    }
    return objects;
}

} // namespace ui
