/*
 * Shop records are stored whole through the shared coredata helpers, keyed by the shop id as
 * decimal text. They use a context taken fresh from the store singleton when the object is made.
 * Saving replaces what the key held with a new archive of the record, and reading unarchives the
 * stored content attribute. A list lookup repeats the single lookup for each id.
 */
#include "app/core/VelmoShopDao.h"

#include "app/core/VelmoCoreDataSingleton.h"
#include "app/core/VelmoCoreDataSupport.h"
#include "app/records/catalogue/VelmoShopVo.h"
#include "platform/store/Context.h"
#include "platform/store/ManagedObject.h"

namespace app {

namespace {

constexpr char const* shopEntity = "VelmoShop";
constexpr char const* shopKeyAttribute = "shopId";

// The shop's id as its server sent it (a number) in decimal; nil for a shop without an id.
base::Value keyOf(VelmoShopVo const& shop)
{
    // The same key text serves save, delete and the favourite table, so a shop is always found
    // under one form of its id.
    return coredata::keyText(shop.shopId);
}

} // namespace

VelmoShopDao::VelmoShopDao()
    : m_managedObjectContext(VelmoCoreDataSingleton::shareInstance()->getNewManagedObjectContext())
{
}

std::shared_ptr<store::ManagedObject> VelmoShopDao::getShopByShopId(std::string const& shopId)
{
    return coredata::first(m_managedObjectContext.get(), shopEntity, shopKeyAttribute, shopId);
}

bool VelmoShopDao::saveShop(std::shared_ptr<VelmoShopVo> const& shop)
{
    if (!shop)
        return false;
    return coredata::replaceContent(m_managedObjectContext, shopEntity, shopKeyAttribute, keyOf(*shop),
        coredata::archived(shop, "a shop"), "a shop");
}

bool VelmoShopDao::deleteShop(std::shared_ptr<VelmoShopVo> const& shop)
{
    if (!shop)
        return false;
    return coredata::deleteAll(m_managedObjectContext, shopEntity, shopKeyAttribute, keyOf(*shop), "the deletion of a shop");
}

std::shared_ptr<VelmoShopVo> VelmoShopDao::getShopVoByShopId(std::string const& shopId)
{
    auto stored = getShopByShopId(shopId);
    if (!stored)
        return nullptr;
    // The record comes from the "content" attribute, the archive that saveShop wrote.
    return coredata::unarchived(stored->value("content")).objectAs<VelmoShopVo>();
}

std::vector<std::shared_ptr<VelmoShopVo>> VelmoShopDao::getShopsByShopIds(base::Array const& shopIds)
{
    std::vector<std::shared_ptr<VelmoShopVo>> shops;
    for (auto const& id : shopIds) {
        auto key = coredata::keyText(id);
        // An id that gives no key text, such as nil, is skipped rather than looked up.
        if (!key.isText())
            continue;
        if (auto shop = getShopVoByShopId(key.text()))
            shops.push_back(std::move(shop));
    }
    return shops;
}

} // namespace app
