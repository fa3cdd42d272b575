#pragma once

#include "platform/base/Value.h"

#include <string>

namespace standin {

// A password as the servers keep it: never the password, but a PBKDF2-HMAC-SHA256 hash of it with
// a random salt, as {"scheme": "pbkdf2-sha256", "rounds", "salt", "hash"} (hex). Hashing takes
// a good part of a second on purpose: call these outside any lock other requests wait for.
// MIRELLE_STANDIN_HASH_ROUNDS sets the rounds of new hashes (600,000 by default; the tests take
// fewer, since they check what is kept, not what a guess costs).
base::Value hashPassword(std::string const& password);
// Whether `password` is the one `kept` (from hashPassword) was made from; false for a record
// of another form.
bool passwordMatches(base::Value const& kept, std::string const& password);

} // namespace standin
