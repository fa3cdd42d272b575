#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace store {
class Context;
class ManagedObject;
}

namespace app {

struct VelmoDealVo;

// Deal records kept whole by deal id in the entity store ("VelmoDeal": the id as decimal text,
// the record's archive, the time of the last save). Made for one operation or a few on one
// thread, with a context of its own: what it writes is seen by other data-access objects once
// its operation has saved. A failed save is logged and returned.
class VelmoDealDao : public base::Object {
    BASE_CLASS(VelmoDealDao)
public:
    VelmoDealDao();

    std::shared_ptr<store::Context> const& managedObjectContext() const { return m_managedObjectContext; }
    void setManagedObjectContext(std::shared_ptr<store::Context> context) { m_managedObjectContext = std::move(context); }

    // The stored object for the deal id text; null when none is stored.
    std::shared_ptr<store::ManagedObject> getDealByDealId(std::string const& dealId);
    // Replaces what is stored for the deal's id with the record as it is now.
    bool saveDeal(std::shared_ptr<VelmoDealVo> const& deal);
    bool deleteDeal(std::shared_ptr<VelmoDealVo> const& deal);
    // The stored record; null when none is stored or it can't be read.
    std::shared_ptr<VelmoDealVo> getDealVoByDealId(std::string const& dealId);
    // The stored records of the ids (numbers or texts), in their order; ids not stored are skipped.
    std::vector<std::shared_ptr<VelmoDealVo>> getDealsByDealIds(base::Array const& dealIds);

private:
    std::shared_ptr<store::Context> m_managedObjectContext;
};

} // namespace app
