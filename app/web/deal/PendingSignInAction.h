#pragma once

#include <functional>
#include <memory>

namespace app {

// What a signed-out user asked a page for (adding a favourite), run by the next sign-in, once.
// The page appearing again drops it, but only after that turn: when the router's login page
// closes, the page under it appears first and the login page tells of the sign-in just after, in
// the completion of its dismissal; the action must still be there then. Main thread only.
class PendingSignInAction {
public:
    void set(std::function<void()> action);
    bool isSet() const { return static_cast<bool>(m_state->action); }
    // The page has appeared: the action goes at the end of this turn of the run loop, unless a
    // sign-in runs it first or another action takes its place.
    void pageDidAppear();
    // A sign-in succeeded: runs the action, if any, and forgets it.
    void signedIn();

private:
    struct State {
        std::function<void()> action;
        unsigned generation = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace app
