#pragma once

#include "platform/base/Dispatch.h"

#include <memory>
#include <mutex>

namespace base {

// The one shared object of a class for the life of the process, behind the class's own
// sharedInstance(): made on first use under a lock of its own (recursive, so making and
// completing the object may ask for it again), forgotten by reset() so that tests start afresh.
// Safe from any thread; what the object does after that is its own affair.
//
//   return base::Singleton<KDGpsManager>::get(
//       [] { return std::shared_ptr<KDGpsManager>(new KDGpsManager); },
//       [](KDGpsManager& manager) { manager.setUp(); });
template<typename T>
class Singleton {
public:
    // The object, made by `make` on the first call. A made object is shared before `complete`
    // runs on it, so whatever completion reaches finds it through sharedInstance(). `make` may
    // answer null (nothing is shared; the next call tries again).
    template<typename Make, typename Complete>
    static std::shared_ptr<T> get(Make const& make, Complete const& complete)
    {
        std::lock_guard guard(lock());
        auto& object = slot();
        if (object)
            return object;
        object = make();
        if (object)
            complete(*object);
        return object;
    }
    template<typename Make>
    static std::shared_ptr<T> get(Make const& make)
    {
        return get(make, [](T&) {});
    }

    // A new object from `make` while none is shared, null once one is: the allocation of a class
    // whose second object must not exist. What `make` answers is not shared by this.
    template<typename Make>
    static std::shared_ptr<T> makeUnlessShared(Make const& make)
    {
        std::lock_guard guard(lock());
        if (slot())
            return nullptr;
        return make();
    }

    // The shared object when there is one; null otherwise (nothing is made).
    static std::shared_ptr<T> existing()
    {
        std::lock_guard guard(lock());
        return slot();
    }

    // Forgets the shared object; `release` runs on it first (stopping its timers, say).
    template<typename Release>
    static void reset(Release const& release)
    {
        std::lock_guard guard(lock());
        if (auto const& object = slot())
            release(*object);
        slot().reset();
    }
    static void reset()
    {
        reset([](T&) {});
    }

    // Held while the object is made and by reset(); a class may hold it to read the object
    // consistently with its making.
    static RecursiveMutex& lock()
    {
        static RecursiveMutex mutex;
        return mutex;
    }

private:
    static std::shared_ptr<T>& slot()
    {
        static std::shared_ptr<T> object;
        return object;
    }
};

} // namespace base
