#pragma once

namespace kd {

// Posted by the app's WeChat URL handler for every answer WeChat returns with (a shared message,
// a sign-in or a payment), with {"resp": the sdk::WechatResponse}.
inline constexpr char const* KDBAppWeixinDidResponseNotification = "KDBAppWeixinDidResponseNotification";

// Posted by the app's QQ URL handler for a QQ sign-in's outcome, with {"logintag": 0 signed in,
// 1 not signed in, 2 no network}. Every QQ channel applies it to its own callbacks.
inline constexpr char const* KDAppQQDidResponseNotification = "KDAppQQDidResponseNotification";
// Posted by the app's Weibo URL handler for every answer Weibo returns with, with
// {"response": the sdk::WeiboResponse}.
inline constexpr char const* KDAppSinaDidResponseNotification = "KDAppSinaDidResponseNotification";

} // namespace kd
