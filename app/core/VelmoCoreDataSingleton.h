#pragma once

#include "platform/base/Object.h"

#include <memory>
#include <mutex>
#include <string>

namespace store {
class Context;
class Coordinator;
struct Model;
}

namespace app {

// Holds the app's entity store: the model (deals, shops, the user's favourite deals and shops,
// the key-value configuration table) and the one coordinator on <Documents>/CoreData.sqlite.
// Each data-access object asks it for a context of its own when it is made.
//
// One object for the process; the coordinator and its store are made on the first context
// asked for and kept. Safe to use from any thread: the contexts it hands out belong to the
// thread that asked. A store that can't be opened is logged; contexts on it then fetch
// nothing and fail every save.
class VelmoCoreDataSingleton : public base::Object {
    BASE_CLASS(VelmoCoreDataSingleton)
public:
    struct Private { };
    explicit VelmoCoreDataSingleton(Private) { }

    static std::shared_ptr<VelmoCoreDataSingleton> shareInstance();
    // Forgets the shared holder, so the next one opens the store of the current sandbox.
    static void resetForTesting();

    // The entities and their attributes.
    store::Model const& managedObjectModel() const;
    std::shared_ptr<store::Coordinator> persistentStoreCoordinator();
    // A context kept by the holder; nothing in the app uses it.
    std::shared_ptr<store::Context> managedObjectContext();
    // A new context on the coordinator, owned by the calling thread.
    std::shared_ptr<store::Context> getNewManagedObjectContext();
    // The user's Documents folder, where the store file lives.
    static std::string applicationDocumentsDirectory();

private:
    std::mutex m_mutex;
    std::shared_ptr<store::Coordinator> m_coordinator;
    std::shared_ptr<store::Context> m_context;
};

} // namespace app
