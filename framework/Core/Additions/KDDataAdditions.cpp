#include "framework/Core/Additions/KDDataAdditions.h"

#include "platform/base/Digest.h"
#include "platform/base/Json.h"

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
    std::optional<base::Value> parsed = base::parseJson(bytes);
    return parsed ? std::move(*parsed) : base::Value();
}

} // namespace kd
