/*
 * Builds the preset device profiles and holds the current one as a shared pointer to an immutable
 * profile behind a mutex, so a reader keeps a consistent snapshot even when another thread sets a
 * new profile. Network answers combine the profile's own lists and name map with the host lookup
 * in NetworkInterfaces.
 */
#include "platform/base/DeviceProfile.h"

#include "platform/base/Text.h"

#include <mutex>

namespace base {

namespace {

std::mutex& profileMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<DeviceProfile const>& currentProfile()
{
    static std::shared_ptr<DeviceProfile const> profile;
    return profile;
}

} // namespace

Carrier::Carrier(std::string mcc, std::string mnc, std::string name)
    : mobileCountryCode(std::move(mcc))
    , mobileNetworkCode(std::move(mnc))
    , carrierName(std::move(name))
{
}

DeviceProfile DeviceProfile::phone(double screenHeight, std::string systemVersion)
{
    DeviceProfile profile;
    profile.systemVersion = std::move(systemVersion);
    profile.screenHeight = screenHeight;
    // Always 640 pixels wide and twice the height: 480 gives 640x960, 568 gives 640x1136. Each
    // call makes its own Carrier.
    profile.currentMode = PixelSize { 640, screenHeight * 2 };
    profile.hardwareModel = screenHeight > 480 ? "iPhone5,2" : "iPhone4,1";
    profile.carrier = std::make_shared<Carrier>("460", "00", "中国移动");
    return profile;
}

DeviceProfile DeviceProfile::ipod(std::string systemVersion)
{
    // Starts from the 568-point phone, then drops the carrier.
    DeviceProfile profile = phone(568, std::move(systemVersion));
    profile.model = "iPod touch";
    profile.hardwareModel = "iPod5,1";
    profile.carrier = nullptr;
    return profile;
}

DeviceProfile DeviceProfile::tablet(std::string systemVersion)
{
    DeviceProfile profile;
    profile.systemVersion = std::move(systemVersion);
    profile.model = "iPad";
    profile.hardwareModel = "iPad3,4";
    profile.idiom = Idiom::Pad;
    profile.screenWidth = 768;
    profile.screenHeight = 1024;
    // Matches the default scale of 2, which the tablet keeps; it has no carrier.
    profile.currentMode = PixelSize { 1536, 2048 };
    profile.keyboardHeight = 264;
    return profile;
}

std::shared_ptr<DeviceProfile const> DeviceProfile::current()
{
    std::lock_guard lock(profileMutex());
    auto& profile = currentProfile();
    // Made lazily as the default phone on first read.
    if (!profile)
        profile = std::make_shared<DeviceProfile const>(phone());
    return profile;
}

void DeviceProfile::setCurrent(DeviceProfile profile)
{
    std::lock_guard lock(profileMutex());
    currentProfile() = std::make_shared<DeviceProfile const>(std::move(profile));
}

void DeviceProfile::resetForTesting()
{
    setCurrent(phone());
}

double DeviceProfile::systemVersionNumber() const
{
    return toDouble(systemVersion);
}

DeviceRect DeviceProfile::applicationFrame(bool statusBarShown) const
{
    if (!statusBarShown)
        return bounds();
    // With the default 20-point bar on a 568-point screen: origin (0, 20), size 320x548.
    return { 0, statusBarHeight, screenWidth, screenHeight - statusBarHeight };
}

std::optional<std::string> DeviceProfile::wifiSsid(std::string const& interfaceName) const
{
    for (auto const& wifi : wifiInterfaces) {
        // The first interface with the name wins; an unknown name and a known but unjoined
        // interface both give no value.
        if (wifi.name == interfaceName)
            return wifi.ssid;
    }
    return std::nullopt;
}

std::optional<InterfaceAddresses> DeviceProfile::interfaceAddresses(std::string const& name) const
{
    auto mapped = interfaceNames.find(name);
    auto addresses = NetworkInterfaces::lookup(mapped == interfaceNames.end() ? name : mapped->second);
    // Only an address that is present is replaced, and only from version 7 on: "6.1" keeps the
    // host's real address.
    if (addresses && addresses->mac && systemVersionNumber() >= 7)
        addresses->mac = MacAddress { 0x02, 0, 0, 0, 0, 0 };
    return addresses;
}

} // namespace base
