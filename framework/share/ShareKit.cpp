/*
 * Logs a fixed sample text after trimming, together with the md5 digest of the trimmed text.
 */
#include "framework/share/ShareKit.h"

#include "framework/Core/Additions/KDCoreString.h"
#include "platform/base/Log.h"

namespace kd {

void ShareKit::printStr() const
{
    auto trimmed = trim(" nice m ");
    base::logLine("trim=" + trimmed + ", md5=" + md5(trimmed));
}

} // namespace kd
