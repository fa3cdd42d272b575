/*
 * Tests the simulated device profiles: model names, screen sizes at scale 2 with a 20-point status
 * bar, whether a carrier is present, and the standard profile restored by reset. Interface
 * addresses are checked for the hardware address being replaced from system 7.0 on, and the host's
 * loopback is read for real. The device ids are kept in a folder apart from the sandbox. They
 * survive a wiped sandbox and are replaced when their file is damaged.
 */
#include "platform/base/DeviceIds.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/base/Sandbox.h"
#include "tests/support/TestFixture.h"

#include <regex>
#include <sys/stat.h>

using base::DeviceIds;
using base::DeviceProfile;

namespace {

using DeviceTest = testing_support::MirelleTest;

TEST_F(DeviceTest, ProfilesDescribeTheSimulatedDevices)
{
    struct Case {
        DeviceProfile profile;
        char const* model;
        char const* hardwarePrefix;
        bool pad;
        base::DeviceRect bounds;
        bool hasCarrier;
    };
    // phone takes the screen height in points and the system version, and only the phones have a
    // carrier.
    Case const cases[] = {
        { DeviceProfile::phone(480, "5.0"), "iPhone", "iPhone", false, { 0, 0, 320, 480 }, true },
        { DeviceProfile::phone(568, "6.1"), "iPhone", "iPhone", false, { 0, 0, 320, 568 }, true },
        { DeviceProfile::ipod("7.0"), "iPod touch", "iPod", false, { 0, 0, 320, 568 }, false },
        { DeviceProfile::tablet("6.0"), "iPad", "iPad", true, { 0, 0, 768, 1024 }, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.model);
        DeviceProfile::setCurrent(c.profile);
        auto device = DeviceProfile::current();
        EXPECT_EQ(device->model, c.model);
        EXPECT_TRUE(device->hardwareModel.starts_with(c.hardwarePrefix)) << device->hardwareModel;
        EXPECT_EQ(device->isPad(), c.pad);
        EXPECT_EQ(device->bounds(), c.bounds);
        // currentMode is the pixel size, twice the bounds. applicationFrame leaves the top 20
        // points for the status bar, so a height of 568 becomes 548, starting at y 20.
        EXPECT_EQ(device->currentMode, (base::PixelSize { c.bounds.width * 2, c.bounds.height * 2 }));
        EXPECT_EQ(device->applicationFrame(), (base::DeviceRect { 0, 20, c.bounds.width, c.bounds.height - 20 }));
        EXPECT_EQ(device->carrier != nullptr, c.hasCarrier);
    }

    // Reset gives the standard profile: an 8.0 phone of 320 by 568 at scale 2, no Wi-Fi name for
    // en0, and a carrier.
    DeviceProfile::resetForTesting();
    auto standard = DeviceProfile::current();
    EXPECT_EQ(standard->systemVersion, "8.0");
    EXPECT_EQ(standard->bounds(), (base::DeviceRect { 0, 0, 320, 568 }));
    EXPECT_EQ(standard->scale, 2);
    EXPECT_EQ(standard->keyboardHeight, 216);
    EXPECT_EQ(standard->wifiSsid("en0"), std::nullopt);
    EXPECT_EQ(standard->carrier->mobileCountryCode, "460");
}

TEST_F(DeviceTest, InterfaceAddressesHideTheHardwareAddressFromSystemSeven)
{
    struct Case {
        char const* system;
        base::MacAddress mac;
    };
    // Before 7.0, en0 reports the hardware address. From 7.0 on, a fixed placeholder address takes
    // its place.
    Case const cases[] = {
        { "5.0", { 0x3C, 0x07, 0x54, 0x12, 0xAB, 0xCD } },
        { "6.1", { 0x3C, 0x07, 0x54, 0x12, 0xAB, 0xCD } },
        { "7.0", { 0x02, 0, 0, 0, 0, 0 } },
        { "8.0", { 0x02, 0, 0, 0, 0, 0 } },
    };
    for (auto const& c : cases) {
        DeviceProfile::setCurrent(DeviceProfile::phone(568, c.system));
        auto en0 = DeviceProfile::current()->interfaceAddresses("en0");
        ASSERT_TRUE(en0 && en0->mac) << c.system;
        EXPECT_EQ(*en0->mac, c.mac) << c.system;
        EXPECT_EQ(en0->ipv4, (std::vector<std::string> { "192.168.1.23" }));
    }
    // en1 doesn't exist on the simulated device.
    EXPECT_FALSE(DeviceProfile::current()->interfaceAddresses("en1"));

    // The host's own interfaces, read for real: the loopback always has its address.
    base::NetworkInterfaces::setProvider(nullptr);
    // With no provider set, lookup reads the host; "lo" is the Linux loopback name.
    auto loopback = base::NetworkInterfaces::lookup("lo");
    ASSERT_TRUE(loopback);
    EXPECT_EQ(loopback->ipv4, (std::vector<std::string> { "127.0.0.1" }));
    EXPECT_FALSE(base::NetworkInterfaces::lookup("no-such-interface0"));
}

TEST_F(DeviceTest, TheInstallIdSurvivesAReinstallAndIdsHaveTheirForms)
{
    // The reset comes before setFolder so the ids come from this test's folder.
    DeviceIds::resetForTesting();
    auto folder = (tempRoot() / "device").string();
    DeviceIds::setFolder(folder);
    auto id = DeviceIds::openUdid();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{40}"))) << id;
    auto advertising = DeviceIds::advertisingId();
    // An upper-case UUID whose version digit is 4 and whose variant digit is 8, 9, A or B, the
    // form of a random UUID.
    EXPECT_TRUE(std::regex_match(advertising, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << advertising;
    struct stat info { };
    ASSERT_EQ(::stat((folder + "/openudid").c_str(), &info), 0);
    // The id file can be read and written by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Reinstall: the app's sandbox is wiped and the process starts again.
    base::FileManager::remove(base::Sandbox::root());
    base::Sandbox::setRoot((tempRoot() / "reinstalled").string());
    DeviceIds::resetForTesting();
    DeviceIds::setFolder(folder);
    EXPECT_EQ(DeviceIds::openUdid(), id);
    EXPECT_EQ(DeviceIds::advertisingId(), advertising);

    // A damaged id file is replaced by a fresh id.
    ASSERT_TRUE(base::FileManager::writeAtomically(folder + "/openudid", "short"));
    DeviceIds::setFolder(folder);
    auto fresh = DeviceIds::openUdid();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 40u);

    DeviceIds::setAdvertisingTrackingEnabled(false);
    EXPECT_FALSE(DeviceIds::isAdvertisingTrackingEnabled());
}

} // namespace
