/*
 * Holds one pending action in shared state, together with a generation counter. The counter tells
 * a deferred clear whether the action it saw is still the current one.
 */
#include "app/web/deal/PendingSignInAction.h"

#include "platform/base/RunLoop.h"

namespace app {

void PendingSignInAction::set(std::function<void()> action)
{
    m_state->action = std::move(action);
    ++m_state->generation;
}

void PendingSignInAction::pageDidAppear()
{
    if (!m_state->action)
        return;
    // The posted clear captures the current generation. Because set and signedIn bump the
    // generation, a stale clear changes nothing, and neither does one that runs after the state is
    // gone.
    base::RunLoop::main().post([weak = std::weak_ptr(m_state), generation = m_state->generation] {
        auto state = weak.lock();
        if (state && state->generation == generation)
            state->action = nullptr;
    });
}

void PendingSignInAction::signedIn()
{
    auto action = std::move(m_state->action);
    m_state->action = nullptr;
    ++m_state->generation;
    if (action)
        action();
}

} // namespace app
