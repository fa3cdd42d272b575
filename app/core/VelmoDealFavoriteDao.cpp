/*
 * Favourite marks for deals, one row per deal and user, kept through the shared coredata helpers
 * on a context taken fresh from the store singleton when the object is made. Insert and delete key
 * the row by the deal's numeric id in decimal and by the signed-in user's id. Both return false
 * without touching the store when the deal or the context is missing. The favourites list reads
 * the marked ids and resolves each one through a VelmoDealDao that has a context of its own.
 */
#include "app/core/VelmoDealFavoriteDao.h"

#include "app/core/VelmoCoreDataSingleton.h"
#include "app/core/VelmoCoreDataSupport.h"
#include "app/core/VelmoDealDao.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "platform/store/Context.h"
#include "platform/store/ManagedObject.h"

namespace app {

namespace {

constexpr char const* dealFavoriteEntity = "VelmoDealFavorite";

} // namespace

VelmoDealFavoriteDao::VelmoDealFavoriteDao()
    : m_managedObjectContext(VelmoCoreDataSingleton::shareInstance()->getNewManagedObjectContext())
{
}

bool VelmoDealFavoriteDao::insertFavoriteDeal(std::shared_ptr<VelmoDealVo> const& deal, std::shared_ptr<KDUserVo> const& user)
{
    if (!deal || !m_managedObjectContext)
        return false;
    // std::to_string gives the same decimal text the deal table keys on, so deal 1024 is the row
    // "1024" in both tables.
    return coredata::markFavorite(m_managedObjectContext, dealFavoriteEntity, "dealId", std::to_string(deal->dealId), coredata::userIdOf(user), "a favourite deal");
}

std::shared_ptr<store::ManagedObject> VelmoDealFavoriteDao::getFavoriteDeal(std::string const& dealId,
    std::optional<std::string> const& userId)
{
    // Both the deal id and the user id must match for a row to be returned.
    return coredata::first(m_managedObjectContext.get(), dealFavoriteEntity, "dealId", dealId, "userId", kd::optionalValue(userId));
}

bool VelmoDealFavoriteDao::deleteFavoriteDeal(std::shared_ptr<VelmoDealVo> const& deal, std::shared_ptr<KDUserVo> const& user)
{
    if (!deal || !m_managedObjectContext)
        return false;
    return coredata::unmarkFavorite(m_managedObjectContext, dealFavoriteEntity, "dealId", std::to_string(deal->dealId), coredata::userIdOf(user),
        "the removal of a favourite deal");
}

std::vector<std::shared_ptr<VelmoDealVo>> VelmoDealFavoriteDao::getFavoreiteDealsOfUser(std::shared_ptr<KDUserVo> const& user)
{
    std::vector<std::shared_ptr<VelmoDealVo>> deals;
    if (!m_managedObjectContext)
        return deals;
    // A separate data-access object, so the deal records are read through its context, not this
    // one.
    VelmoDealDao dealDao;
    for (auto const& favorite : coredata::historyFavoritesOf(*m_managedObjectContext, user)) {
        // A favourite whose deal record is gone or unreadable is dropped, so the result can be
        // shorter than the list of favourites.
        if (auto deal = dealDao.getDealVoByDealId(favorite->value("dealId").text()))
            deals.push_back(std::move(deal));
    }
    return deals;
}

} // namespace app
