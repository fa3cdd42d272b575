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
struct VelmoDealVo;

// Which user marked which deal as a favourite, in the entity store ("VelmoDealFavorite": the
// deal id as decimal text, the user id, the time it was marked). Made for one operation or a
// few on one thread, with a context of its own. A failed save is logged and returned.
//
// One row per deal and user: marking a favourite again only stamps it anew, and removing it
// removes the pair whatever an older store held, so the user's list of ids and this table
// agree.
class VelmoDealFavoriteDao : public base::Object {
    BASE_CLASS(VelmoDealFavoriteDao)
public:
    VelmoDealFavoriteDao();

    std::shared_ptr<store::Context> const& managedObjectContext() const { return m_managedObjectContext; }
    void setManagedObjectContext(std::shared_ptr<store::Context> context) { m_managedObjectContext = std::move(context); }

    // A null user (nobody signed in) stores and finds the rows that have no user id.
    bool insertFavoriteDeal(std::shared_ptr<VelmoDealVo> const& deal, std::shared_ptr<KDUserVo> const& user);
    std::shared_ptr<store::ManagedObject> getFavoriteDeal(std::string const& dealId, std::optional<std::string> const& userId);
    bool deleteFavoriteDeal(std::shared_ptr<VelmoDealVo> const& deal, std::shared_ptr<KDUserVo> const& user);
    // The user's favourite deal records, latest first.
    // NOTE: this reads the entity "KDBHistory", which the store has never had, so it finds
    // nothing; nothing in the app calls it.
    std::vector<std::shared_ptr<VelmoDealVo>> getFavoreiteDealsOfUser(std::shared_ptr<KDUserVo> const& user);

private:
    std::shared_ptr<store::Context> m_managedObjectContext;
};

} // namespace app
