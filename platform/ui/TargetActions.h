#pragma once

#include "platform/base/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

// The target-action pairs of a control, bar item or gesture recogniser. A target is held weakly:
// once it is gone its actions no longer run. An action added without a target always runs.
// `events` is a bit mask of the sender's own events (0 for senders without events).
template<typename Sender>
class TargetActions {
public:
    using Action = std::function<void(Sender& sender)>;

    void add(std::shared_ptr<base::Object> const& target, Action action, unsigned events = 0)
    {
        m_entries.push_back({ target, target != nullptr, std::move(action), events });
    }
    template<typename T>
    void add(std::shared_ptr<T> const& target, void (T::*method)(Sender&), unsigned events = 0)
    {
        std::weak_ptr<T> weak = target;
        add(
            target, [weak, method](Sender& sender) {
                if (auto self = weak.lock())
                    (self.get()->*method)(sender);
            },
            events);
    }
    template<typename T>
    void add(std::shared_ptr<T> const& target, void (T::*method)(), unsigned events = 0)
    {
        std::weak_ptr<T> weak = target;
        add(
            target, [weak, method](Sender&) {
                if (auto self = weak.lock())
                    (self.get()->*method)();
            },
            events);
    }
    // Removes the target's actions for `events` (all of them when `events` is 0); a null target
    // removes every action for those events.
    void remove(base::Object const* target, unsigned events = 0)
    {
        std::erase_if(m_entries, [&](Entry const& e) {
            bool sameTarget = !target || (e.hasTarget && e.target.lock().get() == target);
            return sameTarget && (!events || (e.events & events));
        });
    }
    // Runs the actions registered for any bit of `event`, in the order they were added.
    void send(Sender& sender, unsigned event = 0) const
    {
        auto entries = m_entries;
        for (auto const& e : entries) {
            if (event && !(e.events & event))
                continue;
            if (e.hasTarget && e.target.expired())
                continue;
            e.action(sender);
        }
    }
    bool has(unsigned event = 0) const
    {
        for (auto const& e : m_entries) {
            if (!event || (e.events & event))
                return true;
        }
        return false;
    }
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::weak_ptr<base::Object> target;
        bool hasTarget;
        Action action;
        unsigned events;
    };
    std::vector<Entry> m_entries;
};

} // namespace ui
