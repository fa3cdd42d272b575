#pragma once

#include "platform/base/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace store {
class Context;
class ManagedObject;
}

namespace app {

struct KDUserVo;
struct VelmoShopVo;

// Which user marked which shop as a favourite, in the entity store ("VelmoShopFavorite": the
// shop id as text, the user id, the time it was marked). Made for one operation or a
// few on one thread, with a context of its own. A failed save is logged and returned.
//
// One row per shop and user: marking a favourite again only stamps it anew, and removing it
// removes the pair whatever an older store held, so the user's list of ids and this table
// agree.
class VelmoShopFavoriteDao : public base::Object {
    BASE_CLASS(VelmoShopFavoriteDao)
public:
    VelmoShopFavoriteDao();

    std::shared_ptr<store::Context> const& managedObjectContext() const { return m_managedObjectContext; }
    void setManagedObjectContext(std::shared_ptr<store::Context> context) { m_managedObjectContext = std::move(context); }

    // A null user (nobody signed in) stores and finds the rows that have no user id.
    bool insertFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop, std::shared_ptr<KDUserVo> const& user);
    std::shared_ptr<store::ManagedObject> getShopFavorite(std::string const& shopId, std::optional<std::string> const& userId);
    bool deleteFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop, std::shared_ptr<KDUserVo> const& user);
    // The user's favourite shop records, latest first.
    // NOTE: this reads the entity "KDBHistory", which the store has never had, so it finds
    // nothing; nothing in the app calls it.
    std::vector<std::shared_ptr<VelmoShopVo>> getFavoreiteShopsOfUser(std::shared_ptr<KDUserVo> const& user);

private:
    std::shared_ptr<store::Context> m_managedObjectContext;
};

} // namespace app
