/*
 * Helpers shared by the data-access objects: they fetch, replace, mark and delete entities in a
 * store::Context, and turn values into keyed archives and back. Every writing helper ends in save,
 * which takes the context by reference and puts a fresh context from VelmoCoreDataSingleton in its
 * place when saving fails. Callers therefore have to pass their own context member for that
 * replacement to reach them. Lookups go through first, which builds an equality fetch request on
 * one or two attributes.
 */
#include "app/core/VelmoCoreDataSupport.h"

#include "app/core/VelmoCoreDataSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "framework/Core/Additions/KDCoderAdditions.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/Log.h"
#include "platform/store/Context.h"
#include "platform/store/Coordinator.h"
#include "platform/store/ManagedObject.h"

namespace app::coredata {

bool save(std::shared_ptr<store::Context>& context, std::string_view what)
{
    // Without a store even a save with nothing to write fails: the change was not made.
    if (context && context->coordinator()->hasStore() && context->save())
        return true;
    base::logLine("store: " + std::string(what) + " was not saved");
    // Only the caller's shared_ptr is reassigned; any other holder of the old context still sees
    // it with its unsaved changes.
    context = VelmoCoreDataSingleton::shareInstance()->getNewManagedObjectContext();
    return false;
}

std::shared_ptr<store::ManagedObject> first(store::Context* context, std::string entity, std::string attribute,
    base::Value value)
{
    if (!context)
        return nullptr;
    return context->fetchFirst({ std::move(entity), { { std::move(attribute), std::move(value) } } });
}

std::shared_ptr<store::ManagedObject> first(store::Context* context, std::string entity, std::string attribute,
    base::Value value, std::string otherAttribute, base::Value otherValue)
{
    if (!context)
        return nullptr;
    return context->fetchFirst({ std::move(entity),
        { { std::move(attribute), std::move(value) }, { std::move(otherAttribute), std::move(otherValue) } } });
}

bool deleteAll(std::shared_ptr<store::Context>& context, std::string const& entity, std::string const& attribute,
    base::Value const& key, std::string_view what)
{
    // A null context skips the fetch but still reaches save, which then logs, returns false and
    // hands the caller a fresh context.
    if (context) {
        for (auto const& object : context->fetch({ entity, { { attribute, key } } }))
            context->deleteObject(object);
    }
    return save(context, what);
}

bool replaceContent(std::shared_ptr<store::Context>& context, std::string const& entity, std::string const& attribute,
    base::Value const& key, base::Value const& content, std::string_view what)
{
    // Nil content or no context fails before anything is deleted, so whatever is stored for the
    // key stays as it was.
    if (content.isNil() || !context) {
        base::logLine("store: " + std::string(what) + " was not saved");
        return false;
    }
    // Deleting every match first leaves one object per key even when several had been stored. If
    // insertObject then gives null, the deletions alone still go to save.
    for (auto const& stored : context->fetch({ entity, { { attribute, key } } }))
        context->deleteObject(stored);
    if (auto object = context->insertObject(entity)) {
        object->setValue(attribute, key);
        object->setValue("updated", base::Date::now());
        object->setValue("content", content);
    }
    return save(context, what);
}

bool markFavorite(std::shared_ptr<store::Context>& context, std::string const& entity, std::string const& attribute,
    base::Value const& key, base::Value const& userId, std::string_view what)
{
    // The lookup is on the record's key and the user's id together; a nil userId matches the rows
    // stored with no user.
    auto favorite = first(context.get(), entity, attribute, key, "userId", userId);
    if (!favorite) {
        favorite = context->insertObject(entity);
        if (favorite) {
            favorite->setValue(attribute, key);
            favorite->setValue("userId", userId);
        }
    }
    // Stamping after the insert gives a new row and an existing one the same treatment. When the
    // insert gave null, nothing is stamped and save still runs.
    if (favorite)
        favorite->setValue("updated", base::Date::now());
    return save(context, what);
}

bool unmarkFavorite(std::shared_ptr<store::Context>& context, std::string const& entity, std::string const& attribute,
    base::Value const& key, base::Value const& userId, std::string_view what)
{
    // Matching on both attributes leaves alone the rows of the same record marked by other users.
    store::FetchRequest pair { entity, { { attribute, key }, { "userId", userId } } };
    for (auto const& favorite : context->fetch(pair))
        context->deleteObject(favorite);
    return save(context, what);
}

std::vector<std::shared_ptr<store::ManagedObject>> historyFavoritesOf(store::Context& context,
    std::shared_ptr<KDUserVo> const& user)
{
    return context.fetch({ "KDBHistory", { { "userId", userIdOf(user) } }, store::SortOrder { "updated", store::Order::Descending } });
}

base::Value keyText(base::Value const& id)
{
    return kd::optionalValue(kd::optionalText(id));
}

base::Value userIdOf(std::shared_ptr<KDUserVo> const& user)
{
    return user ? kd::optionalValue(user->userId) : base::Value();
}

base::Value archived(base::Value const& root, std::string_view what)
{
    // archivedData yields no bytes when the value can't be archived. That case is logged and
    // returned as nil, which the callers detect with isData.
    auto bytes = base::KeyedArchiver::archivedData(root);
    if (!bytes) {
        base::logLine("store: " + std::string(what) + " could not be archived");
        return {};
    }
    return std::move(*bytes);
}

base::Value unarchived(base::Value const& stored)
{
    // Anything but binary data gives nil without calling the unarchiver.
    if (!stored.isData())
        return {};
    return base::KeyedUnarchiver::unarchive(stored.data());
}

} // namespace app::coredata
