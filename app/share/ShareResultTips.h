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

// The word on QQ's return after a QQ or QZone share (QNUtils::getQQShareResultWithURL's
// status): "分享成功", or "分享失败"; a share the user cancelled in QQ says nothing, as a
// WeChat share cancelled there does.
void showQQReply(ui::ViewController& page, int status);

} // namespace app::sharetips
