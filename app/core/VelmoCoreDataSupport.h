#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace store {
class Context;
class ManagedObject;
}

namespace app {

struct KDUserVo;

// What the app's data-access objects share: saving with failures reported, keys as text and
// records as archives.
namespace coredata {

// Saves the context's pending changes; fails, even with nothing to write, when the store
// could not be opened. A failure is logged with `what` (never with keys or values, which may
// be the user's) and returned; the context is then replaced by a fresh one, so the failed
// changes can't spoil the object's later operations.
bool save(std::shared_ptr<store::Context>& context, std::string_view what);

// The first object of the entity whose attributes equal the values (nil matches an unset
// attribute); null when there is none, no context or no store.
std::shared_ptr<store::ManagedObject> first(store::Context* context, std::string entity,
    std::string attribute, base::Value value);
std::shared_ptr<store::ManagedObject> first(store::Context* context, std::string entity,
    std::string attribute, base::Value value, std::string otherAttribute, base::Value otherValue);

// Deletes every stored object of the entity whose `attribute` holds `key`, then saves.
bool deleteAll(std::shared_ptr<store::Context>& context, std::string const& entity, std::string const& attribute,
    base::Value const& key, std::string_view what);
// Keeps one object of the entity for `key`: what is stored for it is deleted and a new one inserted
// with `key`, `content` (an archive) and `updated` now; then saves.
bool replaceContent(std::shared_ptr<store::Context>& context, std::string const& entity, std::string const& attribute,
    base::Value const& key, base::Value const& content, std::string_view what);

// The favourites tables hold one row per record and user: `attribute` holds the record's key,
// "userId" the user's id (nil for nobody signed in), "updated" when it was marked.
// markFavorite stores the pair, or only stamps it anew when it is there; unmarkFavorite deletes
// every row of the pair. Both then save.
bool markFavorite(std::shared_ptr<store::Context>& context, std::string const& entity, std::string const& attribute,
    base::Value const& key, base::Value const& userId, std::string_view what);
bool unmarkFavorite(std::shared_ptr<store::Context>& context, std::string const& entity, std::string const& attribute,
    base::Value const& key, base::Value const& userId, std::string_view what);
// The user's favourite rows of the history entity "KDBHistory", latest first.
std::vector<std::shared_ptr<store::ManagedObject>> historyFavoritesOf(store::Context& context,
    std::shared_ptr<KDUserVo> const& user);

// An id as a key: text as it is, a number in decimal; nil for anything else.
base::Value keyText(base::Value const& id);
// The user's id as favourites store it; nil without a user or an id.
base::Value userIdOf(std::shared_ptr<KDUserVo> const& user);

// The keyed archive of a record or value; nil (logged with `what`) when it can't be archived.
base::Value archived(base::Value const& root, std::string_view what);
// The record or value in stored data; nil when there is none or it can't be read.
base::Value unarchived(base::Value const& stored);

} // namespace coredata

} // namespace app
