/*
 * Copies the device header, keeping the subclass when copyRecordAs can make one.
 */
#include "framework/Core/KDLogAnalysisBaseHeader.h"

namespace kd {

std::shared_ptr<KDLogAnalysisBaseHeader> KDLogAnalysisBaseHeader::copy() const
{
    auto header = base::copyRecordAs(*this);
    // When copyRecordAs yields nothing, a plain header is made and the listed properties are
    // copied into it.
    if (!header) {
        header = std::make_shared<KDLogAnalysisBaseHeader>();
        base::copyProperties(*this, *header);
    }
    // The carrier is no property, so it is assigned by hand in both paths, and the copy shares the
    // same object.
    header->carrier = carrier;
    return header;
}

} // namespace kd
