#pragma once

#include "platform/base/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The app's nibs: a nib name maps to a builder that makes the nib's top-level objects in order for
// an owner, wiring the owner's outlets and actions as it goes. Loading calls awake-from-nib on
// every view made (top-level views and their subviews) and on top-level controllers, and is
// recorded. Callers pick the first top-level view (cells) or the last one (tiles, item views).
// Main thread only.
class NibRegistry {
public:
    using Objects = std::vector<std::shared_ptr<base::Object>>;
    using Builder = std::function<Objects(std::shared_ptr<base::Object> const& owner)>;

    static NibRegistry& shared();
    void resetForTesting();

    void registerNib(std::string const& name, Builder builder);
    // Whether the app ships a nib of that name.
    bool exists(std::string const& name) const;
    // The top-level objects; empty (and logged) for an unknown name.
    Objects load(std::string const& name, std::shared_ptr<base::Object> const& owner = nullptr);

    struct LoadRecord {
        std::string name;
        std::string ownerClass;
    };
    std::vector<LoadRecord> const& loads() const { return m_loads; }

    template<typename T>
    static std::shared_ptr<T> first(Objects const& objects)
    {
        for (auto const& object : objects) {
            if (auto found = std::dynamic_pointer_cast<T>(object))
                return found;
        }
        return nullptr;
    }
    template<typename T>
    static std::shared_ptr<T> last(Objects const& objects)
    {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            if (auto found = std::dynamic_pointer_cast<T>(*it))
                return found;
        }
        return nullptr;
    }

private:
    std::map<std::string, Builder> m_builders;
    std::vector<LoadRecord> m_loads;
};

} // namespace ui
