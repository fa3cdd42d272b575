#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyField.h"
#include "platform/base/Value.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace base {

// One declared property: read as a Value, set from a Value (no setter: read-only), and the
// class that declared it.
struct Property {
    std::string name;
    std::function<Value(Object const&)> get;
    std::function<void(Object&, Value const&)> set;
    std::string declaringClass;
    // A value of the field's kind that differs from a fresh field's (tests fill records with
    // it); null for computed properties.
    std::function<Value()> sample;
    // Archived under archiveKey (the name unless the record's rules say otherwise), copied by
    // copyProperties, both unless the rules leave the property out.
    std::string archiveKey;
    bool archived = true;
    bool copied = true;
    // Left out of the text form (secrets).
    bool printed = true;
};

// What a record says about its properties beyond the table: those left out of the archive
// (explicitly, so a new field is archived unless listed here), those left out of a copy, and
// archive keys that differ from the property's name. Written beside the class with
// BASE_PROPERTY_RULES and applied when the class is registered.
struct PropertyRules {
    std::vector<std::string> notArchived;
    std::vector<std::string> notCopied;
    std::vector<std::pair<std::string, std::string>> archiveKeys;
    std::vector<std::string> notPrinted;
};

// The properties a class answers to, its ancestors' first (a redeclared name keeps its place).
// Tables are declared once per class, when the class is registered (see BASE_PROPERTIES);
// lookups are cheap and safe from any thread.
class PropertyTable {
public:
    // The table of a class and its ancestors; null when none of them declares properties.
    static std::shared_ptr<PropertyTable const> forClass(std::string const& className);
    static void declare(std::string const& className, std::vector<Property> properties);

    std::vector<Property> const& all() const { return m_all; }
    // The class's own declarations, not the inherited ones.
    std::vector<Property> const& own() const { return m_own; }
    Property const* find(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
    };
    std::vector<Property> m_all;
    std::vector<Property> m_own;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> m_index;

    friend struct PropertyTableBuilder;
};

// Copies every property the class copies (and can set) from one object to another of its class.
void copyProperties(Object const& from, Object& to);
// A new object of the same class, made by its registered name, with the copied properties; null
// when the class can't be made by name.
std::shared_ptr<Object> copyRecord(Object const& record);
template<typename T>
std::shared_ptr<T> copyRecordAs(T const& record)
{
    return std::dynamic_pointer_cast<T>(copyRecord(record));
}

// Sets a declared property; false (and nothing set) when neither the object's class nor an
// ancestor declares a setter for the key, or the object is null. JSON null sets nil / zero.
bool setValueForKey(Object& object, std::string_view key, Value const& value);
bool setValueForKey(std::shared_ptr<Object> const& object, std::string_view key, Value const& value);
// nil when the key isn't declared.
Value valueForKey(Object const& object, std::string_view key);
// Sets every entry of a dictionary whose key is a property; `names` maps a dictionary's own
// key to the property it fills (keys not in it are used as they are). Returns how many were set.
std::size_t setValuesForKeys(Object& object, Value const& dictionary,
    std::unordered_map<std::string, std::string> const& names = {});
// All properties as a dictionary, in declaration order.
Value propertyValues(Object const& object);
// "ClassName {\n    name = value;\n}": the text form of a record.
std::string describeProperties(Object const& object);
// The class's own properties (empty when it declares none).
std::vector<Property> ownProperties(std::string const& className);

// One entry of a declaration: a field (member pointer) or a computed property (getter, and a
// setter or nullptr).
template<typename T>
struct PropertyDeclaration {
    template<typename F>
    PropertyDeclaration(std::string name, F T::*member)
        : property { std::move(name),
            [member](Object const& object) -> Value {
                auto const* self = dynamic_cast<T const*>(&object);
                return self ? PropertyField<F>::get(self->*member) : Value();
            },
            [member](Object& object, Value const& value) {
                if (auto* self = dynamic_cast<T*>(&object))
                    PropertyField<F>::set(self->*member, value);
            },
            {}, &PropertyField<F>::sample }
    {
    }

    template<typename Getter, typename Setter>
    PropertyDeclaration(std::string name, Getter getter, Setter setter)
    {
        property.name = std::move(name);
        property.get = [getter](Object const& object) -> Value {
            auto const* self = dynamic_cast<T const*>(&object);
            return self ? Value(getter(*self)) : Value();
        };
        if constexpr (!std::is_null_pointer_v<Setter>) {
            property.set = [setter](Object& object, Value const& value) {
                if (auto* self = dynamic_cast<T*>(&object))
                    setter(*self, value);
            };
        }
    }

    Property property;
};

// A property kept behind accessors (a getter answering F, a setter taking it), converted as a
// field of type F would be: accessorProperty<T, F>("name", &T::name, &T::setName).
template<typename T, typename F, typename Get, typename Set>
PropertyDeclaration<T> accessorProperty(std::string name, Get get, Set set)
{
    PropertyDeclaration<T> declaration(
        std::move(name), [get](T const& self) { return PropertyField<F>::get((self.*get)()); },
        [set](T& self, Value const& value) {
            F converted {};
            PropertyField<F>::set(converted, value);
            (self.*set)(std::move(converted));
        });
    declaration.property.sample = &PropertyField<F>::sample;
    return declaration;
}

// The property table a class declares: returned by the basePropertiesOf(T const*) function that
// BASE_PROPERTIES writes beside the class, and declared when base::registerClass<T, Parent>()
// registers the class.
template<typename T, typename P>
struct PropertyList {
    using Class = T;
    using Parent = P;
    PropertyList(std::initializer_list<PropertyDeclaration<T>> declarations)
    {
        static_assert(std::is_base_of_v<P, T>, "the parent must be a base class");
        properties.reserve(declarations.size());
        for (auto const& declaration : declarations)
            properties.push_back(declaration.property);
    }
    std::vector<Property> properties;

    // Applies a record's rules; a rule naming no property of the list is a mistake, reported
    // by the returned name (empty when all apply).
    std::string apply(PropertyRules const& rules)
    {
        auto named = [this](std::string const& name) -> Property* {
            for (auto& property : properties) {
                if (property.name == name)
                    return &property;
            }
            return nullptr;
        };
        for (auto const& name : rules.notArchived) {
            if (auto* property = named(name))
                property->archived = false;
            else
                return name;
        }
        for (auto const& name : rules.notCopied) {
            if (auto* property = named(name))
                property->copied = false;
            else
                return name;
        }
        for (auto const& name : rules.notPrinted) {
            if (auto* property = named(name))
                property->printed = false;
            else
                return name;
        }
        for (auto const& [name, key] : rules.archiveKeys) {
            if (auto* property = named(name))
                property->archiveKey = key;
            else
                return name;
        }
        return {};
    }
};

template<typename T, typename P>
void declareProperties(PropertyList<T, P> list)
{
    PropertyTable::declare(T::staticClassName(), std::move(list.properties));
}

} // namespace base

// Declares a record's fields as properties under their own names, after the class, in the
// class's namespace: BASE_PROPERTIES(KDUserVo, base::Object, userId, nickName, score).
// That one line gives key-value setting, archiving and a text form once the class is registered
// (base::registerClass<KDUserVo, base::Object>() in its library's register...Classes()).
// Classes with computed properties write the function themselves:
//   inline base::PropertyList<T, Parent> basePropertiesOf(T const*) { return { {"name", getter, setter}, ... }; }
#define BASE_PROPERTIES(Class, Parent, ...)                                                    \
    [[maybe_unused]] inline ::base::PropertyList<Class, Parent> basePropertiesOf(Class const*) \
    {                                                                                          \
        return { BASE_PP_FOR_EACH(BASE_PROPERTY_ENTRY_, Class, __VA_ARGS__) };                 \
    }
// The rules of a record's properties, after its BASE_PROPERTIES:
//   BASE_PROPERTY_RULES(KDUserVo, { .notArchived = { "password" }, .archiveKeys = { { "nameForLogin", "stringUsedForLogin" } } });
#define BASE_PROPERTY_RULES(Class, ...)                                             \
    [[maybe_unused]] inline ::base::PropertyRules basePropertyRulesOf(Class const*) \
    {                                                                               \
        return ::base::PropertyRules __VA_ARGS__;                                   \
    }
#define BASE_PROPERTY_ENTRY_(Class, member) ::base::PropertyDeclaration<Class>(#member, &Class::member),

// BASE_PP_FOR_EACH(m, a, x, y, ...) -> m(a, x) m(a, y) ...; up to 256 items.
#define BASE_PP_PARENS ()
#define BASE_PP_EXPAND(...) BASE_PP_EXPAND3(BASE_PP_EXPAND3(BASE_PP_EXPAND3(BASE_PP_EXPAND3(__VA_ARGS__))))
#define BASE_PP_EXPAND3(...) BASE_PP_EXPAND2(BASE_PP_EXPAND2(BASE_PP_EXPAND2(BASE_PP_EXPAND2(__VA_ARGS__))))
#define BASE_PP_EXPAND2(...) BASE_PP_EXPAND1(BASE_PP_EXPAND1(BASE_PP_EXPAND1(BASE_PP_EXPAND1(__VA_ARGS__))))
#define BASE_PP_EXPAND1(...) __VA_ARGS__
#define BASE_PP_FOR_EACH(macro, arg, ...) __VA_OPT__(BASE_PP_EXPAND(BASE_PP_FOR_EACH_STEP(macro, arg, __VA_ARGS__)))
#define BASE_PP_FOR_EACH_STEP(macro, arg, first, ...) \
    macro(arg, first) __VA_OPT__(BASE_PP_FOR_EACH_AGAIN BASE_PP_PARENS(macro, arg, __VA_ARGS__))
#define BASE_PP_FOR_EACH_AGAIN() BASE_PP_FOR_EACH_STEP
