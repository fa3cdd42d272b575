#include "app/core/VelmoShopFavoriteDao.h"

#include "app/catalogue/records/VelmoShopVo.h"
#include "app/core/VelmoCoreDataSingleton.h"
#include "app/core/VelmoCoreDataSupport.h"
#include "app/core/VelmoShopDao.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "platform/store/Context.h"
#include "platform/store/ManagedObject.h"

namespace app {

namespace {

constexpr char const* entity = "VelmoShopFavorite";

} // namespace

VelmoShopFavoriteDao::VelmoShopFavoriteDao()
    : m_managedObjectContext(VelmoCoreDataSingleton::shareInstance()->getNewManagedObjectContext())
{
}

bool VelmoShopFavoriteDao::insertFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop, std::shared_ptr<KDUserVo> const& user)
{
    if (!shop || !m_managedObjectContext)
        return false;
    auto shopId = coredata::keyText(shop->shopId);
    auto userId = coredata::userIdOf(user);
    auto favorite = coredata::first(m_managedObjectContext.get(), entity, "shopId", shopId, "userId", userId);
    if (!favorite) {
        favorite = m_managedObjectContext->insertObject(entity);
        if (favorite) {
            favorite->setValue("shopId", shopId);
            favorite->setValue("userId", userId);
        }
    }
    if (favorite)
        favorite->setValue("updated", base::Date::now());
    return coredata::save(m_managedObjectContext, "a favourite shop");
}

std::shared_ptr<store::ManagedObject> VelmoShopFavoriteDao::getShopFavorite(std::string const& shopId,
    std::optional<std::string> const& userId)
{
    return coredata::first(m_managedObjectContext.get(), entity, "shopId", shopId, "userId", kd::optionalValue(userId));
}

bool VelmoShopFavoriteDao::deleteFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop, std::shared_ptr<KDUserVo> const& user)
{
    if (!shop || !m_managedObjectContext)
        return false;
    store::FetchRequest pair { entity, { { "shopId", coredata::keyText(shop->shopId) }, { "userId", coredata::userIdOf(user) } } };
    for (auto const& favorite : m_managedObjectContext->fetch(pair))
        m_managedObjectContext->deleteObject(favorite);
    return coredata::save(m_managedObjectContext, "the removal of a favourite shop");
}

std::vector<std::shared_ptr<VelmoShopVo>> VelmoShopFavoriteDao::getFavoreiteShopsOfUser(std::shared_ptr<KDUserVo> const& user)
{
    std::vector<std::shared_ptr<VelmoShopVo>> shops;
    if (!m_managedObjectContext)
        return shops;
    auto favorites = m_managedObjectContext->fetch(
        { "KDBHistory", { { "userId", coredata::userIdOf(user) } }, store::SortOrder { "updated", store::Order::Descending } });
    VelmoShopDao shopDao;
    for (auto const& favorite : favorites) {
        if (auto shop = shopDao.getShopVoByShopId(favorite->value("shopId").text()))
            shops.push_back(std::move(shop));
    }
    return shops;
}

} // namespace app
