/*
 * Turns a password into a salted PBKDF2-HMAC-SHA256 record and checks a password against such a
 * record. hashPassword draws a random salt, takes the round count from the environment and writes
 * salt and hash as hex in a dictionary. passwordMatches reads those fields back, decodes the hex
 * and derives again with the kept salt and rounds. Both use the same derive step, so a record made
 * with any allowed round count still checks after the default changes.
 */
#include "tools/standin/PasswordHash.h"

#include "platform/base/Digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace standin {

namespace {

constexpr char const* hashScheme = "pbkdf2-sha256";
// The rounds a new hash takes, unless MIRELLE_STANDIN_HASH_ROUNDS says otherwise; a kept hash
// says its own.
constexpr long long defaultHashRounds = 600000;
constexpr long long mostRounds = 10000000;

long long hashRounds()
{
    // An unset or empty variable, trailing text such as "5000x", or a value below 1 or above
    // mostRounds falls back to the default; "5000" gives 5000.
    char const* const set = std::getenv("MIRELLE_STANDIN_HASH_ROUNDS");
    if (!set || !*set)
        return defaultHashRounds;
    char* end = nullptr;
    long long const rounds = std::strtoll(set, &end, 10);
    return *end == '\0' && rounds >= 1 && rounds <= mostRounds ? rounds : defaultHashRounds;
}
constexpr std::size_t saltBytes = 16;
constexpr std::size_t hashBytes = 32;

std::optional<std::vector<std::uint8_t>> bytesOfHex(std::string const& text)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    // Only digits and lowercase letters are read, so "0A" or an odd length such as "abc" gives
    // nullopt; "" gives an empty vector, which passwordMatches turns down for the salt.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t at = 0; at < text.size(); at += 2) {
        int const high = digit(text[at]);
        int const low = digit(text[at + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::optional<std::array<std::uint8_t, hashBytes>> derive(std::string const& password, std::vector<std::uint8_t> const& salt, long long rounds)
{
    std::array<std::uint8_t, hashBytes> hash {};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
            static_cast<int>(rounds), EVP_sha256(), static_cast<int>(hash.size()), hash.data())
        != 1)
        return std::nullopt;
    return hash;
}

} // namespace

base::Value hashPassword(std::string const& password)
{
    std::vector<std::uint8_t> salt(saltBytes);
    // A failed draw or derivation answers a nil Value, which passwordMatches turns down because it
    // is no dictionary.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return {};
    auto const rounds = hashRounds();
    auto hash = derive(password, salt, rounds);
    if (!hash)
        return {};
    return base::Dictionary {
        { "scheme", hashScheme },
        { "rounds", rounds },
        { "salt", base::hexText(salt) },
        { "hash", base::hexText(*hash) },
    };
}

bool passwordMatches(base::Value const& kept, std::string const& password)
{
    if (!kept.isDictionary() || kept["scheme"].toText() != hashScheme)
        return false;
    auto const rounds = kept["rounds"].toInt64();
    auto salt = bytesOfHex(kept["salt"].toText());
    auto expected = bytesOfHex(kept["hash"].toText());
    // The rounds bound is the same range hashRounds allows, so the int cast in derive holds it,
    // and the size check keeps the comparison below within both buffers.
    if (rounds < 1 || rounds > mostRounds || !salt || salt->empty() || !expected || expected->size() != hashBytes)
        return false;
    auto hash = derive(password, *salt, rounds);
    // CRYPTO_memcmp takes the same time wherever the bytes first differ.
    return hash && CRYPTO_memcmp(hash->data(), expected->data(), hashBytes) == 0;
}

} // namespace standin
