/*
 * Gives a shop page its URL, the shop's click address, and fills the share record from the shop's
 * name, click address and picture. resetShareVoContent writes the title, message and share
 * address. getShareContent builds the share page's parameters around the same record, runs the
 * reset, then clears the title and sets the channel tag and the preview text for that channel.
 */
#include "app/web/shop/VelmoShopDetailWebModel.h"

#include "app/records/catalogue/VelmoShopVo.h"
#include "app/records/share/VelmoShareVo.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Format.h"
#include "platform/net/Url.h"

namespace app {

namespace {

std::string shopRoleUrl(char const* role)
{
    auto& hosts = kd::HostTable::shared();
    // A role the host table lacks yields an empty base, so the download link becomes just
    // "/download".
    return hosts.hasRole(role) ? hosts.baseUrl(role) : std::string();
}

} // namespace

std::shared_ptr<net::Url> VelmoShopDetailWebModel::getDetailUrl() const
{
    // No shop, or a shop without a click address, gives null.
    if (!m_shopVo || !m_shopVo->clickUrl)
        return nullptr;
    return net::Url::parse(*m_shopVo->clickUrl);
}

void VelmoShopDetailWebModel::resetShareVoContent(std::int32_t)
{
    if (!m_shopVo)
        return;
    auto const& share = shareVo();
    // A missing name or address becomes empty text in the formats.
    auto const name = m_shopVo->name.value_or("");
    auto const link = m_shopVo->clickUrl.value_or("");
    share->shareUrl = link;
    share->title = base::format(shareTitleFormat, name, link);
    share->message = base::format(shareMessageFormat, name, link, shopRoleUrl("mobileWeb") + "/download");
    share->imageNormal = m_shopVo->picUrl;
}

base::Value VelmoShopDetailWebModel::getShareContent(std::int32_t tag)
{
    auto const& share = shareVo();
    base::Dictionary content { { "shareVo", base::Value(share) }, { "_standard_identifier", "VelmoShare@VelmoShareVCL" } };
    resetShareVoContent(tag);
    // The title filled by resetShareVoContent is cleared here, while the message it filled stays.
    share->title = std::string();
    share->shareToTag = tag;
    share->needAppendDostraDownload = false;
    auto const name = m_shopVo ? m_shopVo->name.value_or("") : std::string();
    auto const link = m_shopVo ? m_shopVo->clickUrl.value_or("") : std::string();
    // Sina Weibo's preview names the maker's Weibo base; every other tag gets the mobile-web
    // download address.
    auto const third = tag == sinaWeiboTag ? shopRoleUrl("makerWeibo") : shopRoleUrl("mobileWeb") + "/download";
    share->previewText = base::format(shareMessageFormat, name, link, third);
    share->messageSuffix = base::format("推荐个不错的店:%@，他们的宝贝都很不错，店铺地址：.....，点击.....下载手机Karvo。@Karvo", name);
    return base::Value(std::move(content));
}

void VelmoShopDetailWebModel::addFavorite(base::Value const&, Completion, Failure)
{
}

} // namespace app
