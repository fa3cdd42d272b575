/*
 * Checks the kd device and UI helpers against a fixture that can set the device profile, the
 * status-bar orientation, the network-interface provider and the log sink. Most tests loop over a
 * table of cases. They set the global profile at the top of each pass because the helpers read it
 * on every call rather than take it as an argument. TearDown clears the interface provider and the
 * log sink so one test's stubs cannot reach the next. Other tests cover layer insertion, image
 * decoding, executable-name detection, colour images, PKCS#12 identity import and alerts.
 */
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/Core/Utilities/KDCoreUtil.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/base/Bundle.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/net/Identity.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Transaction.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestFixture.h"

#include <filesystem>

namespace {

using base::DeviceProfile;
using kd::InterfaceOrientation;

// Adds orientation and network-interface stubs on top of the shared test fixture. What they set is
// process-wide, so TearDown must undo it.
class KDDeviceFunctionsTest : public testing_support::MirelleTest {
protected:
    void TearDown() override
    {
        // Cleared before the base TearDown so a stubbed answer set by useInterfaces cannot leak
        // into the next test.
        base::NetworkInterfaces::setProvider(nullptr);
        base::setLogSink({});
        MirelleTest::TearDown();
    }

    static void hold(InterfaceOrientation orientation)
    {
        // The helpers under test read orientation from the status bar, so the enum is stored there
        // as its integer value.
        ui::Application::shared().setStatusBarOrientation(static_cast<int>(orientation));
    }

    static void useInterfaces(std::optional<base::InterfaceAddresses> answer)
    {
        // The lambda copies answer and ignores the interface name, so every name gets the same
        // reply. An empty optional makes the lookup fail, which WifiAddressesAndHardwareAddress
        // relies on.
        base::NetworkInterfaces::setProvider([answer](std::string const&) { return answer; });
    }
};

TEST_F(KDDeviceFunctionsTest, SystemVersionsCompareNumerically)
{
    // Each case pairs the system version on the profile with the version asked. The parts compare
    // as numbers, so 10.0 is above 9.3, and 7.0 counts as at least 7.
    struct Case {
        std::string system, asked;
        bool atLeast;
    } const cases[] = {
        { "7.0.4", "7.0", true },
        { "7.0", "7", true },
        { "9.3", "10.0", false },
        { "10.0", "9.3", true },
        { "6.1", "7", false },
        { "8.0", "8.0", true },
    };
    for (auto const& c : cases) {
        DeviceProfile::setCurrent(DeviceProfile::phone(568, c.system));
        EXPECT_EQ(kd::isSystemVersionAtLeast(c.asked), c.atLeast) << c.system << " >= " << c.asked;
        // Of the listed systems only 6.1 starts with '6', so it alone must report false here.
        EXPECT_EQ(kd::isIOS7OrLater(), c.system[0] != '6') << c.system;
    }
}

TEST_F(KDDeviceFunctionsTest, GeometryFollowsDeviceAndOrientation)
{
    struct Case {
        char const* device;
        InterfaceOrientation orientation;
        double barHeight;
        double orientedWidth; // of 768 x 1024
        ui::Rect screen;
        ui::Rect padFrame; // of (10, 20, 768, 1024)
        // Only the pad cases accept PortraitUpsideDown, while LandscapeLeft is accepted in every
        // case. padFrame is empty except in pad landscape, where width and height swap and the
        // origin stays.
        bool upsideDownTurns;
    } const cases[] = {
        { "phone", InterfaceOrientation::Portrait, 44, 768, { 0, 0, 320, 568 }, {}, false },
        { "phone", InterfaceOrientation::LandscapeLeft, 33, 768, { 0, 0, 320, 568 }, {}, false },
        { "phone", InterfaceOrientation::Unknown, 44, 768, { 0, 0, 320, 568 }, {}, false },
        { "pad", InterfaceOrientation::Portrait, 44, 768, { 0, 0, 768, 1024 }, {}, true },
        { "pad", InterfaceOrientation::LandscapeRight, 44, 1024, { 0, 0, 1024, 768 }, { 10, 20, 1024, 768 }, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(int(c.orientation)));
        // The string picks the profile. phone() with no arguments gives the 320 x 568 screen seen
        // in the expected bounds.
        DeviceProfile::setCurrent(c.device == std::string("pad") ? DeviceProfile::tablet() : DeviceProfile::phone());
        hold(c.orientation);
        EXPECT_EQ(kd::navigationBarHeight(), c.barHeight);
        EXPECT_EQ(kd::orientedWidth(768, 1024), c.orientedWidth);
        // Width and height always add up to 768 + 1024 = 1792, so the height is derived rather
        // than listed. For example, pad landscape gives 1792 - 1024 = 768.
        EXPECT_EQ(kd::orientedHeight(768, 1024), 1792 - c.orientedWidth);
        EXPECT_EQ(kd::screenBoundsForOrientation(), c.screen);
        EXPECT_EQ(kd::padLandscapeFrame({ 10, 20, 768, 1024 }), c.padFrame);
        EXPECT_EQ(kd::shouldAutorotateToOrientation(InterfaceOrientation::PortraitUpsideDown), c.upsideDownTurns);
        EXPECT_TRUE(kd::shouldAutorotateToOrientation(InterfaceOrientation::LandscapeLeft));
    }
    DeviceProfile::setCurrent(DeviceProfile::phone());
    hold(InterfaceOrientation::Unknown);
    // With the phone profile and Unknown held, the current orientation is expected to come back as
    // PortraitUpsideDown, not Unknown.
    EXPECT_EQ(kd::currentInterfaceOrientation(), InterfaceOrientation::PortraitUpsideDown);
    // 7 is outside the named orientations and must be refused.
    EXPECT_FALSE(kd::shouldAutorotateToOrientation(InterfaceOrientation(7)));
}

TEST_F(KDDeviceFunctionsTest, ScreensAndMachines)
{
    struct Case {
        DeviceProfile profile;
        bool tall;
        double margin;
        // A 20-point status bar and the 44-point bar come off the screen height: 480 - 64 = 416,
        // 568 - 64 = 504, and 1024 - 64 = 960 on the tablet.
        ui::Rect content; // the application frame less a 44-point bar
        std::string machine;
    } const cases[] = {
        { DeviceProfile::phone(480), false, 9, { 0, 0, 320, 416 }, "iPhone4,1" },
        { DeviceProfile::phone(568), true, 9, { 0, 0, 320, 504 }, "iPhone5,2" },
        { DeviceProfile::tablet(), false, 42, { 0, 0, 768, 960 }, "iPad3,4" },
    };
    for (auto const& c : cases) {
        DeviceProfile::setCurrent(c.profile);
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(kd::isTallPhoneScreen(), c.tall);
        // The margin doubles as the pad flag, since 42 appears only in the tablet case.
        EXPECT_EQ(kd::isPad(), c.margin == 42);
        EXPECT_EQ(kd::groupedCellMargin(), c.margin);
        EXPECT_EQ(kd::contentFrameBelowNavigationBar(), c.content);
        EXPECT_EQ(kd::hardwareMachineName(), c.machine);
    }
    DeviceProfile::setCurrent(DeviceProfile::phone());
    // Hiding the status bar gives its 20 points back: 568 - 44 = 524 instead of 504.
    ui::Application::shared().setStatusBarHidden(true);
    EXPECT_EQ(kd::contentFrameBelowNavigationBar(), (ui::Rect { 0, 0, 320, 524 })) << "no status bar";
}

TEST_F(KDDeviceFunctionsTest, SublayerJoinsWithActionsOff)
{
    auto layer = ui::Layer::create();
    auto line = ui::Layer::create();
    kd::addSublayerWithoutAnimation(layer, line);
    ASSERT_EQ(layer->sublayers().size(), 1u);
    EXPECT_EQ(layer->sublayers().front(), line);
    // Exactly one committed transaction is expected for the insertion, and it must have actions
    // disabled.
    ASSERT_EQ(ui::Transaction::commits().size(), 1u);
    EXPECT_TRUE(ui::Transaction::commits().front().disableActions);
}

TEST_F(KDDeviceFunctionsTest, WifiAddressesAndHardwareAddress)
{
    std::vector<std::string> logged;
    base::setLogSink([&](std::string_view line) { logged.emplace_back(line); });
    // With system 6.1 the stubbed hardware address comes through. After the switch to 7.0 a fixed
    // 02:00:00:00:00:00 is expected instead.
    DeviceProfile::setCurrent(DeviceProfile::phone(568, "6.1"));

    useInterfaces(base::InterfaceAddresses { base::MacAddress { 0x3c, 0x07, 0x54, 0x12, 0xab, 0xcd }, { "10.0.0.2", "192.168.1.23" } });
    // The reply holds two addresses, and the last one is returned.
    EXPECT_EQ(kd::en0IpAddress(), "192.168.1.23") << "the last address";
    EXPECT_EQ(kd::KDCoreUtil::getIpAddress(), "192.168.1.23");
    EXPECT_EQ(kd::macAddressString(), "3C:07:54:12:AB:CD");
    // The separator is upper-cased along with the hex digits, as the "-X-" between bytes shows.
    EXPECT_EQ(kd::macAddressStringWithSeparator("-x-"), "3C-X-07-X-54-X-12-X-AB-X-CD");

    DeviceProfile::setCurrent(DeviceProfile::phone(568, "7.0"));
    EXPECT_EQ(kd::macAddressString(), "02:00:00:00:00:00");

    // A reply with no hardware address and no IP gives the string "error", and so does a failed
    // lookup. The MAC helper then gives an empty optional.
    useInterfaces(base::InterfaceAddresses { std::nullopt, {} });
    EXPECT_EQ(kd::en0IpAddress(), "error") << "no Wi-Fi address";
    useInterfaces(std::nullopt);
    EXPECT_EQ(kd::en0IpAddress(), "error");
    EXPECT_EQ(kd::macAddressString(), std::nullopt);
    // Only one line is expected across every call above, so the successful lookups and the empty
    // reply log nothing.
    EXPECT_EQ(logged, std::vector<std::string> { "Error: if_nametoindex error" });
}

TEST_F(KDDeviceFunctionsTest, ImageFromDataTakesWebpWithoutAlpha)
{
    // value() makes a missing fixture throw rather than pass an empty buffer on to the decoder.
    auto read = [](std::string const& name) { return base::FileManager::readData(fixturePath(name).string()).value(); };
    auto webp = kd::imageFromData(read("images/lossless.webp"));
    ASSERT_TRUE(webp);
    EXPECT_EQ(webp->size(), (ui::Size { 2, 2 }));
    // The lossless WebP must decode without an alpha channel, yet its pixels still read with alpha
    // 255.
    EXPECT_FALSE(webp->hasAlpha());
    EXPECT_EQ(webp->pixelAt(1, 0), (ui::Pixel { 0, 255, 0, 255 }));

    auto png = kd::imageFromData(read("images/rgba.png"));
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->hasAlpha());

    auto truncated = read("images/lossless.webp");
    // Only the first 20 bytes of the file are kept, and that must not decode.
    truncated.resize(20);
    // Repeated 'R' bytes, an empty buffer, the truncated file and 13 zero bytes must each give no
    // image.
    for (auto const& bytes : { base::Data(12, 'R'), base::Data {}, truncated, base::Data(13, 0) })
        EXPECT_FALSE(kd::imageFromData(bytes)) << bytes.size() << " bytes";
}

TEST_F(KDDeviceFunctionsTest, FendraAppByExecutableName)
{
    std::vector<std::string> logged;
    base::setLogSink([&](std::string_view line) { logged.emplace_back(line); });
    struct Case {
        std::string info;
        bool fendra;
        std::string log;
    } const cases[] = {
        { R"({"CFBundleExecutable": "fendra"})", true, "获得项目名  fendra" },
        { R"({"CFBundleExecutable": "karvo"})", false, "获得项目名  karvo" },
        { R"({"CFBundleExecutable": ""})", false, "获得项目名  " },
        { R"({})", false, "获得项目名  (null)" },
    };
    int index = 0;
    for (auto const& c : cases) {
        // Each case gets its own bundle folder, so one case's Info.json cannot be read by the
        // next.
        auto folder = tempRoot() / ("bundle" + std::to_string(index++));
        std::filesystem::create_directories(folder);
        base::FileManager::writeAtomically((folder / "Info.json").string(), std::string_view(c.info));
        base::Bundle::setMainPath(folder.string());
        // Cleared on each pass so only the line logged by this call is compared.
        logged.clear();
        EXPECT_EQ(kd::isFendraApp(), c.fendra) << c.info;
        EXPECT_EQ(logged, std::vector<std::string> { c.log });
    }
}

TEST_F(KDDeviceFunctionsTest, ColourImageFillsTheRect)
{
    auto red = ui::Color::redColor();
    auto image = kd::KDCoreUtil::imageWithColor(red, { 0, 0, 2, 1 });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ui::Size { 2, 1 }));
    // The picture has scale 1, so its size in points equals the rect's 2 x 1.
    EXPECT_EQ(image->scale(), 1);
    EXPECT_EQ(image->pixelAt(0, 0), (ui::Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(image->pixelAt(1, 0), (ui::Pixel { 255, 0, 0, 255 }));

    // The context has the rect's size, so a rect away from the origin is filled only in part.
    auto shifted = kd::KDCoreUtil::imageWithColor(red, { 1, 0, 2, 1 });
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->pixelAt(0, 0), (ui::Pixel {}));
    EXPECT_EQ(shifted->pixelAt(1, 0), (ui::Pixel { 255, 0, 0, 255 }));
    // A zero-width rect must give no image at all.
    EXPECT_FALSE(kd::KDCoreUtil::imageWithColor(red, { 0, 0, 0, 1 }));
}

} // namespace

namespace {

TEST(KDCoreUtilIdentity, ImportsPkcs12WithItsPassphrase)
{
    auto const& generated = testing_support::TestCertificates::shared();
    std::shared_ptr<net::Identity> identity;
    kd::KDTrust trust;
    EXPECT_EQ(kd::KDCoreUtil::extractIdentityAndTrust(generated.clientPkcs12, identity, trust, generated.clientPassphrase),
        kd::KDCoreUtil::importSuccess);
    ASSERT_TRUE(identity);
    ASSERT_FALSE(trust.empty());
    // The trust chain begins with the identity's own certificate.
    EXPECT_EQ(trust.front(), identity->certificate());

    std::shared_ptr<net::Identity> untouched;
    kd::KDTrust none;
    // A wrong passphrase reports importFailed rather than throwing.
    EXPECT_EQ(kd::KDCoreUtil::extractIdentityAndTrust(generated.clientPkcs12, untouched, none, "wrong"), kd::KDCoreUtil::importFailed);
    // extractIdentity takes no passphrase, so it must fail on this protected bundle as it does on
    // three junk bytes.
    EXPECT_FALSE(kd::KDCoreUtil::extractIdentity(untouched, none, generated.clientPkcs12)) << "not the empty passphrase";
    EXPECT_FALSE(kd::KDCoreUtil::extractIdentity(untouched, none, base::Data { 1, 2, 3 }));
    // Failed imports leave both outputs as they were: a null identity and an empty trust.
    EXPECT_FALSE(untouched);
    EXPECT_TRUE(none.empty());
}

} // namespace

TEST_F(KDDeviceFunctionsTest, AlertMessageHasNoTitleAndOneLocalizedButton)
{
    kd::showAlertMessage("请先登录");
    auto const& shown = ui::AlertView::shownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    // The alert is expected to have an empty title, not a missing one, and to carry the message
    // text as given.
    EXPECT_EQ(shown[0]->title(), "");
    EXPECT_EQ(shown[0]->message(), "请先登录");
    EXPECT_FALSE(shown[0]->delegate());
    // The bundle's text for "OK", as the app's table has it.
    EXPECT_EQ(shown[0]->buttonTitles(), std::vector<std::string> { "确定" });
    EXPECT_TRUE(shown[0]->isVisible());
}
