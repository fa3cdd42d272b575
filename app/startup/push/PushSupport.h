#pragma once

#include <string>

namespace base {
class Dictionary;
}

namespace ui {
class Application;
}

namespace app {

class KDApnsApi;

// What the two push managers share: where their push service points, what a device-token
// report carries and how the badge is cleared. Main thread only.
namespace push {

// Points the push service's token and sign-in/out calls at the host of `role`.
void pointAt(KDApnsApi& api, char const* role);
// The fields of a device-token report: the device, token, product, model, whether messages
// are wanted ("recievemsg" "0" when the user declined them), the user's role and type, and
// the user's id when someone is signed in.
// NOTE: a device id or product the app state lacks goes out empty.
base::Dictionary deviceTokenFields(std::string const& token, bool declined);
// Clears the badge; with `fore` the badge is then set to 1 and back to 0 once more.
void clearBadge(ui::Application& application, bool fore);

} // namespace push

} // namespace app
