#include "framework/share/KDShareVo.h"

#include "platform/base/ClassRegistry.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/PropertyTable.h"

namespace kd {

std::shared_ptr<KDShareVo> KDShareVo::copy() const
{
    auto made = base::ClassRegistry::shared().createAs<KDShareVo>(className());
    if (!made)
        made = std::make_shared<KDShareVo>();
    base::copyProperties(*this, *made);
    return made;
}

void KDShareVo::encode(base::KeyedArchiver& archiver) const
{
    archiver.encodeProperties(*this);
}

void KDShareVo::decode(base::KeyedUnarchiver& unarchiver)
{
    unarchiver.decodeProperties(*this);
    // NOTE: the flag is not archived and an unarchived record leaves it off.
    needAppendDostraDownload = false;
}

} // namespace kd
