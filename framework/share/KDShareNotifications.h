#pragma once

namespace kd {

// Posted by the app's WeChat URL handler for every answer WeChat returns with (a shared message,
// a sign-in or a payment), with {"resp": the sdk::WechatResponse}.
inline constexpr char const* KDBAppWeixinDidResponseNotification = "KDBAppWeixinDidResponseNotification";

} // namespace kd
