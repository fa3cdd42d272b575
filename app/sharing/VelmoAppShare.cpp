/*
 * Builds the app's own share from fixed texts and paths: each link is the static host's base URL
 * plus a path, and the channel-tagged link that fillContent stores is what fillPageTexts later
 * puts into the preview.
 */
#include "app/sharing/VelmoAppShare.h"

#include "app/records/share/VelmoShareVo.h"
#include "app/sharing/VelmoShareModel.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Format.h"

namespace app {

namespace {

std::string onStaticHost(char const* path)
{
    auto& hosts = kd::HostTable::shared();
    // With no "static" host role the base is empty, so the result is just the bare path.
    return (hosts.hasRole("static") ? hosts.baseUrl("static") : std::string()) + path;
}

} // namespace

std::string VelmoAppShare::downloadPageUrl()
{
    return onStaticHost(downloadPagePath);
}

std::string VelmoAppShare::logoUrl()
{
    return onStaticHost(logoPath);
}

void VelmoAppShare::fillContent(VelmoShareVo& vo, std::int32_t channel)
{
    auto const download = downloadPageUrl();
    vo.title = title;
    vo.imageNormal = logoUrl();
    // Picks "&" when the download link already has a query and "?" otherwise, because outUrlString
    // adds no separator before "source".
    auto const tagged = VelmoShareModel::outUrlString(download + (download.find('?') != std::string::npos ? "&" : "?"), channel);
    vo.shareUrl = tagged;
    vo.message = base::format("%@ %@", slogan, tagged);
}

void VelmoAppShare::fillPageTexts(VelmoShareVo& vo)
{
    vo.appTitle = title;
    vo.needAppendDostraDownload = false;
    vo.previewText = base::format("%@ 点击%@下载手机Mirelle。@Mirelle", slogan, vo.shareUrl.value_or(""));
    vo.messageSuffix = base::format("%@ 点击.....下载手机Mirelle。@Mirelle", slogan);
}

} // namespace app
