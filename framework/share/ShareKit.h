#pragma once

#include "platform/base/Object.h"

namespace kd {

// A leftover of the share library's early days: logs a trimmed sample text and its digest.
// Nothing in the app makes one.
class ShareKit : public base::Object {
    BASE_CLASS(ShareKit)
public:
    void printStr() const;
};

} // namespace kd
