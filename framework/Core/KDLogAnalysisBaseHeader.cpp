#include "framework/Core/KDLogAnalysisBaseHeader.h"

#include "framework/Core/Additions/KDCoderAdditions.h"
#include "platform/base/ClassRegistry.h"

namespace kd {

std::shared_ptr<KDLogAnalysisBaseHeader> KDLogAnalysisBaseHeader::copy() const
{
    auto header = std::dynamic_pointer_cast<KDLogAnalysisBaseHeader>(base::ClassRegistry::shared().create(className()));
    if (!header)
        header = std::make_shared<KDLogAnalysisBaseHeader>();
    header->phoneModel = phoneModel;
    header->systemName = systemName;
    header->resolution = resolution;
    header->carrier = carrier;
    header->appName = appName;
    header->deviceId = deviceId;
    header->partner = partner;
    header->telNum = telNum;
    header->phoneVersion = phoneVersion;
    header->appVersion = appVersion;
    header->networkStatus = networkStatus;
    header->macAddress = macAddress;
    header->platform = platform;
    return header;
}

void KDLogAnalysisBaseHeader::encode(base::KeyedArchiver& coder) const
{
    coder.encodeObject(optionalValue(phoneModel), "phoneModel");
    coder.encodeObject(optionalValue(systemName), "systemName");
    coder.encodeObject(optionalValue(resolution), "resolution");
    coder.encodeObject(optionalValue(appName), "appName");
    coder.encodeObject(optionalValue(deviceId), "deviceId");
    coder.encodeObject(optionalValue(partner), "partner");
    coder.encodeObject(optionalValue(telNum), "telNum");
    coder.encodeObject(optionalValue(phoneVersion), "phoneVersion");
    coder.encodeObject(optionalValue(appVersion), "appVersion");
    coder.encodeInt32(networkStatus, "networkStatus");
    coder.encodeObject(optionalValue(macAddress), "macAddress");
    coder.encodeObject(optionalValue(platform), "platform");
}

void KDLogAnalysisBaseHeader::decode(base::KeyedUnarchiver& coder)
{
    phoneModel = decodeOptionalText(coder, "phoneModel");
    systemName = decodeOptionalText(coder, "systemName");
    resolution = decodeOptionalText(coder, "resolution");
    appName = decodeOptionalText(coder, "appName");
    deviceId = decodeOptionalText(coder, "deviceId");
    partner = decodeOptionalText(coder, "partner");
    telNum = decodeOptionalText(coder, "telNum");
    phoneVersion = decodeOptionalText(coder, "phoneVersion");
    appVersion = decodeOptionalText(coder, "appVersion");
    networkStatus = coder.decodeInt32("networkStatus");
    macAddress = decodeOptionalText(coder, "macAddress");
    platform = decodeOptionalText(coder, "platform");
}

} // namespace kd
