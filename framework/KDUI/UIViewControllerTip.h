#pragma once

#include "platform/base/Forward.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Orientation.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
class Window;
}

// What every view controller can show over its view: a loading HUD, a short tip HUD in the
// application's first window that fades out after two seconds, and an in-page loading label;
// and two questions other parts ask any controller: where tips go and which controller really
// shows. Views are found again by their tags. A screen derived from KDBaseViewCTL answers
// getLoadingRect itself. Main thread only.
namespace kd {

// The loading HUD (in the controller's view), the in-page loading label (in the controller's
// view) and the tip HUD (in the first window).
constexpr int loadingHudTag = 103900;
constexpr int pageLoadingTag = 103901;
constexpr int tipHudTag = 103902;

// Tips of this many UTF-16 units or more go to the wrapping details text.
constexpr std::size_t tipDetailsLength = 17;
constexpr double tipShownSeconds = 2.0;
constexpr double tipAlpha = 0.7;

// YES when the view has a view tagged loadingHudTag whose alpha is above 0.
bool isLoadingViewExists(ui::ViewController& controller);
// The application's first window (not the view's window); null when there is none.
std::shared_ptr<ui::Window> window(ui::ViewController const& controller);
// Shows the loading HUD with the text, made once and reused while it exists.
void showLoadingView(ui::ViewController& controller, std::string const& text);
// Does nothing.
void showEmpty(ui::ViewController& controller, base::Value const& empty, base::Value const& alertMsg);
// Adds the in-page loading label ("正在加载...") or brings it to the front; NO removes it.
void showLoading(ui::ViewController& controller, bool show);
// Hides the loading HUD without animation; it stays in the view at alpha 0. A KDBaseViewCTL
// removes it instead (its own hideLoadingView).
void hideLoadingView(ui::ViewController& controller);
ui::InterfaceOrientation currentOrientation(ui::ViewController const& controller);
// The tip HUD with a picture read through the URL cache (none for no URL) and the text.
void showTip(ui::ViewController& controller, std::string const& text, std::optional<std::string> const& imageName);
// These four show nothing while a tip is in the window: tips never stack.
void showErrorTip(ui::ViewController& controller, std::string const& text);
void showFailTip(ui::ViewController& controller, std::string const& text);
void showSuccessTip(ui::ViewController& controller, std::string const& text);
void showTextTip(ui::ViewController& controller, std::string const& text);
// Hides the tip HUD at once, without animation.
void hideTip(ui::ViewController& controller);
bool isTipExits(ui::ViewController const& controller);
// The top of the controller's navigation controller; else what the navigation controller (or
// the controller) presents; else the controller's own presented controller; else the starting
// point.
std::shared_ptr<ui::ViewController> topViewController(ui::ViewController& controller);
// Does nothing (KDBaseViewCTL has its own).
void assignParamDict(ui::ViewController& controller, base::Value const& params);
// Where page tips and in-page loading views go: the zero rect unless the screen answers it.
ui::Rect getLoadingRect(ui::ViewController& controller);

} // namespace kd
