/*
 * Stores each observer as a shared Registration in one mutex-guarded list. Removals unlink entries
 * under the lock and flag them removed. post copies the matching entries under the lock and calls
 * their handlers after releasing it, so handlers may register, remove or post again. Registrations
 * whose weak owner has died are pruned on the next add and after any post that met one. Unlinked
 * registrations are destroyed only once the lock is released.
 */
#include "platform/base/NotificationCenter.h"

#include "platform/base/Notification.h"
#include "platform/base/Object.h"
#include "platform/base/ThreadCheck.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace base {

namespace {

struct Registration {
    NotificationCenter::Token token = 0;
    // Token-owned registrations have no owner and a null key.
    bool hasOwner = false;
    std::weak_ptr<void const> owner;
    void const* ownerKey = nullptr;
    std::string name;
    bool anySender = true;
    std::weak_ptr<Object> sender;
    NotificationCenter::Handler handler;
    // Atomic because post reads it without the mutex, for registrations in its snapshot that
    // another thread unlinks meanwhile.
    std::atomic<bool> removed { false };

    // Live means not unlinked and, when owned, the owner not yet destroyed. Token-owned
    // registrations stay live until removed.
    bool isLive() const { return !removed && (!hasOwner || !owner.expired()); }

    // An empty registered name matches every posted name. A registration made with a sender
    // matches only while that sender exists and is the posted object. Once the sender is
    // destroyed, it never matches again.
    bool matches(std::string_view postedName, Object const* postedObject) const
    {
        if (!name.empty() && name != postedName)
            return false;
        if (anySender)
            return true;
        auto filter = sender.lock();
        return filter && filter.get() == postedObject;
    }
};

} // namespace

struct NotificationCenter::State {
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Registration>> registrations;
    Token lastToken = 0;
    bool keepsLog = false;
    std::vector<PostRecord> log;

    // Called with the lock held. Unlinks the registrations `remove` picks; the caller lets the
    // returned ones go after releasing the lock, since their handlers may own anything.
    template<typename Predicate>
    std::vector<std::shared_ptr<Registration>> unlink(Predicate remove)
    {
        std::vector<std::shared_ptr<Registration>> unlinked;
        std::erase_if(registrations, [&](auto const& registration) {
            if (!remove(*registration))
                return false;
            registration->removed = true;
            unlinked.push_back(registration);
            return true;
        });
        return unlinked;
    }
};

NotificationCenter::NotificationCenter()
    : m_state(std::make_unique<State>())
{
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: observers may be removed by destructors that run at exit.
    static auto* center = new NotificationCenter;
    return *center;
}

NotificationCenter::Token NotificationCenter::add(std::weak_ptr<void const> owner, void const* ownerKey, std::string_view name,
    std::shared_ptr<Object> const& object, Handler handler)
{
    // A null handler registers nothing and returns token 0, which removeObserver(Token) ignores.
    if (!handler)
        return 0;
    auto registration = std::make_shared<Registration>();
    registration->hasOwner = ownerKey != nullptr;
    registration->owner = std::move(owner);
    registration->ownerKey = ownerKey;
    registration->name = std::string(name);
    registration->anySender = !object;
    registration->sender = object;
    registration->handler = std::move(handler);

    // Declared before the lock so it is destroyed after the lock_guard: pruned handlers and their
    // captures are released with the mutex free.
    std::vector<std::shared_ptr<Registration>> expired;
    std::lock_guard lock(m_state->mutex);
    expired = m_state->unlink([](Registration const& existing) { return !existing.isLive(); });
    // Tokens count up from 1 under the lock, so each registration gets a distinct nonzero token.
    registration->token = ++m_state->lastToken;
    m_state->registrations.push_back(registration);
    return registration->token;
}

NotificationCenter::Token NotificationCenter::addObserver(std::string_view name, std::shared_ptr<Object> const& object, Handler handler)
{
    return add({}, nullptr, name, object, std::move(handler));
}

void NotificationCenter::removeObserver(void const* owner)
{
    removeObserver(owner, anyName);
}

void NotificationCenter::removeObserver(void const* owner, std::string_view name, std::shared_ptr<Object> const& object)
{
    if (!owner)
        return;
    std::vector<std::shared_ptr<Registration>> removed;
    std::lock_guard lock(m_state->mutex);
    // Matches by the raw key recorded at registration, so removal works even after the owner
    // expired. When a sender is given, registrations made for every sender have no sender to lock
    // and are kept.
    removed = m_state->unlink([&](Registration const& registration) {
        if (registration.ownerKey != owner)
            return false;
        if (!name.empty() && registration.name != name)
            return false;
        return !object || registration.sender.lock() == object;
    });
}

void NotificationCenter::removeObserver(Token token)
{
    if (!token)
        return;
    std::vector<std::shared_ptr<Registration>> removed;
    std::lock_guard lock(m_state->mutex);
    removed = m_state->unlink([token](Registration const& registration) { return registration.token == token; });
}

void NotificationCenter::post(std::string_view name, std::shared_ptr<Object> const& object)
{
    post(name, object, Value());
}

void NotificationCenter::post(std::string_view name, std::shared_ptr<Object> const& object, Value userInfo)
{
    // Observers run on the posting thread, and they are views, controllers and models.
    BASE_ASSERT_MAIN_THREAD();
    Notification notification { std::string(name), object, std::move(userInfo) };
    // Matching is done once, under the lock. The handlers then run with the mutex free, which lets
    // them call back into the center.
    std::vector<std::shared_ptr<Registration>> snapshot;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->keepsLog)
            m_state->log.push_back({ notification.name, object, notification.userInfo });
        for (auto const& registration : m_state->registrations) {
            if (registration->matches(name, object.get()))
                snapshot.push_back(registration);
        }
    }

    bool sawExpiredOwner = false;
    for (auto const& registration : snapshot) {
        if (registration->removed)
            continue;
        // Holding the owner in protector keeps it alive until its handler returns. An owner
        // already gone is skipped and causes a prune afterwards.
        std::shared_ptr<void const> protector;
        if (registration->hasOwner) {
            protector = registration->owner.lock();
            if (!protector) {
                sawExpiredOwner = true;
                continue;
            }
        }
        registration->handler(notification);
    }
    // Pruning only when an expired owner was seen spares ordinary posts a second lock.
    if (!sawExpiredOwner)
        return;
    std::vector<std::shared_ptr<Registration>> expired;
    std::lock_guard lock(m_state->mutex);
    expired = m_state->unlink([](Registration const& registration) { return !registration.isLive(); });
}

std::size_t NotificationCenter::observerCount(std::string_view name) const
{
    std::lock_guard lock(m_state->mutex);
    return std::ranges::count_if(m_state->registrations, [name](auto const& registration) {
        // Owner-expired registrations not yet pruned are not counted.
        return !registration->name.empty() && registration->name == name && registration->isLive();
    });
}

std::vector<NotificationCenter::PostRecord> NotificationCenter::postLog() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->log;
}

void NotificationCenter::resetForTesting()
{
    // The dropped registrations and the old log move into these locals, so they are destroyed
    // after the lock is released.
    std::vector<std::shared_ptr<Registration>> dropped;
    std::vector<PostRecord> log;
    std::lock_guard lock(m_state->mutex);
    dropped = m_state->unlink([](Registration const&) { return true; });
    log.swap(m_state->log);
    // From now on every post is recorded for postLog.
    m_state->keepsLog = true;
}

} // namespace base
