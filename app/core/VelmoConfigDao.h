#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <string>

namespace store {
class Context;
class ManagedObject;
}

namespace app {

// Binary values by text key in the entity store ("VelmoConfig": configKey, configValue); an
// integer key is stored as its decimal text. Used through VelmoConfigManage. Made for one
// operation or a few on one thread, with a context of its own. A failed save is logged and
// returned.
class VelmoConfigDao : public base::Object {
    BASE_CLASS(VelmoConfigDao)
public:
    VelmoConfigDao();

    std::shared_ptr<store::Context> const& managedObjectContext() const { return m_managedObjectContext; }
    void setManagedObjectContext(std::shared_ptr<store::Context> context) { m_managedObjectContext = std::move(context); }

    // -99996 -> "-99996".
    static std::string stringKey(int key);

    // Replaces what the key holds.
    bool saveConfig(int key, base::Data const& value);
    bool saveConfigWithKey(std::string const& key, base::Data const& value);
    // The stored object (its "configValue" is the value); null when the key holds nothing.
    std::shared_ptr<store::ManagedObject> getConfig(int key);
    std::shared_ptr<store::ManagedObject> getConfigWithKey(std::string const& key);
    bool deleteConfig(std::string const& key);

private:
    std::shared_ptr<store::Context> m_managedObjectContext;
};

} // namespace app
