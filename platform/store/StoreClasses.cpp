/*
 * Registers the store's four object types with the base class registry, each as a subclass of
 * base::Object, so the registry can create them by class name.
 */
#include "platform/store/StoreClasses.h"

#include "platform/base/ClassRegistry.h"
#include "platform/store/Context.h"
#include "platform/store/Coordinator.h"
#include "platform/store/Database.h"
#include "platform/store/ManagedObject.h"

namespace store {

void registerStoreClasses()
{
    base::registerClass<Context, base::Object>();
    base::registerClass<Coordinator, base::Object>();
    base::registerClass<Database, base::Object>();
    base::registerClass<ManagedObject, base::Object>();
}

} // namespace store
