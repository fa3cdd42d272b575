#pragma once

#include "platform/base/NetworkInterfaces.h"
#include "platform/base/Object.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {

enum class Idiom {
    Phone,
    Pad,
};

// A rectangle in screen points.
struct DeviceRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(DeviceRect const&, DeviceRect const&) = default;
};

struct PixelSize {
    double width = 0;
    double height = 0;
    friend bool operator==(PixelSize const&, PixelSize const&) = default;
};

// The phone's cellular provider. Shared by reference (a copied header keeps the same one) and
// never archived.
class Carrier : public Object {
    BASE_CLASS(Carrier)
public:
    Carrier(std::string mcc, std::string mnc, std::string name);

    std::string mobileCountryCode;
    std::string mobileNetworkCode;
    std::string carrierName;
};

// A Wi-Fi capable interface and the network it is joined to (none when it isn't).
struct WifiInterface {
    std::string name;
    std::optional<std::string> ssid;
};

// The simulated device: what the system tells the app about its hardware, screen and
// networks. The program keeps the default (a 320x568-point phone at scale 2 on system "8.0");
// each test sets the profile it needs. Reads are snapshots, safe from any thread.
struct DeviceProfile {
    std::string systemName = "iPhone OS";
    std::string systemVersion = "8.0";
    std::string model = "iPhone";
    std::string hardwareModel = "iPhone5,2";
    // The phone's language, a BCP 47 tag: the platform's own titles (back, done, cancel, copy)
    // are in it. A Chinese phone, as the app is made for, whatever the host's LANG.
    std::string language = "zh-Hans";
    Idiom idiom = Idiom::Phone;
    double screenWidth = 320;
    double screenHeight = 568;
    double scale = 2;
    // The display's current mode in pixels; absent when the system doesn't tell.
    std::optional<PixelSize> currentMode = PixelSize { 640, 1136 };
    double statusBarHeight = 20;
    double keyboardHeight = 216;
    // How the device is held, numbered as the system numbers it: 0 unknown, 1 portrait, 2 upside
    // down, 3 and 4 landscape (left, right), 5 face up, 6 face down.
    int deviceOrientation = 1;
    bool isDeviceLandscapeOrUnknown() const { return deviceOrientation == 0 || deviceOrientation == 3 || deviceOrientation == 4; }
    std::shared_ptr<Carrier> carrier;
    // The app's interface names mapped to the host's ("en0" -> "*", the host's first one).
    std::map<std::string, std::string> interfaceNames { { "en0", "*" } };
    std::vector<WifiInterface> wifiInterfaces { { "en0", std::nullopt } };

    // The phones: 320x480 or 320x568 points, scale 2.
    static DeviceProfile phone(double screenHeight = 568, std::string systemVersion = "8.0");
    static DeviceProfile ipod(std::string systemVersion = "8.0");
    // A 768x1024-point tablet.
    static DeviceProfile tablet(std::string systemVersion = "8.0");

    static std::shared_ptr<DeviceProfile const> current();
    static void setCurrent(DeviceProfile profile);
    // Back to the default phone.
    static void resetForTesting();

    bool isPad() const { return idiom == Idiom::Pad; }
    // The leading number of the version ("6.1" -> 6.1).
    double systemVersionNumber() const;
    DeviceRect bounds() const { return { 0, 0, screenWidth, screenHeight }; }
    // The bounds less the status bar when it is shown.
    DeviceRect applicationFrame(bool statusBarShown = true) const;
    std::optional<std::string> wifiSsid(std::string const& interfaceName) const;
    // The interface as the system answers: from system 7 on, the hardware address reads
    // 02:00:00:00:00:00 whatever the real one is.
    std::optional<InterfaceAddresses> interfaceAddresses(std::string const& name) const;
};

} // namespace base
