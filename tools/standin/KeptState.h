#pragma once

#include "tools/standin/Context.h"

#include <string>

namespace standin {

// One user's state of a route group that the servers keep across their starts (ServerStore).
template<class State>
struct KeptSlot {
    bool restored = false;
    // The record last kept (or restored): what the state was when the store last saw it.
    base::Value kept;
    State state;
};

// Keeps the state's record in the store when it differs from the one last kept.
template<class State>
class KeepWhenChanged {
public:
    KeepWhenChanged(Context& context, char const* file, std::string const& user, KeptSlot<State>& slot)
        : m_context(context)
        , m_file(file)
        , m_user(user)
        , m_slot(slot)
    {
    }
    ~KeepWhenChanged()
    {
        auto record = m_slot.state.record();
        if (record == m_slot.kept)
            return;
        m_context.store().keep(m_file, m_user, record);
        m_slot.kept = std::move(record);
    }
    KeepWhenChanged(KeepWhenChanged const&) = delete;
    KeepWhenChanged& operator=(KeepWhenChanged const&) = delete;

private:
    Context& m_context;
    char const* m_file;
    std::string const& m_user;
    KeptSlot<State>& m_slot;
};

// Context::withUser for a state the servers keep: on its first use the state is restored from
// the record of `user` in the store's `file` (nil when none was kept: the state starts from the
// sample data), and whenever `use` leaves it changed its record is kept there. State has
//     void restore(Context& context, std::string const& user, base::Value const& kept);
//     base::Value record() const; // what is kept, no picture address or other run's detail
// Every use of one State goes through here with the same file.
template<class State, class Use>
auto withKeptUser(Context& context, char const* file, std::string const& user, Use&& use)
{
    return context.withUser<KeptSlot<State>>(user, [&](KeptSlot<State>& slot) {
        if (!slot.restored) {
            slot.restored = true;
            slot.state.restore(context, user, context.store().record(file, user));
            slot.kept = slot.state.record();
        }
        KeepWhenChanged<State> keep(context, file, user, slot);
        return use(slot.state);
    });
}

} // namespace standin
