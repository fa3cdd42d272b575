#pragma once

#include "app/web/deal/VelmoDealDetailWebModel.h"

#include <memory>

namespace app {

struct VelmoShopVo;

// The model of a shop's page: the shop's URL and the share text that recommends the shop. It
// has no deal. Main thread only.
class VelmoShopDetailWebModel : public VelmoDealDetailWebModel {
    BASE_CLASS(VelmoShopDetailWebModel)
public:
    static constexpr char const* shareTitleFormat = "推荐个不错的店:%@，他们的宝贝都很不错，店铺地址：%@";
    static constexpr char const* shareMessageFormat = "推荐个不错的店:%@，他们的宝贝都很不错，店铺地址：%@，点击%@下载手机Karvo。@Karvo";

    static std::shared_ptr<VelmoShopDetailWebModel> create() { return make<VelmoShopDetailWebModel>(); }

    // The shop's clickUrl; null without one.
    std::shared_ptr<net::Url> getDetailUrl() const override;
    // The share record for any channel: the shop's page (no tracking parameters), its name and
    // picture.
    void resetShareVoContent(std::int32_t tag) override;
    // The share edit page's parameters; the preview names the maker's Weibo page for Sina Weibo
    // and the download page for every other channel.
    base::Value getShareContent(std::int32_t tag) override;
    // Shops are kept through addShopConcern: this one answers neither callback.
    void addFavorite(base::Value const& params, Completion completion, Failure failure);

    std::shared_ptr<VelmoShopVo> const& shopVo() const { return m_shopVo; }
    void setShopVo(std::shared_ptr<VelmoShopVo> shop) { m_shopVo = std::move(shop); }

private:
    std::shared_ptr<VelmoShopVo> m_shopVo;
};

} // namespace app
