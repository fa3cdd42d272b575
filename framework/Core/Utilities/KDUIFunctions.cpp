/*
 * Answers device and layout questions from the device profile, the main screen and the status
 * bar's orientation, and decodes downloaded pictures. The orientation helpers build on each other:
 * orientedWidth and orientedHeight swap a portrait size only on a tablet held in landscape, and
 * screenBoundsForOrientation and padLandscapeFrame call them. The URL form of imageFromData wraps
 * the plain decoder. It keeps a process-wide set of URLs already logged, guarded by a mutex, so a
 * refused picture is logged once.
 */
#include "framework/Core/Utilities/KDUIFunctions.h"

#include "platform/base/Value.h"
#include "platform/ui/AlertView.h"

#include "platform/base/Bundle.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCodecs.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Transaction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace kd {

namespace {

std::shared_ptr<base::DeviceProfile const> device()
{
    return base::DeviceProfile::current();
}

bool padInLandscape()
{
    return isPad() && isLandscape(currentInterfaceOrientation());
}

bool isWebp(base::Data const& data)
{
    // Reads bytes 0 to 3 and 8 to 11. The only caller passes data of 13 bytes or more.
    return std::memcmp(data.data(), "RIFF", 4) == 0 && std::memcmp(data.data() + 8, "WEBP", 4) == 0;
}

} // namespace

bool isLandscape(InterfaceOrientation orientation)
{
    return orientation == InterfaceOrientation::LandscapeRight || orientation == InterfaceOrientation::LandscapeLeft;
}

bool isPad()
{
    return device()->isPad();
}

bool isFendraApp()
{
    auto name = base::Bundle::main()->executableName();
    base::logLine("获得项目名  " + name.description());
    return name.isText() && !name.text().empty() && name.text() == "fendra";
}

double groupedCellMargin()
{
    return isPad() ? 42 : 9;
}

ui::Rect screenBoundsForOrientation()
{
    auto bounds = ui::Screen::main().bounds();
    // Only in landscape are the sides passed through orientedWidth and orientedHeight. On a
    // tablet, bounds of 768×1024 become 1024×768. A phone keeps its bounds because padInLandscape
    // is false.
    if (isLandscape(currentInterfaceOrientation()))
        bounds.size = { orientedWidth(bounds.width(), bounds.height()), orientedHeight(bounds.width(), bounds.height()) };
    return bounds;
}

InterfaceOrientation currentInterfaceOrientation()
{
    // The raw status bar value is cast as it is, so values outside the enum pass through
    // unchanged.
    auto orientation = static_cast<InterfaceOrientation>(ui::Application::shared().statusBarOrientation());
    // NOTE: an unknown orientation counts as upside down, which lays out as portrait.
    return orientation == InterfaceOrientation::Unknown ? InterfaceOrientation::PortraitUpsideDown : orientation;
}

double orientedWidth(double width, double height)
{
    // Swaps only a portrait-shaped size, so a size that is already landscape, such as 1024×768, is
    // returned unchanged.
    return padInLandscape() && width < height ? height : width;
}

double orientedHeight(double width, double height)
{
    return padInLandscape() && width < height ? width : height;
}

ui::Rect contentFrameBelowNavigationBar()
{
    auto frame = ui::Screen::main().applicationFrame();
    // Keeps the frame's width and subtracts the bar height. In portrait, a 320×460 frame gives 0,
    // 0, 320, 416.
    return { 0, 0, frame.width(), frame.height() - navigationBarHeight() };
}

double navigationBarHeight()
{
    auto orientation = currentInterfaceOrientation();
    // Any other value, landscape or undeclared, takes the device branch below.
    if (orientation == InterfaceOrientation::Portrait || orientation == InterfaceOrientation::PortraitUpsideDown)
        return 44;
    return isPad() ? 44 : 33;
}

bool shouldAutorotateToOrientation(InterfaceOrientation orientation)
{
    if (isPad())
        return true;
    // On a phone, upside down and undeclared values answer NO.
    return orientation == InterfaceOrientation::Portrait || isLandscape(orientation);
}

bool isTallPhoneScreen()
{
    return !isPad() && ui::Screen::main().bounds().height() > 480;
}

std::string hardwareMachineName()
{
    return device()->hardwareModel;
}

std::shared_ptr<ui::Image> imageFromData(base::Data const& data)
{
    // Short data and non-WebP data go to the platform decoder. Only WebP goes through the separate
    // codec.
    if (data.size() < 13 || !isWebp(data))
        return ui::Image::decode(data);
    auto bitmap = ui::codecs::decodeWebp(data);
    if (!bitmap)
        return nullptr;
    // NOTE: the picture is made without an alpha flag, as WebP pictures always were in the app.
    return ui::Image::create(bitmap->width, bitmap->height, std::move(bitmap->rgba), /*scale=*/1, /*hasAlpha=*/false);
}

namespace {

// The URLs whose pictures were refused for what they declare, each told once in the log.
struct RefusedPictures {
    std::mutex mutex;
    std::unordered_set<std::string> told;
};

RefusedPictures& refusedPictures()
{
    static RefusedPictures shared;
    return shared;
}

} // namespace

std::shared_ptr<ui::Image> imageFromData(base::Data const& data, std::string const& url)
{
    auto image = imageFromData(data);
    if (image)
        return image;
    // A null reason means the bytes simply failed to decode, and nothing is logged for them.
    auto why = ui::codecs::pastLimits(data);
    if (!why)
        return nullptr;
    auto& refused = refusedPictures();
    {
        std::lock_guard lock(refused.mutex);
        // insert reports false for a URL already told, so only the first refusal is logged. The
        // lock is released before logging.
        if (!refused.told.insert(url).second)
            return nullptr;
    }
    base::logLine("picture " + base::loggedName(url) + " not shown: it declares " + *why);
    return nullptr;
}

void forgetRefusedPicturesForTesting()
{
    auto& refused = refusedPictures();
    std::lock_guard lock(refused.mutex);
    refused.told.clear();
}

int shownPictureSide()
{
    auto const bounds = ui::Screen::main().bounds();
    // A 375×667 point screen at scale 2 gives ceil(667 × 2) = 1334.
    return static_cast<int>(std::ceil(std::max(bounds.width(), bounds.height()) * ui::Screen::main().scale()));
}

ui::Rect padLandscapeFrame(ui::Rect const& rect)
{
    if (!padInLandscape())
        return {};
    return { rect.origin, { orientedWidth(rect.width(), rect.height()), orientedHeight(rect.width(), rect.height()) } };
}

void addSublayerWithoutAnimation(std::shared_ptr<ui::Layer> const& layer, std::shared_ptr<ui::Layer> const& sublayer)
{
    // A null layer makes this a no-op, so no transaction is opened.
    if (!layer)
        return;
    // Actions are disabled between begin and commit, so adding the sublayer runs no implicit
    // animation.
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    layer->addSublayer(sublayer);
    ui::Transaction::commit();
}

void showAlertMessage(std::string const& message)
{
    showAlertMessage(message, base::Bundle::main()->localizedString("OK", ""));
}

void showAlertMessage(std::string const& message, std::string const& buttonTitle)
{
    // The empty title and empty delegate argument give a titleless alert with a single button.
    ui::AlertView::create("", message, {}, buttonTitle)->show();
}

} // namespace kd
