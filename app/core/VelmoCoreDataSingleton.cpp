#include "app/core/VelmoCoreDataSingleton.h"

#include "platform/base/FileManager.h"
#include "platform/base/Sandbox.h"
#include "platform/base/Singleton.h"
#include "platform/store/Context.h"
#include "platform/store/Coordinator.h"
#include "platform/store/Model.h"

namespace app {

namespace {

constexpr char const* storeFileName = "CoreData.sqlite";

store::Model makeModel()
{
    constexpr auto text = store::AttributeType::Text;
    constexpr auto date = store::AttributeType::Date;
    constexpr auto binary = store::AttributeType::Binary;
    // NOTE: attribute1 and attribute2, the deal and shop links of the favourites and the two
    // history entities are part of the stored layout although the app never sets or reads them.
    // There is deliberately no "KDBHistory" entity: the favourite-list reads that name it find
    // nothing.
    return { {
        { "VelmoDeal",
            { { "dealId", text }, { "content", binary }, { "updated", date }, { "attribute1", text },
                { "attribute2", text } },
            {} },
        { "VelmoShop",
            { { "shopId", text }, { "content", binary }, { "updated", date }, { "attribute1", text },
                { "attribute2", text } },
            {} },
        { "VelmoDealFavorite",
            { { "dealId", text }, { "userId", text }, { "updated", date }, { "attribute1", text },
                { "attribute2", text } },
            { { "deal", "VelmoDeal" } } },
        { "VelmoShopFavorite",
            { { "shopId", text }, { "userId", text }, { "updated", date }, { "attribute1", text },
                { "attribute2", text } },
            { { "shop", "VelmoShop" } } },
        { "VelmoConfig", { { "configKey", text }, { "configValue", binary } }, {} },
        { "VelmoDealHistory",
            { { "dealId", text }, { "updated", date }, { "attribute1", text }, { "attribute2", text } }, {} },
        { "VelmoShopHistory",
            { { "shopId", text }, { "updated", date }, { "attribute1", text }, { "attribute2", text } }, {} },
    } };
}

} // namespace

std::shared_ptr<VelmoCoreDataSingleton> VelmoCoreDataSingleton::shareInstance()
{
    return base::Singleton<VelmoCoreDataSingleton>::get([] { return std::make_shared<VelmoCoreDataSingleton>(Private {}); });
}

void VelmoCoreDataSingleton::resetForTesting()
{
    base::Singleton<VelmoCoreDataSingleton>::reset();
}

store::Model const& VelmoCoreDataSingleton::managedObjectModel() const
{
    static store::Model const model = makeModel();
    return model;
}

std::shared_ptr<store::Coordinator> VelmoCoreDataSingleton::persistentStoreCoordinator()
{
    std::lock_guard lock(m_mutex);
    if (!m_coordinator) {
        m_coordinator = store::Coordinator::create(managedObjectModel());
        // A store that can't be added is logged by the coordinator, which then has none.
        m_coordinator->addStore(base::FileManager::join(applicationDocumentsDirectory(), storeFileName));
    }
    return m_coordinator;
}

std::shared_ptr<store::Context> VelmoCoreDataSingleton::managedObjectContext()
{
    auto coordinator = persistentStoreCoordinator();
    std::lock_guard lock(m_mutex);
    if (!m_context)
        m_context = store::Context::create(coordinator);
    return m_context;
}

std::shared_ptr<store::Context> VelmoCoreDataSingleton::getNewManagedObjectContext()
{
    return store::Context::create(persistentStoreCoordinator());
}

std::string VelmoCoreDataSingleton::applicationDocumentsDirectory()
{
    return base::Sandbox::documents();
}

} // namespace app
