#pragma once

#include "platform/base/Date.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Label;
class Layer;
class View;
}

namespace kd {

// The states of the pull-to-refresh header and of the load-more footer (the footer uses 0 to 3).
enum RefreshState : int {
    RefreshPulling = 0,
    RefreshNormal = 1,
    RefreshLoading = 2,
    RefreshLoadComplete = 3,
    RefreshFinished = 4,
};

// What the header and the footer share: their texts, the last-update line, the arrow layer and
// the tablet centring of the arrow.
namespace refresh {

// Half a turn, for the arrow of the pulling state.
constexpr double arrowTurn = 3.14159265358979323846;
constexpr double arrowTurnDuration = 0.18;

// The grey of both labels, and of the labels of a spinner style other than white.
ui::Color labelGrey();
// The text of a key of the app's default strings table; a missing key reads as itself.
std::string localized(std::string const& key);
// With a date: the label (if any) reads "最后更新: " and the date as "MM/dd hh:mm", and the label's
// text (nil without a label) is stored under `key` in the user defaults, written at once.
// Without one: the label is emptied and nothing is stored.
void showLastUpdated(ui::Label* label, std::optional<base::Date> date, std::string const& key);
// A layer showing a bundled picture, kept to its proportions, at the screen's scale.
std::shared_ptr<ui::Layer> makeArrowLayer(ui::Rect frame, std::string const& pictureUrl);
// Runs `changes` in a layer transaction with implicit actions off.
void withoutAnimation(std::function<void()> const& changes);
// Runs `changes` in a layer transaction of the arrow's turning time.
void turningArrow(std::function<void()> const& changes);
// On a tablet: moves the arrow (without animation) and the spinner 10 points left of it, so that
// the arrow and the status text sit centred in a view of `width`.
void placeArrowForPad(double width, ui::Label const& statusLabel, ui::Layer& arrow, ui::View* spinner);

} // namespace refresh

} // namespace kd
