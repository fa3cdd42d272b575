#pragma once

#include "platform/base/Object.h"
#include "platform/store/FetchRequest.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace store {

class Coordinator;
class ManagedObject;

// A scratch pad over the store: inserts, changes and deletes collect here and reach the store
// only when save() succeeds, all at once. Other contexts see none of them before that; this
// context's own fetches already do (its inserted objects match, its deleted ones are gone).
//
// Each data-access object owns one context, made on the thread that uses it; calls from any
// other thread are refused and logged. Within a context one stored row is always the same
// ManagedObject; a fetch refreshes unchanged objects from the store.
//
// A save that fails (no store, a write error, or a row another context changed or deleted since
// this one read it) writes nothing and keeps the pending changes.
class Context : public base::Object {
    BASE_CLASS(Context)
public:
    struct Private { };
    Context(Private, std::shared_ptr<Coordinator> coordinator);
    ~Context() override;

    // Null without a coordinator.
    static std::shared_ptr<Context> create(std::shared_ptr<Coordinator> coordinator);

    std::shared_ptr<Coordinator> const& coordinator() const { return m_coordinator; }

    // A new, unset object of the entity; null (logged) for an entity the model lacks.
    std::shared_ptr<ManagedObject> insertObject(std::string_view entity);
    // Marks the object deleted; an object of another context is refused (false, logged).
    bool deleteObject(std::shared_ptr<ManagedObject> const& object);

    // Matching objects; empty for an unknown entity, an unknown attribute or a value of the
    // wrong kind (logged), and when the store is missing.
    std::vector<std::shared_ptr<ManagedObject>> fetch(FetchRequest const& request);
    std::shared_ptr<ManagedObject> fetchFirst(FetchRequest request);

    // Writes the pending changes; true when there were none.
    bool save();
    bool hasChanges() const;

private:
    friend class ManagedObject;
    bool isOnItsThread(std::string_view operation) const;
    void objectDidChange(std::shared_ptr<ManagedObject> const& object);
    // The context's object for a stored row, made and registered when new.
    std::shared_ptr<ManagedObject> registeredObject(int entity, std::int64_t rowId);

    std::shared_ptr<Coordinator> m_coordinator;
    std::thread::id m_thread;
    // Pending changes, in the order they were made.
    std::vector<std::shared_ptr<ManagedObject>> m_inserted;
    std::vector<std::shared_ptr<ManagedObject>> m_updated;
    std::vector<std::shared_ptr<ManagedObject>> m_deleted;
    // Stored objects handed out, by (entity, row id).
    std::map<std::pair<int, std::int64_t>, std::weak_ptr<ManagedObject>> m_registered;
};

} // namespace store
