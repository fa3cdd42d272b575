/*
 * Favourite marks for shops, one row per shop and user, kept through the shared coredata helpers
 * on a context taken fresh from the store singleton when the object is made. Insert and delete key
 * the row by the shop id, in the same text form the shop table uses, and by the signed-in user's
 * id. Both return false without touching the store when the shop or the context is missing. The
 * favourites list resolves each marked id through a VelmoShopDao that has a context of its own.
 */
#include "app/core/VelmoShopFavoriteDao.h"

#include "app/core/VelmoCoreDataSingleton.h"
#include "app/core/VelmoCoreDataSupport.h"
#include "app/core/VelmoShopDao.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "platform/store/Context.h"
#include "platform/store/ManagedObject.h"

namespace app {

namespace {

constexpr char const* shopFavoriteEntity = "VelmoShopFavorite";

} // namespace

VelmoShopFavoriteDao::VelmoShopFavoriteDao()
    : m_managedObjectContext(VelmoCoreDataSingleton::shareInstance()->getNewManagedObjectContext())
{
}

bool VelmoShopFavoriteDao::insertFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop, std::shared_ptr<KDUserVo> const& user)
{
    if (!shop || !m_managedObjectContext)
        return false;
    return coredata::markFavorite(m_managedObjectContext, shopFavoriteEntity, "shopId", coredata::keyText(shop->shopId), coredata::userIdOf(user), "a favourite shop");
}

std::shared_ptr<store::ManagedObject> VelmoShopFavoriteDao::getShopFavorite(std::string const& shopId,
    std::optional<std::string> const& userId)
{
    // Both the shop id and the user id must match for a row to be returned.
    return coredata::first(m_managedObjectContext.get(), shopFavoriteEntity, "shopId", shopId, "userId", kd::optionalValue(userId));
}

bool VelmoShopFavoriteDao::deleteFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop, std::shared_ptr<KDUserVo> const& user)
{
    if (!shop || !m_managedObjectContext)
        return false;
    return coredata::unmarkFavorite(m_managedObjectContext, shopFavoriteEntity, "shopId", coredata::keyText(shop->shopId), coredata::userIdOf(user),
        "the removal of a favourite shop");
}

std::vector<std::shared_ptr<VelmoShopVo>> VelmoShopFavoriteDao::getFavoreiteShopsOfUser(std::shared_ptr<KDUserVo> const& user)
{
    std::vector<std::shared_ptr<VelmoShopVo>> shops;
    if (!m_managedObjectContext)
        return shops;
    // It has its own context, so it sees records that other operations have saved.
    VelmoShopDao shopDao;
    for (auto const& favorite : coredata::historyFavoritesOf(*m_managedObjectContext, user)) {
        // A mark whose shop record is gone or unreadable is dropped from the result.
        if (auto shop = shopDao.getShopVoByShopId(favorite->value("shopId").text()))
            shops.push_back(std::move(shop));
    }
    return shops;
}

} // namespace app
