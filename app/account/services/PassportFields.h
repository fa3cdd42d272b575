#pragma once

#include <optional>
#include <string>

namespace base {
class Dictionary;
class Value;
}

namespace app {

// What the account screens put into their passport requests and what signing out forgets,
// shared by the sign-in, registration, password and sign-out paths. Main thread only.
namespace passport {

enum class DeviceId {
    Omitted,
    Included,
};

// Appends the fields every passport request carries about the app: "version", "app",
// "platform" ("iPhone") and "channel", each only when known, then "deviceId" when asked for
// and known.
void addClientFields(base::Dictionary& params, DeviceId deviceId);
// The passport domain the app signs in to, from the app's configuration.
base::Value signInDomain();
// The client fields followed by "domain": all a session request needs besides its own.
base::Dictionary sessionFields(DeviceId deviceId);
// Forgets the signed-in user on this device (the user, the sign-in date, the Taobao account,
// the grade and the favourite ids in memory), stores the state and drops the session cookies.
void forgetSignedInUser();
// The favourites changed: a deal was made a favourite or no longer one, or the signed-in user
// changed (posted here with no object and no userInfo). The lists redraw their hearts from the
// favourite ids.
inline constexpr char const* favoriteDealDidChangeNotification = "VelmoFavoriteDealDidChangeNotification";

// After a sign-in or a registration has made a user the app state's, in place of the account
// `userIdBefore` (none when signed out): the favourite ids in memory become that account's stored
// lists (none where it has none stored), never what another account left there, and the account
// gets its favourites synchroniser. A favourite marked next is added to the account's own lists.
// Then, unless the same account was signed in before (a registration's own sign-in after it),
// favoriteDealDidChangeNotification tells the lists drawn before that the user changed, once.
void loadSignedInUserFavorites(std::optional<std::string> const& userIdBefore);

} // namespace passport

} // namespace app
