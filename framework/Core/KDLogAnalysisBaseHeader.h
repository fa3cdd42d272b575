#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace base {
class Carrier;
}

namespace kd {

// The device and the app build as every request's User-Agent, the usage log and the device
// parameters of services and pages describe them. The app state owns the shared header; the
// usage log builds one of its own. A plain value, used on the main thread.
struct KDLogAnalysisBaseHeader : base::Object {
    BASE_CLASS(KDLogAnalysisBaseHeader)
public:
    std::optional<std::string> phoneModel;
    std::optional<std::string> systemName;
    // "<width>*<height>" in points.
    std::optional<std::string> resolution;
    // The phone's cellular provider, shared by copies and never archived.
    std::shared_ptr<base::Carrier> carrier;
    std::optional<std::string> appName;
    std::optional<std::string> deviceId;
    std::optional<std::string> partner;
    std::optional<std::string> telNum;
    std::optional<std::string> phoneVersion;
    std::optional<std::string> appVersion;
    std::int32_t networkStatus = 0;
    std::optional<std::string> macAddress;
    std::optional<std::string> platform;

    // A header of the receiver's class with every field copied, the carrier by reference.
    std::shared_ptr<KDLogAnalysisBaseHeader> copy() const;
};

// The carrier is no property: never archived, and copy() shares it.
BASE_PROPERTIES(KDLogAnalysisBaseHeader, base::Object, phoneModel, systemName, resolution, appName, deviceId, partner, telNum,
    phoneVersion, appVersion, networkStatus, macAddress, platform);

} // namespace kd
