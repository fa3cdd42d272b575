#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace base {

class Object;

// Maps class names to their parent and a factory, for everything that makes objects by name:
// archives, storyboard scenes, navigation by class, cell classes, the application delegate.
// A class may also carry named per-class hooks ("class operations") that subclasses override;
// hook lookup walks up the parent chain.
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;

    static ClassRegistry& shared();

    void registerClass(std::string const& name, std::string const& parent, Factory factory = {});
    bool isRegistered(std::string const& name) const;
    std::shared_ptr<Object> create(std::string const& name) const;
    std::string parentOf(std::string const& name) const;
    bool isSubclass(std::string const& name, std::string const& ancestor) const;

    void setHook(std::string const& className, std::string const& hook, std::shared_ptr<void> value);
    std::shared_ptr<void> hook(std::string const& className, std::string const& hook) const;

    template<typename F>
    std::shared_ptr<F> hookAs(std::string const& className, std::string const& name) const
    {
        return std::static_pointer_cast<F>(hook(className, name));
    }

private:
    struct Entry {
        std::string parent;
        Factory factory;
        std::unordered_map<std::string, std::shared_ptr<void>> hooks;
    };
    mutable std::recursive_mutex m_mutex;
    std::unordered_map<std::string, Entry> m_classes;
};

// Registers T (which uses BASE_CLASS) with its parent at static-initialisation time when
// T is default-constructible, e.g. `static base::ClassRegistration<KDUserVo> reg("Object");`.
template<typename T>
struct ClassRegistration {
    explicit ClassRegistration(std::string const& parent)
    {
        ClassRegistry::shared().registerClass(T::staticClassName(), parent,
            [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); });
    }
};

} // namespace base
