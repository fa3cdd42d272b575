#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <optional>
#include <string>

namespace kd {

// The error value every failure callback receives: the HTTP status (0 when no reply came) or a
// server's own code, a message, the parsed body of a 4xx reply, and whether it was cancelled.
struct KDErrorDescription : base::Object {
    BASE_CLASS(KDErrorDescription)
public:
    int errorCode = 0;
    std::optional<std::string> errorMessage;
    base::Value userInfo;
    bool isCancelled = false;
    std::optional<std::string> urlString;
    std::optional<std::string> tag;
};

} // namespace kd
