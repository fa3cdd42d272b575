#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

// The signed-in user. The app state holds one (none means signed out) and archives it; sign-in
// and registration make it from the passport's reply. Used on the main thread.
//
// The password the user typed is kept in memory for the session only: the archive never
// holds it.
struct KDUserVo : base::Object {
    BASE_CLASS(KDUserVo)
public:
    // A numeric passport id is kept as its decimal text.
    std::optional<std::string> userId;
    std::optional<std::string> name;
    std::optional<std::string> email;
    std::optional<std::string> password;
    // 1 not activated, 2 activated, 0 in a fresh record.
    std::int32_t userStatus = 0;
    std::optional<base::Date> lastLoginTime;
    // Empty when no phone is bound.
    std::optional<std::string> phone;
    // The passport access token.
    std::optional<std::string> token;
    std::optional<std::string> inviteCode;
    // Archived as "stringUsedForLogin".
    std::optional<std::string> nameForLogin;
    bool hasCampusInformation = false;
    std::optional<std::string> campusCode;

    // A new user from the passport's sign-in or sign-up reply, stamped now; the caller sets
    // the password the user typed.
    static std::shared_ptr<KDUserVo> convertJSONToUser(base::Value const& reply);

    // A copy of the identity, password, state, phone, token, codes and sign-in time; the
    // campus fields start empty in the copy.
    std::shared_ptr<KDUserVo> copy() const;
};

BASE_PROPERTIES(KDUserVo, base::Object, userId, name, email, password, userStatus, lastLoginTime, phone, token, inviteCode, nameForLogin, hasCampusInformation, campusCode);
BASE_PROPERTY_RULES(KDUserVo, { .notArchived = { "password" }, .notCopied = { "hasCampusInformation", "campusCode" }, .archiveKeys = { { "nameForLogin", "stringUsedForLogin" } }, .notPrinted = { "password", "token" } });

} // namespace app
