#pragma once

#include "platform/base/Forward.h"

namespace ui {
class ViewController;
}

namespace app::sharetips {

// The word a share screen gives on a channel's result: the result's message, with the success
// picture when the channel reported the share done and the failure picture when it reported a
// failure (an interim notice with a message is one). A result without a message shows nothing.
void showSendResult(ui::ViewController& page, base::Value const& result, bool done);

} // namespace app::sharetips
