#pragma once

#include <memory>

namespace ui {
class ViewController;
}

namespace app {

class QNForwardSharePicker;
struct VelmoShareVo;

namespace dealshare {

// Loads the channel picker with the record, places its view at the bottom edge of `page` and adds
// it as the page's child; the caller sets its callbacks and shows it. Null when the picker can't
// be loaded.
std::shared_ptr<ui::ViewController> addSharePicker(ui::ViewController& page, std::shared_ptr<VelmoShareVo> const& shareVo);

// Takes a picker that finished off the screen and out of its page.
void removeSharePicker(std::shared_ptr<ui::ViewController> const& picker);

} // namespace dealshare

} // namespace app
