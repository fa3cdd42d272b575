/*
 * Thin wrappers that hand byte buffers to the base library's digest, hex, Base64 and JSON helpers.
 * Each function is stateless and only delegates.
 */
#include "framework/Core/Additions/KDDataAdditions.h"

#include "framework/Core/Additions/KDCoreString.h"
#include "platform/base/Digest.h"

namespace kd {

std::string md5Hash(base::Data const& bytes)
{
    return base::hexText(base::digest(base::DigestAlgorithm::Md5, bytes));
}

std::string sha1Hash(base::Data const& bytes)
{
    return base::hexText(base::digest(base::DigestAlgorithm::Sha1, bytes));
}

std::string base64Encoding(base::Data const& bytes)
{
    return base::base64Encode(bytes);
}

std::optional<base::Data> dataWithBase64EncodedString(std::string_view text)
{
    return base::base64Decode(text);
}

base::Value JSONValue(base::Data const& bytes)
{
    // The view points into the caller's buffer and copies nothing, so the text overload parses the
    // same bytes.
    return JSONValue(std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size()));
}

} // namespace kd
