/*
 * Keeps the process-wide table of classes by name. Each entry has a parent name, an optional
 * factory, an optional allocator and a map of hooks. create() and allocate() copy the needed
 * function out under the mutex and call it after releasing the lock. isSubclass() and hook() walk
 * the parent names upward, bounded at 64 steps.
 */
#include "platform/base/ClassRegistry.h"

#include "platform/base/Log.h"
#include "platform/base/Object.h"

#include <algorithm>

namespace base {

ClassRegistry& ClassRegistry::shared()
{
    // Function-local static: built on the first call, with initialization the language makes
    // thread-safe.
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(std::string const& name, std::string const& parent, Factory factory, Factory allocator)
{
    std::lock_guard lock(m_mutex);
    // operator[] makes or reuses the entry. Registering a name again replaces its parent but keeps
    // an earlier factory or allocator when the new one is empty, and hooks set before registration
    // stay.
    auto& entry = m_classes[name];
    entry.parent = parent;
    if (factory)
        entry.factory = std::move(factory);
    if (allocator)
        entry.allocator = std::move(allocator);
}

std::shared_ptr<Object> ClassRegistry::allocate(std::string const& name) const
{
    Factory allocator;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_classes.find(name);
        if (it == m_classes.end()) {
            logLine("ClassRegistry: no class named " + loggedName(name));
            return nullptr;
        }
        // A registered class without an allocator logs and gives null, as an unknown name does.
        if (!it->second.allocator) {
            logLine("ClassRegistry: " + loggedName(name) + " can't be made by name");
            return nullptr;
        }
        allocator = it->second.allocator;
    }
    // Called outside the lock, so the allocator may call back into the registry without waiting on
    // the registry's own lock.
    return allocator();
}

bool ClassRegistry::isRegistered(std::string const& name) const
{
    std::lock_guard lock(m_mutex);
    return m_classes.count(name) > 0;
}

std::shared_ptr<Object> ClassRegistry::create(std::string const& name) const
{
    Factory factory;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_classes.find(name);
        if (it == m_classes.end()) {
            logLine("ClassRegistry: no class named " + loggedName(name));
            return nullptr;
        }
        if (!it->second.factory) {
            logLine("ClassRegistry: " + loggedName(name) + " can't be made by name");
            return nullptr;
        }
        factory = it->second.factory;
    }
    // Same reason as in allocate(): the factory runs with the lock released.
    return factory();
}

void detail::logUnknownRule(std::string const& className, std::string const& property)
{
    logLine("ClassRegistry: a property rule of " + className + " names no property " + property);
}

void ClassRegistry::logNotA(std::string const& name, std::string const& kind)
{
    logLine("ClassRegistry: " + name + " is not a " + kind);
}

std::vector<std::string> ClassRegistry::classNames() const
{
    std::vector<std::string> names;
    {
        std::lock_guard lock(m_mutex);
        names.reserve(m_classes.size());
        for (auto const& [name, entry] : m_classes)
            names.push_back(name);
    }
    // Sorted so the list comes out in name order whatever the map's order.
    std::sort(names.begin(), names.end());
    return names;
}

bool ClassRegistry::canCreate(std::string const& name) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_classes.find(name);
    // An allocator alone doesn't count: only a factory makes this true.
    return it != m_classes.end() && it->second.factory;
}

std::string ClassRegistry::parentOf(std::string const& name) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_classes.find(name);
    // An unknown name gives an empty string, the same as the root "Object", whose parent is "".
    return it == m_classes.end() ? std::string() : it->second.parent;
}

bool ClassRegistry::isSubclass(std::string const& name, std::string const& ancestor) const
{
    std::lock_guard lock(m_mutex);
    std::string current = name;
    // The depth bound guards against a cycle registered by mistake.
    for (int depth = 0; depth < 64 && !current.empty(); ++depth) {
        // A class counts as its own subclass. Example: KDShareQQModel to KDShareQQBaseModel to
        // KDShareBaseModel matches "KDShareBaseModel" on the third name checked.
        if (current == ancestor)
            return true;
        auto it = m_classes.find(current);
        // A chain that reaches an unregistered name stops there with false.
        if (it == m_classes.end())
            return false;
        current = it->second.parent;
    }
    return false;
}

void ClassRegistry::setHook(std::string const& className, std::string const& hook, std::shared_ptr<void> value)
{
    std::lock_guard lock(m_mutex);
    // Makes an entry when the class isn't registered yet, so isRegistered() turns true for it
    // while its parent stays empty until registration.
    m_classes[className].hooks[hook] = std::move(value);
}

std::shared_ptr<void> ClassRegistry::hook(std::string const& className, std::string const& hook) const
{
    std::lock_guard lock(m_mutex);
    std::string current = className;
    for (int depth = 0; depth < 64 && !current.empty(); ++depth) {
        auto it = m_classes.find(current);
        if (it == m_classes.end())
            return nullptr;
        // The nearest class up the chain that sets the hook wins, so a subclass overrides its
        // parent's value.
        auto found = it->second.hooks.find(hook);
        if (found != it->second.hooks.end())
            return found->second;
        current = it->second.parent;
    }
    // Reached at the root's empty parent or after 64 steps.
    return nullptr;
}

} // namespace base
