#pragma once

#include "platform/base/Forward.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// What an observer receives; defined in platform/base/Notification.h with the log's records, so
// that registering and posting don't need the whole Value.
struct Notification;

// The process's broadcast of named events. An observer is registered for a name (or every
// name) and optionally one sender, and belongs either to an owner held weakly (a destroyed owner
// is never called and its registrations are dropped) or to the token it got back. post()
// delivers at once on the posting thread, in registration order, to the observers registered
// when the post began: one removed meanwhile is skipped, one added meanwhile waits for the next
// post. Posting belongs to the main thread (checked outside release builds); registration and
// removal are safe on any thread. The owner is kept alive for the length of its call.
class NotificationCenter {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(Notification const&)>;

    // A name that observes every notification.
    static constexpr std::string_view anyName = "";

    struct PostRecord;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(NotificationCenter const&) = delete;
    NotificationCenter& operator=(NotificationCenter const&) = delete;

    static NotificationCenter& defaultCenter();

    // `object` null observes every sender. An expired owner registers nothing (token 0).
    template<typename T>
    Token addObserver(std::weak_ptr<T> const& owner, std::string_view name, std::shared_ptr<Object> const& object, Handler handler)
    {
        auto strong = owner.lock();
        if (!strong)
            return 0;
        return add(std::weak_ptr<void const>(strong), static_cast<void const*>(strong.get()), name, object, std::move(handler));
    }
    template<typename T>
    Token addObserver(std::shared_ptr<T> const& owner, std::string_view name, std::shared_ptr<Object> const& object, Handler handler)
    {
        return addObserver(std::weak_ptr<T>(owner), name, object, std::move(handler));
    }
    // An observer owned by its token: it lasts until removeObserver(token).
    Token addObserver(std::string_view name, std::shared_ptr<Object> const& object, Handler handler);

    // Every registration of the owner (the same pointer that was registered, e.g. `this`).
    void removeObserver(void const* owner);
    // The owner's registrations for `name` (anyName: every name) and, when given, that sender.
    void removeObserver(void const* owner, std::string_view name, std::shared_ptr<Object> const& object = nullptr);
    void removeObserver(Token token);

    void post(std::string_view name, std::shared_ptr<Object> const& object = nullptr);
    void post(std::string_view name, std::shared_ptr<Object> const& object, Value userInfo);

    // Live registrations for `name` (registrations for every name not counted).
    std::size_t observerCount(std::string_view name) const;
    // Every post since the last reset, in order. Kept only after resetForTesting().
    std::vector<PostRecord> postLog() const;
    // Drops every observer and the log, and starts keeping the log.
    void resetForTesting();

private:
    struct State;
    Token add(std::weak_ptr<void const> owner, void const* ownerKey, std::string_view name, std::shared_ptr<Object> const& object, Handler handler);

    std::unique_ptr<State> m_state;
};

} // namespace base
