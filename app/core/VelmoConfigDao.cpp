/*
 * Stores settings as "VelmoConfig" objects keyed by "configKey" text, in a managed object context
 * of its own created when the object is constructed. Integer keys become their decimal text, so
 * saveConfig(3, ...) and saveConfigWithKey("3", ...) address the same record.
 */
#include "app/core/VelmoConfigDao.h"

#include "app/core/VelmoCoreDataSingleton.h"
#include "app/core/VelmoCoreDataSupport.h"
#include "platform/store/Context.h"
#include "platform/store/ManagedObject.h"

namespace app {

namespace {

constexpr char const* entity = "VelmoConfig";
constexpr char const* keyAttribute = "configKey";

} // namespace

VelmoConfigDao::VelmoConfigDao()
    : m_managedObjectContext(VelmoCoreDataSingleton::shareInstance()->getNewManagedObjectContext())
{
}

std::string VelmoConfigDao::stringKey(int key)
{
    return std::to_string(key);
}

bool VelmoConfigDao::saveConfig(int key, base::Data const& value)
{
    return saveConfigWithKey(stringKey(key), value);
}

bool VelmoConfigDao::saveConfigWithKey(std::string const& key, base::Data const& value)
{
    // Without a context nothing is stored, and the save reports false.
    if (!m_managedObjectContext)
        return false;
    // Every object with the key is deleted before the new one is inserted, so duplicate records
    // for a key collapse to one on a successful save.
    for (auto const& stored : m_managedObjectContext->fetch({ entity, { { keyAttribute, key } } }))
        m_managedObjectContext->deleteObject(stored);
    if (auto config = m_managedObjectContext->insertObject(entity)) {
        config->setValue(keyAttribute, key);
        config->setValue("configValue", value);
    }
    // The result is whatever the save reports; the deletions and the insertion go out in this one
    // save.
    return coredata::save(m_managedObjectContext, "a setting");
}

std::shared_ptr<store::ManagedObject> VelmoConfigDao::getConfig(int key)
{
    return getConfigWithKey(stringKey(key));
}

std::shared_ptr<store::ManagedObject> VelmoConfigDao::getConfigWithKey(std::string const& key)
{
    return coredata::first(m_managedObjectContext.get(), entity, keyAttribute, key);
}

bool VelmoConfigDao::deleteConfig(std::string const& key)
{
    // Removes every record with the key, not just the first.
    return coredata::deleteAll(m_managedObjectContext, entity, keyAttribute, key, "the removal of a setting");
}

} // namespace app
