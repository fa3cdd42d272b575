#pragma once

#include <cstdint>
#include <string>

namespace app {

struct VelmoShareVo;

// The app's own share, as the shake screen and the own-shop deal page send it when they share the
// app rather than a deal: its title, its slogan, and the download page and logo on the static-file
// host. The two pages fill their records from here, so they can't drift apart. Without a
// static-file host configured the links are the bare paths.
struct VelmoAppShare {
    static constexpr char const* title = "Mirelle";
    static constexpr char const* slogan = "你还在等什么？我在Mirelle领奖领到手软，据说好友一起来摇中奖率更高！";
    static constexpr char const* downloadPagePath = "/ms/karvohd/app/mirelle/download.html";
    static constexpr char const* logoPath = "/ms/karvohd/static/img/m/logo_fendra.png";

    static std::string downloadPageUrl();
    static std::string logoUrl();

    // The share's link (the download page tagged with the channel), title, logo and message.
    static void fillContent(VelmoShareVo& vo, std::int32_t channel);
    // The texts the share page adds: the app's title, the preview and the message's suffix, the
    // link already in it (fillContent first).
    static void fillPageTexts(VelmoShareVo& vo);
};

} // namespace app
