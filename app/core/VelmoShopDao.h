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

struct VelmoShopVo;

// Shop records kept whole by shop id in the entity store ("VelmoShop": the id as text,
// the record's archive, the time of the last save). Made for one operation or a few on one
// thread, with a context of its own: what it writes is seen by other data-access objects once
// its operation has saved. A failed save is logged and returned.
class VelmoShopDao : public base::Object {
    BASE_CLASS(VelmoShopDao)
public:
    VelmoShopDao();

    std::shared_ptr<store::Context> const& managedObjectContext() const { return m_managedObjectContext; }
    void setManagedObjectContext(std::shared_ptr<store::Context> context) { m_managedObjectContext = std::move(context); }

    // The stored object for the shop id text; null when none is stored.
    std::shared_ptr<store::ManagedObject> getShopByShopId(std::string const& shopId);
    // Replaces what is stored for the shop's id with the record as it is now.
    bool saveShop(std::shared_ptr<VelmoShopVo> const& shop);
    bool deleteShop(std::shared_ptr<VelmoShopVo> const& shop);
    // The stored record; null when none is stored or it can't be read.
    std::shared_ptr<VelmoShopVo> getShopVoByShopId(std::string const& shopId);
    // The stored records of the ids (numbers or texts), in their order; ids not stored are skipped.
    std::vector<std::shared_ptr<VelmoShopVo>> getShopsByShopIds(base::Array const& shopIds);

private:
    std::shared_ptr<store::Context> m_managedObjectContext;
};

} // namespace app
