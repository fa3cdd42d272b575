#pragma once

#include "platform/base/Forward.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace base {

enum class DigestAlgorithm { Md5,
    Sha1,
    Sha512 };
enum class HexCase { Lower,
    Upper };

// The raw digest of the bytes (16, 20 or 64 bytes).
Data digest(DigestAlgorithm algorithm, std::span<std::uint8_t const> bytes);
Data digest(DigestAlgorithm algorithm, std::string_view bytes);

// Two hex digits per byte, in order ("%02x" or "%02X" per byte).
std::string hexText(std::span<std::uint8_t const> bytes, HexCase letters = HexCase::Lower);

// Hex digests of bytes given as text (any bytes, not only UTF-8): 32, 40 and 128 digits.
std::string md5Hex(std::string_view bytes, HexCase letters = HexCase::Lower);
std::string sha1Hex(std::string_view bytes, HexCase letters = HexCase::Lower);
std::string sha512Hex(std::string_view bytes, HexCase letters = HexCase::Lower);

// Base64 with the standard alphabet and "=" padding; the empty text for no bytes.
std::string base64Encode(std::span<std::uint8_t const> bytes);
std::string base64Encode(std::string_view bytes);
// Skips white space and every "="; no value when any other character is outside the alphabet
// or when the last group holds a single character (it can't make a byte).
std::optional<Data> base64Decode(std::string_view text);

} // namespace base
