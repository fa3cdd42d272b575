#pragma once

#include "platform/base/Forward.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <string>

namespace ui {
class Image;
class Layer;
}

// The UI library's device and geometry functions for the phone and tablet layouts, and the
// picture decoder every download goes through. Device answers come from the platform's device
// profile and screen, the orientation from the application's status bar. Main thread, except
// imageFromData (any thread).
namespace kd {

// The platform's interface orientations; other values may arrive and are neither.
enum class InterfaceOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};
bool isLandscape(InterfaceOrientation orientation);

bool isPad();
// YES when the bundle's executable is "fendra" (the name is logged first).
bool isFendraApp();
// 42 on a tablet, 9 on a phone.
double groupedCellMargin();
// The main screen's bounds, turned on a tablet held in landscape.
ui::Rect screenBoundsForOrientation();
// The status bar's orientation; an unknown (0) one counts as upside down.
InterfaceOrientation currentInterfaceOrientation();
// On a tablet in landscape a portrait size reads turned: the width is the larger side.
double orientedWidth(double width, double height);
double orientedHeight(double width, double height);
// The application frame below a navigation bar, at the origin.
ui::Rect contentFrameBelowNavigationBar();
// 44, or 33 on a phone in landscape.
double navigationBarHeight();
// A tablet turns every way; a phone never upside down.
bool shouldAutorotateToOrientation(InterfaceOrientation orientation);
// NO on a tablet; YES on a phone taller than 480 points.
bool isTallPhoneScreen();
// The hardware model text ("iPhone5,2").
std::string hardwareMachineName();
// Any picture the platform reads; WebP ("RIFF" and "WEBP" at bytes 0 and 8) is taken without
// its alpha channel. Null for bytes that are no picture.
std::shared_ptr<ui::Image> imageFromData(base::Data const& data);
// The same for a download from `url`; a picture past the decoders' limits (ui::codecs) is null,
// and the log says why, once per URL in the process however often it comes again.
std::shared_ptr<ui::Image> imageFromData(base::Data const& data, std::string const& url);
// Forgets which refused pictures the log has told.
void forgetRefusedPicturesForTesting();
// The most pixels a side a picture can be shown with: the main screen's longer side, in pixels.
// Downloaded pictures are kept on disk no larger (ui::Image::pngData(maxSide)).
int shownPictureSide();
// On a tablet in landscape the rect's origin with its size turned; the zero rect otherwise.
ui::Rect padLandscapeFrame(ui::Rect const& rect);
// Adds the sublayer inside a transaction with implicit actions off.
// An alert with no title, the message, no delegate and one button: the main bundle's
// localized "OK" (default ""), or the title given.
void showAlertMessage(std::string const& message);
void showAlertMessage(std::string const& message, std::string const& buttonTitle);

void addSublayerWithoutAnimation(std::shared_ptr<ui::Layer> const& layer, std::shared_ptr<ui::Layer> const& sublayer);

} // namespace kd
