#pragma once

#include "platform/base/Forward.h"

#include <string>

namespace mirelle {

// What `route` opens of the app's storyboard scenes, and with what: a page a person can use and
// leave, shown as the app shows it, or a refusal naming the road that opens it (a tab of the home
// screen, a page that needs a record only the app makes, a sheet a page raises over itself).
// `route` is a tester's entry: it opens nothing the app's own roads don't show.

// The route `route` names as "Storyboard@Scene" (a storyboard alone names its initial scene);
// "" when it names no scene of the app's storyboards.
std::string sceneOfRoute(std::string const& route);

// Why `route` doesn't open `scene` (as sceneOfRoute gives it) with `params`, as one line after
// "route: " ("" when it does): the road that opens the page instead; a parameter the page can't
// show anything without; one it doesn't read, or one only the app makes.
std::string routeRefusal(std::string const& scene, base::Dictionary const& params);

// Whether the page of `scene` is presented full-screen over the page it opens from, as it is made
// to be (its own close button dismisses it), rather than pushed.
bool routePresents(std::string const& scene);

} // namespace mirelle
