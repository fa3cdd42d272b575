/*
 * Computes digests with OpenSSL's one-shot EVP_Digest and formats bytes as hex or base64 by hand.
 * The text overloads view the text's bytes and pass them to the span versions; the hex helpers
 * chain digest and hexText.
 */
#include "platform/base/Digest.h"

#include <openssl/evp.h>

namespace base {

namespace {

EVP_MD const* evpDigest(DigestAlgorithm algorithm)
{
    switch (algorithm) {
    case DigestAlgorithm::Md5:
        return EVP_md5();
    case DigestAlgorithm::Sha1:
        return EVP_sha1();
    case DigestAlgorithm::Sha512:
        return EVP_sha512();
    }
    // Reached only for a value outside the enum.
    return EVP_md5();
}

constexpr char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of base64Alphabet; -1 for any other character.
int base64Sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// A view over the text's own bytes, nothing copied; valid only while the text is.
std::span<std::uint8_t const> bytesOf(std::string_view text)
{
    return { reinterpret_cast<std::uint8_t const*>(text.data()), text.size() };
}

} // namespace

Data digest(DigestAlgorithm algorithm, std::span<std::uint8_t const> bytes)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failure gives empty data, which the hex helpers turn into the empty text.
    if (!EVP_Digest(bytes.data(), bytes.size(), out, &length, evpDigest(algorithm), nullptr))
        return {};
    return Data(out, out + length);
}

Data digest(DigestAlgorithm algorithm, std::string_view bytes)
{
    return digest(algorithm, bytesOf(bytes));
}

std::string hexText(std::span<std::uint8_t const> bytes, HexCase letters)
{
    char const* digits = letters == HexCase::Lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string md5Hex(std::string_view bytes, HexCase letters)
{
    return hexText(digest(DigestAlgorithm::Md5, bytes), letters);
}

std::string sha1Hex(std::string_view bytes, HexCase letters)
{
    return hexText(digest(DigestAlgorithm::Sha1, bytes), letters);
}

std::string sha512Hex(std::string_view bytes, HexCase letters)
{
    return hexText(digest(DigestAlgorithm::Sha512, bytes), letters);
}

std::string base64Encode(std::span<std::uint8_t const> bytes)
{
    std::string out;
    // Four characters per started group of three bytes: 4 bytes reserve (4 + 2) / 3 x 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += base64Alphabet[(group >> 18) & 63];
        out += base64Alphabet[(group >> 12) & 63];
        out += base64Alphabet[(group >> 6) & 63];
        out += base64Alphabet[group & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 0)
        return out;
    // The last one or two bytes are filled with zero bits: one byte 0x4D gives sextets 19 and 16,
    // "TQ", then "=="; two bytes give three characters and one "=".
    std::uint32_t group = bytes[i] << 16;
    if (rest == 2)
        group |= bytes[i + 1] << 8;
    out += base64Alphabet[(group >> 18) & 63];
    out += base64Alphabet[(group >> 12) & 63];
    out += rest == 2 ? base64Alphabet[(group >> 6) & 63] : '=';
    out += '=';
    return out;
}

std::string base64Encode(std::string_view bytes)
{
    return base64Encode(bytesOf(bytes));
}

std::optional<Data> base64Decode(std::string_view text)
{
    Data out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int count = 0;
    for (char c : text) {
        // "=" is skipped wherever it stands, so padding is neither required nor checked.
        if (c == '=' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
            continue;
        int sextet = base64Sextet(c);
        if (sextet < 0)
            return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(sextet);
        if (++count < 4)
            continue;
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        out.push_back(static_cast<std::uint8_t>(group >> 8));
        out.push_back(static_cast<std::uint8_t>(group));
        group = 0;
        count = 0;
    }
    if (count == 1)
        return std::nullopt;
    // Left-over sextets hold 12 or 18 bits; their last 4 or 2 bits are the encoder's zero fill.
    // "TQ" gives group 19 x 64 + 16 = 1232, and 1232 >> 4 = 77, the byte 0x4D.
    if (count == 2)
        out.push_back(static_cast<std::uint8_t>(group >> 4));
    if (count == 3) {
        out.push_back(static_cast<std::uint8_t>(group >> 10));
        out.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return out;
}

} // namespace base
