/*
 * Keeps a flat list of registrations, each pairing a weak owner, the owner's raw address used as
 * its identity for removal, a property name and a handler kept behind a shared pointer. notify()
 * first drops entries whose owner has expired, copies the entries for the name, then checks each
 * copy against the live list by handler pointer before calling it, so handlers may add or remove
 * registrations during a round.
 */
#include "platform/base/PropertyObservers.h"

#include <algorithm>

namespace base {

void PropertyObservers::add(std::weak_ptr<void const> owner, void const* ownerKey, std::string name, Handler handler)
{
    m_entries.push_back({ std::move(owner), ownerKey, std::move(name), std::make_shared<Handler>(std::move(handler)) });
}

void PropertyObservers::remove(void const* owner, std::string_view name)
{
    std::erase_if(m_entries, [&](Entry const& e) { return e.ownerKey == owner && (name.empty() || e.name == name); });
}

void PropertyObservers::notify(std::string_view name, Value const& oldValue, Value const& newValue)
{
    std::erase_if(m_entries, [](Entry const& e) { return e.owner.expired(); });
    // The copy keeps iteration valid while handlers change m_entries; an entry added during the
    // round is not called in it.
    std::vector<Entry> snapshot;
    std::copy_if(m_entries.begin(), m_entries.end(), std::back_inserter(snapshot), [&](Entry const& e) { return e.name == name; });
    for (auto const& entry : snapshot) {
        auto owner = entry.owner.lock();
        if (!owner)
            continue;
        // Skipped when removed by an earlier observer of this round.
        bool live = std::any_of(m_entries.begin(), m_entries.end(), [&](Entry const& e) { return e.handler == entry.handler; });
        if (live)
            (*entry.handler)(name, oldValue, newValue);
    }
}

std::size_t PropertyObservers::count(std::string_view name) const
{
    return std::count_if(m_entries.begin(), m_entries.end(), [&](Entry const& e) { return e.name == name && !e.owner.expired(); });
}

} // namespace base
