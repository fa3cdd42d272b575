/*
 * Keeps deals in the store entity "VelmoDeal", one record per deal id, with the archived deal in
 * the record's "content" value. Saving and deleting take a deal and look it up by its key, while
 * look-ups take id texts and unarchive the stored content. Each DAO works on a new context of its
 * own.
 */
#include "app/core/VelmoDealDao.h"

#include "app/core/VelmoCoreDataSingleton.h"
#include "app/core/VelmoCoreDataSupport.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "platform/store/Context.h"
#include "platform/store/ManagedObject.h"

namespace app {

namespace {

constexpr char const* dealEntity = "VelmoDeal";
constexpr char const* dealKeyAttribute = "dealId";

// The key is the decimal text of the numeric dealId: dealId 42 gives "42", the same form the
// look-ups take.
std::string keyOf(VelmoDealVo const& deal)
{
    return std::to_string(deal.dealId);
}

} // namespace

VelmoDealDao::VelmoDealDao()
    : m_managedObjectContext(VelmoCoreDataSingleton::shareInstance()->getNewManagedObjectContext())
{
}

std::shared_ptr<store::ManagedObject> VelmoDealDao::getDealByDealId(std::string const& dealId)
{
    return coredata::first(m_managedObjectContext.get(), dealEntity, dealKeyAttribute, dealId);
}

bool VelmoDealDao::saveDeal(std::shared_ptr<VelmoDealVo> const& deal)
{
    // A null deal changes nothing and reports false.
    if (!deal)
        return false;
    return coredata::replaceContent(m_managedObjectContext, dealEntity, dealKeyAttribute, keyOf(*deal),
        coredata::archived(deal, "a deal"), "a deal");
}

bool VelmoDealDao::deleteDeal(std::shared_ptr<VelmoDealVo> const& deal)
{
    if (!deal)
        return false;
    return coredata::deleteAll(m_managedObjectContext, dealEntity, dealKeyAttribute, keyOf(*deal), "the deletion of a deal");
}

std::shared_ptr<VelmoDealVo> VelmoDealDao::getDealVoByDealId(std::string const& dealId)
{
    auto stored = getDealByDealId(dealId);
    if (!stored)
        return nullptr;
    return coredata::unarchived(stored->value("content")).objectAs<VelmoDealVo>();
}

std::vector<std::shared_ptr<VelmoDealVo>> VelmoDealDao::getDealsByDealIds(base::Array const& dealIds)
{
    std::vector<std::shared_ptr<VelmoDealVo>> deals;
    for (auto const& id : dealIds) {
        // Ids that give no text key and ids without a stored deal are skipped, so the result keeps
        // the order of dealIds but can be shorter.
        auto key = coredata::keyText(id);
        if (!key.isText())
            continue;
        if (auto deal = getDealVoByDealId(key.text()))
            deals.push_back(std::move(deal));
    }
    return deals;
}

} // namespace app
