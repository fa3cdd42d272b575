#pragma once

#include "platform/base/Forward.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// The observers of one object's properties, kept by that object, whose setters call notify()
// after each change. An observer is registered for one property name and belongs to an owner
// held weakly: a destroyed owner is never called and its registrations are dropped. notify()
// calls the observers registered when it began, in registration order; one removed meanwhile
// is skipped. Main thread only.
class PropertyObservers {
public:
    using Handler = std::function<void(std::string_view name, Value const& oldValue, Value const& newValue)>;

    template<typename T>
    void add(std::shared_ptr<T> const& owner, std::string name, Handler handler)
    {
        if (owner)
            add(std::weak_ptr<void const>(owner), static_cast<void const*>(owner.get()), std::move(name), std::move(handler));
    }
    // The owner's registrations for `name`, or all of them when `name` is empty.
    void remove(void const* owner, std::string_view name = {});
    void notify(std::string_view name, Value const& oldValue, Value const& newValue);
    // Live registrations for `name`.
    std::size_t count(std::string_view name) const;

private:
    struct Entry {
        std::weak_ptr<void const> owner;
        void const* ownerKey = nullptr;
        std::string name;
        std::shared_ptr<Handler> handler;
    };
    void add(std::weak_ptr<void const> owner, void const* ownerKey, std::string name, Handler handler);

    std::vector<Entry> m_entries;
};

} // namespace base
