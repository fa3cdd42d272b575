#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace base {

class Object;

// Maps class names to their parent and a factory, for everything that makes objects by name:
// archives, storyboard scenes, navigation by class, cell classes, the application delegate.
// A class may also carry named per-class hooks ("class operations") that subclasses override;
// hook lookup walks up the parent chain.
//
// Classes are registered explicitly, never by static initialisers: each library has one
// register...Classes() function listing its classes with base::registerClass<T, Parent>(), and
// the app's start-up (or a test program's main) calls them. Registering again replaces an entry,
// so calling a library's function twice is harmless. Safe from any thread.
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;

    static ClassRegistry& shared();

    // The low-level entry point, by names; prefer base::registerClass<T, Parent>(), which takes
    // both names from the C++ types.
    void registerClass(std::string const& name, std::string const& parent, Factory factory = {});
    bool isRegistered(std::string const& name) const;
    // A new object of the class; null with one log line when the name isn't registered or the
    // class can't be made by name (abstract).
    std::shared_ptr<Object> create(std::string const& name) const;
    // As create(), also null with one log line when the class isn't a T.
    template<typename T>
    std::shared_ptr<T> createAs(std::string const& name) const
    {
        auto made = create(name);
        auto typed = std::dynamic_pointer_cast<T>(made);
        if (made && !typed)
            logNotA(name, T::staticClassName());
        return typed;
    }
    std::string parentOf(std::string const& name) const;
    bool isSubclass(std::string const& name, std::string const& ancestor) const;
    // Every registered name, sorted.
    std::vector<std::string> classNames() const;
    // Whether the class has a factory (false for abstract classes and unknown names).
    bool canCreate(std::string const& name) const;

    void setHook(std::string const& className, std::string const& hook, std::shared_ptr<void> value);
    std::shared_ptr<void> hook(std::string const& className, std::string const& hook) const;

    template<typename F>
    std::shared_ptr<F> hookAs(std::string const& className, std::string const& name) const
    {
        return std::static_pointer_cast<F>(hook(className, name));
    }

private:
    static void logNotA(std::string const& name, std::string const& kind);

    struct Entry {
        std::string parent;
        Factory factory;
        std::unordered_map<std::string, std::shared_ptr<void>> hooks;
    };
    mutable std::recursive_mutex m_mutex;
    std::unordered_map<std::string, Entry> m_classes;
};

namespace detail {
template<typename T>
constexpr char const* registeredNameOf()
{
    if constexpr (std::is_same_v<T, Object>)
        return "Object";
    else
        return T::staticClassName();
}

template<typename T>
ClassRegistry::Factory defaultFactory()
{
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
        return {};
    else
        return [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
}
} // namespace detail

// Registers T (a class with BASE_CLASS) under its name with Parent, its nearest base class that
// has a name of its own, as parent. The factory makes a T with its default constructor unless
// another is given; abstract classes get none. A class that declares BASE_PROPERTIES gets its
// property table declared too.
template<typename T, typename Parent>
void registerClass(ClassRegistry::Factory factory = detail::defaultFactory<T>())
{
    static_assert(std::is_base_of_v<Parent, T> && !std::is_same_v<Parent, T>, "the parent must be a base class of T");
    static_assert(std::is_base_of_v<Object, T>, "only objects can be registered");
    ClassRegistry::shared().registerClass(T::staticClassName(), detail::registeredNameOf<Parent>(), std::move(factory));
    if constexpr (requires(T const* object) { basePropertiesOf(object); }) {
        auto properties = basePropertiesOf(static_cast<T const*>(nullptr));
        using Declared = decltype(properties);
        // A subclass without a table of its own finds its parent's through the conversion.
        if constexpr (std::is_same_v<typename Declared::Class, T>) {
            static_assert(std::is_same_v<typename Declared::Parent, Parent>, "BASE_PROPERTIES names another parent");
            declareProperties(std::move(properties));
        }
    }
}

} // namespace base
