/*
 * Tracks the managed objects of one thread: new ones in m_inserted, changed stored ones in
 * m_updated, removed stored ones in m_deleted, and a weak map from entity and row id to the live
 * object of each stored row, so a row read twice yields the same object. fetch asks the
 * coordinator for rows and merges them with the unsaved changes, so results look as they will once
 * saved. save turns the three lists into one batch of writes and, only when the coordinator
 * accepts it, marks the objects stored and empties the lists. Each public operation that reads or
 * writes first checks it runs on the thread that created the context.
 */
#include "platform/store/Context.h"

#include "platform/base/Log.h"
#include "platform/store/Coordinator.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/Model.h"

#include <algorithm>
#include <limits>

namespace store {

namespace {

// Sort order of two attribute values, matching SQLite's: nil first, text and data bytewise.
int compareValues(base::Value const& a, base::Value const& b)
{
    // Nil sorts before any value and equals only nil.
    if (a.isNil() || b.isNil())
        return a.isNil() == b.isNil() ? 0 : (a.isNil() ? -1 : 1);
    if (a.isDate()) {
        // Dates compare by their seconds.
        auto x = a.date().seconds;
        auto y = b.date().seconds;
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.isData())
        return a.data() < b.data() ? -1 : (b.data() < a.data() ? 1 : 0);
    // Other values compare as text, the result clamped to -1, 0 or 1, e.g. "apple" against
    // "banana" gives -1.
    int c = a.text().compare(b.text());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

template<typename List>
void eraseObject(List& list, ManagedObject const* object)
{
    // Removal is by identity of the object, not by its values.
    std::erase_if(list, [&](auto const& item) { return item.get() == object; });
}

template<typename List>
bool holds(List const& list, ManagedObject const* object)
{
    return std::any_of(list.begin(), list.end(), [&](auto const& item) { return item.get() == object; });
}

} // namespace

// The creating thread is recorded here; isOnItsThread compares each caller against it.
Context::Context(Private, std::shared_ptr<Coordinator> coordinator)
    : m_coordinator(std::move(coordinator))
    , m_thread(std::this_thread::get_id())
{
}

Context::~Context() = default;

std::shared_ptr<Context> Context::create(std::shared_ptr<Coordinator> coordinator)
{
    // Without a coordinator no context is made.
    if (!coordinator)
        return nullptr;
    return std::make_shared<Context>(Private {}, std::move(coordinator));
}

bool Context::isOnItsThread(std::string_view operation) const
{
    if (std::this_thread::get_id() == m_thread)
        return true;
    // Off the thread the call is logged and refused rather than run.
    base::logLine("store: " + std::string(operation) + " called off the thread of its context; refused");
    return false;
}

std::shared_ptr<ManagedObject> Context::insertObject(std::string_view entity)
{
    if (!isOnItsThread("insertObject"))
        return nullptr;
    auto const& model = m_coordinator->model();
    int index = model->entityIndex(entity);
    if (index < 0) {
        base::logLine("store: no entity named \"" + std::string(entity) + "\" to insert");
        return nullptr;
    }
    // The new object is held strongly in m_inserted until it is saved or deleted; it has no row id
    // until save.
    auto object = std::make_shared<ManagedObject>(ManagedObject::Private {}, model, index, base::weakFrom(this));
    m_inserted.push_back(object);
    return object;
}

bool Context::deleteObject(std::shared_ptr<ManagedObject> const& object)
{
    if (!object || !isOnItsThread("deleteObject"))
        return false;
    if (object->context().get() != this) {
        base::logLine("store: a " + object->entityName() + " of another context cannot be deleted here");
        return false;
    }
    // Deleting twice is a no-op returning true. An inserted object just leaves m_inserted, since
    // the store never had it; a stored one leaves m_updated and is queued for a delete by row id.
    switch (object->m_state) {
    case ManagedObject::State::Deleted:
        return true;
    case ManagedObject::State::Inserted:
        eraseObject(m_inserted, object.get());
        break;
    case ManagedObject::State::Stored:
        eraseObject(m_updated, object.get());
        m_deleted.push_back(object);
        break;
    }
    object->m_state = ManagedObject::State::Deleted;
    return true;
}

void Context::objectDidChange(std::shared_ptr<ManagedObject> const& object)
{
    // Each object is listed once, however many changes it gets.
    if (!holds(m_updated, object.get()))
        m_updated.push_back(object);
}

std::shared_ptr<ManagedObject> Context::registeredObject(int entity, std::int64_t rowId)
{
    // operator[] makes an empty slot for an unseen row; a slot whose object still lives is reused.
    auto& slot = m_registered[{ entity, rowId }];
    if (auto object = slot.lock())
        return object;
    // A fresh object for the row, marked stored with its row id; fetch fills its values and
    // version.
    auto object = std::make_shared<ManagedObject>(ManagedObject::Private {}, m_coordinator->model(), entity, base::weakFrom(this));
    object->m_state = ManagedObject::State::Stored;
    object->m_rowId = rowId;
    slot = object;
    return object;
}

std::vector<std::shared_ptr<ManagedObject>> Context::fetch(FetchRequest const& request)
{
    if (!isOnItsThread("fetch"))
        return {};
    auto const& model = *m_coordinator->model();
    int entityIndex = model.entityIndex(request.entity);
    if (entityIndex < 0) {
        base::logLine("store: no entity named \"" + request.entity + "\"; nothing fetched");
        return {};
    }
    auto const& entity = model.entities[static_cast<std::size_t>(entityIndex)];

    // Limit stays 0 when the request has none.
    Coordinator::Query query { entityIndex, {}, {}, 0 };
    for (auto const& [name, value] : request.matching) {
        int index = entity.attributeIndex(name);
        // A null value to match is turned into nil.
        auto wanted = value.isNull() ? base::Value() : value;
        // An unknown attribute or a value of the wrong kind refuses the whole fetch with an empty
        // result.
        if (index < 0 || !ManagedObject::fits(entity, index, wanted)) {
            base::logLine("store: " + entity.name + " has no attribute \"" + name + "\" of the kind of the value to match");
            return {};
        }
        query.matching.emplace_back(index, std::move(wanted));
    }
    if (request.sortBy) {
        int index = entity.attributeIndex(request.sortBy->attribute);
        if (index < 0) {
            base::logLine("store: " + entity.name + " has no attribute \"" + request.sortBy->attribute + "\" to sort by");
            return {};
        }
        query.sortBy = std::pair { index, request.sortBy->order };
    }
    // Rows this context has deleted or changed to no longer match are dropped below, so the store
    // is asked for that many more than the limit.
    auto ofEntity = [&](auto const& object) { return object->m_entity == entityIndex; };
    if (request.limit) {
        auto pending = std::count_if(m_updated.begin(), m_updated.end(), ofEntity)
            + std::count_if(m_deleted.begin(), m_deleted.end(), ofEntity);
        // E.g. limit 10 with 2 changed and 1 deleted objects of this entity asks the store for 13
        // rows.
        query.limit = request.limit + static_cast<std::size_t>(pending);
    }

    auto rows = m_coordinator->fetchRows(query);
    if (!rows)
        return {};
    // Entries whose objects have gone are pruned before the rows are registered.
    std::erase_if(m_registered, [](auto const& entry) { return entry.second.expired(); });

    auto matches = [&](ManagedObject const& object) {
        return std::all_of(query.matching.begin(), query.matching.end(), [&](auto const& condition) {
            auto const& held = object.m_values[static_cast<std::size_t>(condition.first)];
            return compareValues(held, condition.second) == 0;
        });
    };
    std::vector<std::shared_ptr<ManagedObject>> results;
    for (auto& row : *rows) {
        auto object = registeredObject(entityIndex, row.rowId);
        // Deleted here but not yet saved: left out.
        if (object->isDeleted())
            continue;
        if (object->m_changed) {
            // Changed here: the unsaved values decide, as they will once saved.
            if (!matches(*object))
                continue;
        } else {
            // Unchanged objects take the store's current values and version; changed ones keep
            // their unsaved values.
            object->m_values = std::move(row.values);
            object->m_version = row.version;
        }
        results.push_back(std::move(object));
    }
    // Changed objects that now match but whose stored row was not returned are added; holds keeps
    // rows already taken from being listed twice.
    for (auto const& object : m_updated) {
        if (ofEntity(object) && matches(*object) && !holds(results, object.get()))
            results.push_back(object);
    }
    for (auto const& object : m_inserted) {
        if (ofEntity(object) && matches(*object))
            results.push_back(object);
    }

    // Unsaved objects take their place by the sort attribute; saved rows keep store order on
    // ties and unsaved ones follow them in the order they were inserted.
    auto storeOrder = [](ManagedObject const& object) {
        // Unsaved objects have row id 0 and sort after every saved row; the stable sort keeps
        // their insertion order among themselves.
        return object.m_rowId ? object.m_rowId : std::numeric_limits<std::int64_t>::max();
    };
    std::stable_sort(results.begin(), results.end(), [&](auto const& a, auto const& b) {
        if (query.sortBy) {
            auto index = static_cast<std::size_t>(query.sortBy->first);
            int order = compareValues(a->m_values[index], b->m_values[index]);
            if (order != 0)
                return query.sortBy->second == Order::Ascending ? order < 0 : order > 0;
        }
        return storeOrder(*a) < storeOrder(*b);
    });
    // Trimmed only after the merge, since unsaved objects may have taken places ahead of stored
    // rows.
    if (request.limit && results.size() > request.limit)
        results.resize(request.limit);
    return results;
}

std::shared_ptr<ManagedObject> Context::fetchFirst(FetchRequest request)
{
    request.limit = 1;
    auto results = fetch(request);
    return results.empty() ? nullptr : results.front();
}

bool Context::hasChanges() const
{
    return !m_inserted.empty() || !m_updated.empty() || !m_deleted.empty();
}

bool Context::save()
{
    if (!isOnItsThread("save"))
        return false;
    // With nothing to write the coordinator is not called.
    if (!hasChanges())
        return true;
    std::vector<Coordinator::Write> writes;
    using Kind = Coordinator::Write::Kind;
    // Deletes, then updates, then inserts; the insert writes are found by this position afterwards
    // to read their new row ids.
    for (auto const& object : m_deleted)
        writes.push_back({ Kind::Delete, object->m_entity, object->m_rowId, object->m_version, nullptr });
    for (auto const& object : m_updated)
        writes.push_back({ Kind::Update, object->m_entity, object->m_rowId, object->m_version, &object->m_values });
    for (auto const& object : m_inserted)
        writes.push_back({ Kind::Insert, object->m_entity, 0, 0, &object->m_values });
    // On failure the lists and objects are left as they were, so the same changes can be saved
    // again.
    if (!m_coordinator->write(writes))
        return false;

    // Deleted rows leave the map so a later fetch cannot return their objects.
    for (auto const& object : m_deleted)
        m_registered.erase({ object->m_entity, object->m_rowId });
    for (auto const& object : m_updated) {
        // The version moves on by one and the object counts as unchanged, so the next save's
        // update names the version after this one.
        object->m_version += 1;
        object->m_changed = false;
    }
    // E.g. 2 deletes and 1 update put the first insert write at writes[3].
    auto insertWrite = writes.begin() + static_cast<std::ptrdiff_t>(m_deleted.size() + m_updated.size());
    for (auto const& object : m_inserted) {
        object->m_state = ManagedObject::State::Stored;
        object->m_rowId = (insertWrite++)->savedRowId;
        // A new row starts at version 1 and is registered, so fetches return this same object.
        object->m_version = 1;
        m_registered[{ object->m_entity, object->m_rowId }] = object;
    }
    // Emptying the lists drops their strong references; deleted objects keep the Deleted state.
    m_deleted.clear();
    m_updated.clear();
    m_inserted.clear();
    return true;
}

} // namespace store
