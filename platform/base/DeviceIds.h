#pragma once

#include <string>

namespace base {

// The device's identifiers. The install-independent id (the "openudid") is made once and kept
// in the device folder, outside the app's sandbox, so it survives a reinstall. The advertising
// id is a UUID text kept there too, with the user's tracking switch. Tests inject all of them.
// Safe from any thread.
class DeviceIds {
public:
    // 40 lower-case hex digits, made and stored on first use.
    static std::string openUdid();
    // Upper-case UUID text, made and stored on first use.
    static std::string advertisingId();
    static bool isAdvertisingTrackingEnabled();

    static void setOpenUdid(std::string id);
    static void setAdvertisingId(std::string id);
    static void setAdvertisingTrackingEnabled(bool enabled);

    // MIRELLE_DEVICE_DIR, else $XDG_DATA_HOME/mirelle-device, else ~/.local/share/mirelle-device.
    static std::string defaultFolder();
    static std::string folder();
    static void setFolder(std::string folder);
    // Forgets injected ids and the folder; tracking back on.
    static void resetForTesting();
};

} // namespace base
