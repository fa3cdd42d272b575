#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <string>

namespace httplib {
struct Request;
}

namespace standin {

class Context;

// The passport's accounts, for other route groups that need to know who a token belongs to:
// the user as the sign-in reply gives it ({"id", "phone_number", "user_name", ...}), or nothing
// for an unknown or signed-out token.
std::optional<base::Value> passportUserByToken(Context& context, std::string const& token);
// The account whose invite code is `inviteCode`, when it is signed in on the device `device` (a
// session the sign-in opened there, not yet ended): how the H5 pages, which carry no token, may
// show an account's own records to the phone that asks.
std::optional<long long> passportUserOnDevice(Context& context, std::string const& inviteCode, std::string const& device);
// The account signed in on the device `device`: a device holds one session at a time, the one
// its last sign-in opened (or renewed), until that session ends.
std::optional<long long> passportUserSignedInOn(Context& context, std::string const& device);

// The passport's session token in the request's cookies, "" when it carries none. The sign-in
// reply sets it for the passport's host name, HTTPS only: the pages and APIs served over HTTPS
// on that host name get it from the phone's cookie store.
std::string passportSessionCookie(httplib::Request const& request);
// The app's page parameters that name the buyer to the H5 pages, as the request carries them:
// "mId" (the invite code) and "deviceId" (see passportUserOnDevice).
base::Dictionary buyerPageParameters(httplib::Request const& request);

} // namespace standin
