/*
 * Keeps one process-wide registry of the property lists each class declares, and on the first
 * lookup of a class builds a merged table by walking its parent chain from the root down. Built
 * tables are cached by class name, a null result included, until any later declaration empties the
 * cache. The key-value helpers below fetch the object's table by class name and go through each
 * Property's get and set functions.
 */
#include "platform/base/PropertyTable.h"

#include "platform/base/ClassRegistry.h"

#include <algorithm>
#include <mutex>

namespace base {

namespace {

struct Registry {
    std::mutex mutex;
    // The list each class declared itself, with declaringClass stamped; declaring a class again
    // replaces its list.
    std::unordered_map<std::string, std::vector<Property>> declared;
    // Built tables by class, null for classes with nothing declared; cleared by each declaration.
    std::unordered_map<std::string, std::shared_ptr<PropertyTable const>> built;
};

Registry& registry()
{
    static Registry shared;
    return shared;
}

} // namespace

struct PropertyTableBuilder {
    static std::shared_ptr<PropertyTable const> build(std::string const& className, Registry& registry)
    {
        // Collects the class and its ancestors until parentOf answers empty, then reverses them so
        // the root comes first: C with parent B with parent A gives A, B, C.
        std::vector<std::string> chain;
        std::string current = className;
        // The depth bound guards against a cycle registered by mistake.
        for (int depth = 0; depth < 64 && !current.empty(); ++depth) {
            chain.push_back(current);
            current = ClassRegistry::shared().parentOf(current);
        }
        std::reverse(chain.begin(), chain.end());

        auto table = std::make_shared<PropertyTable>();
        bool declaresAny = false;
        for (auto const& name : chain) {
            auto found = registry.declared.find(name);
            if (found == registry.declared.end())
                continue;
            declaresAny = true;
            for (auto const& property : found->second) {
                // A name already placed by an ancestor keeps its index but takes the descendant's
                // Property, so a redeclaration overrides get and set without reordering: A
                // declares x, y and B declares x, z, giving x (B's), y, z.
                auto [slot, added] = table->m_index.try_emplace(property.name, table->m_all.size());
                if (added)
                    table->m_all.push_back(property);
                else
                    table->m_all[slot->second] = property;
            }
        }
        // No class in the chain declares anything; forClass caches this null as well.
        if (!declaresAny)
            return nullptr;
        if (auto own = registry.declared.find(className); own != registry.declared.end())
            table->m_own = own->second;
        return table;
    }
};

std::shared_ptr<PropertyTable const> PropertyTable::forClass(std::string const& className)
{
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    // The cache check, the build and the insert all run under one lock, so concurrent first
    // lookups of a class build it once.
    if (auto found = shared.built.find(className); found != shared.built.end())
        return found->second;
    auto table = PropertyTableBuilder::build(className, shared);
    shared.built.emplace(className, table);
    return table;
}

void PropertyTable::declare(std::string const& className, std::vector<Property> properties)
{
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    for (auto& property : properties)
        property.declaringClass = className;
    shared.declared[className] = std::move(properties);
    // A cached table may include this class through inheritance, so the whole cache is dropped,
    // not just this class's entry.
    shared.built.clear();
}

Property const* PropertyTable::find(std::string_view name) const
{
    auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : &m_all[found->second];
}

bool setValueForKey(Object& object, std::string_view key, Value const& value)
{
    auto table = PropertyTable::forClass(object.className());
    // A missing table, an undeclared key and a read-only property all give false without touching
    // the object.
    Property const* property = table ? table->find(key) : nullptr;
    if (!property || !property->set)
        return false;
    property->set(object, value);
    return true;
}

bool setValueForKey(std::shared_ptr<Object> const& object, std::string_view key, Value const& value)
{
    return object && setValueForKey(*object, key, value);
}

Value valueForKey(Object const& object, std::string_view key)
{
    auto table = PropertyTable::forClass(object.className());
    Property const* property = table ? table->find(key) : nullptr;
    return property ? property->get(object) : Value();
}

std::size_t setValuesForKeys(Object& object, Value const& dictionary,
    std::unordered_map<std::string, std::string> const& names)
{
    auto table = PropertyTable::forClass(object.className());
    if (!table)
        return 0;
    std::size_t count = 0;
    for (auto const& [key, value] : dictionary.dictionary()) {
        auto renamed = names.find(key);
        // The rename map applies to the dictionary's key only; entries matching no settable
        // property are skipped and not counted.
        Property const* property = table->find(renamed == names.end() ? key : renamed->second);
        if (!property || !property->set)
            continue;
        property->set(object, value);
        ++count;
    }
    return count;
}

Value propertyValues(Object const& object)
{
    Dictionary values;
    if (auto table = PropertyTable::forClass(object.className())) {
        for (auto const& property : table->all()) {
            Value value = property.get(object);
            // A dictionary can't hold nil: absent properties print as nothing.
            if (!value.isNil())
                values.set(property.name, std::move(value));
        }
    }
    return values;
}

std::string describeProperties(Object const& object)
{
    return object.className() + " " + propertyValues(object).description();
}

std::vector<Property> ownProperties(std::string const& className)
{
    auto table = PropertyTable::forClass(className);
    return table ? table->own() : std::vector<Property> {};
}

} // namespace base
