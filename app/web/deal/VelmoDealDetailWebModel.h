#pragma once

#include "app/deallists/VelmoDealListModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {
class Url;
}

namespace app {

struct VelmoDealVo;
struct VelmoShareVo;
class QNDealService;
class VelmoSchemeResult;

// The model behind every deal page: one deal and the list it was opened from (page source,
// category, sort), the URL the page loads, the fetch of a deal by id, the deal's share content,
// and the URL filter's strategy for what a page may load or hand to other apps.
//
// The filter ("sites" of the app state's urlFilterDict) is read afresh on every decision. A URL
// leaves for another app only when its scheme is one the filter lists as an app scheme; any other
// outside URL is put to the user first (askToOpen) and never opened silently. Owned by its page;
// main thread only.
class VelmoDealDetailWebModel : public VelmoDealListModel {
    BASE_CLASS(VelmoDealDetailWebModel)
public:
    // The marker of a deal shared as plain text, in recommendReason.
    static constexpr char const* plainShareMarker = "区别deal分享的标记";
    static constexpr char const* ownShopShareTitle = "Karvo天天双十一特卖";
    static constexpr std::int32_t sinaWeiboTag = 2235;

    // What a page does with a URL it is about to load.
    enum class LoadDecision { load,
        openedApp,
        ask,
        refuse };

    static std::shared_ptr<VelmoDealDetailWebModel> create() { return make<VelmoDealDetailWebModel>(); }
    void init() override;

    // The URL the page loads: the marketplace wap page (as it stands unless it is one of the deal
    // out-links) or the deal's detail page, with the app's tracking parameters; none without one.
    virtual std::shared_ptr<net::Url> getDetailUrl() const;
    // params {"ids": deal id}; completion gets nil, also when no deal came back.
    void getDealDetails(base::Value const& params, Completion completion, Failure failure);
    virtual void resetShareVoContent(std::int32_t tag);
    // The share edit page's route for this deal and channel.
    virtual base::Value getShareContent(std::int32_t tag);
    static std::string outUrlString(std::string const& urlString, std::int32_t tag);
    static bool stringInSet(std::vector<std::string> const& set, std::string const& string);

    // The app-URL test of one site; may open the URL with the system.
    std::shared_ptr<VelmoSchemeResult> openScheme(base::Value const& site, std::shared_ptr<net::Url> const& url,
        std::function<void(std::shared_ptr<net::Url> const&)> const& appOpenClock);
    // Whether the web view may load the URL; openInPage shows a URL in a new simple web page.
    bool canLoadUrl(std::shared_ptr<net::Url> const& url, std::function<void(std::shared_ptr<net::Url> const&)> const& openInPage);
    LoadDecision loadDecision(std::shared_ptr<net::Url> const& url, std::function<void(std::shared_ptr<net::Url> const&)> const& openInPage);
    // The scripts the filter's sites run after every page load, one whole text per site that has
    // one, in the sites' order; a site or a scripts entry of the wrong kind is skipped and logged.
    static std::vector<std::string> siteScripts(base::Value const& filter);

    bool isTaoBaoWap() const { return m_isTaoBaoWap; }
    void setIsTaoBaoWap(bool on) { m_isTaoBaoWap = on; }
    std::shared_ptr<VelmoDealVo> const& deal() const { return m_deal; }
    void setDeal(std::shared_ptr<VelmoDealVo> deal) { m_deal = std::move(deal); }
    int dealDetailFrom() const { return m_dealDetailFrom; }
    void setDealDetailFrom(int from) { m_dealDetailFrom = from; }
    std::optional<std::string> const& categoryId() const { return m_categoryId; }
    void setCategoryId(std::optional<std::string> id) { m_categoryId = std::move(id); }
    std::shared_ptr<VelmoShareVo> const& shareVo() const { return m_shareVo; }
    std::shared_ptr<QNDealService> const& dealService() const { return m_dealService; }
    void setDealService(std::shared_ptr<QNDealService> service) { m_dealService = std::move(service); }
    std::optional<std::string> const& sortId() const { return m_sortId; }
    void setSortId(std::optional<std::string> id) { m_sortId = std::move(id); }
    std::shared_ptr<VelmoSchemeResult> const& openResult() const { return m_openResult; }
    // Asked for an outside URL whose scheme the filter does not list; without it such URLs stay.
    void setAskToOpen(std::function<void(std::shared_ptr<net::Url> const&)> ask) { m_askToOpen = std::move(ask); }

private:
    bool m_isTaoBaoWap = true;
    std::shared_ptr<VelmoDealVo> m_deal;
    int m_dealDetailFrom = 0;
    std::optional<std::string> m_categoryId;
    std::shared_ptr<VelmoShareVo> m_shareVo;
    std::shared_ptr<QNDealService> m_dealService;
    std::optional<std::string> m_sortId;
    std::shared_ptr<VelmoSchemeResult> m_openResult;
    std::function<void(std::shared_ptr<net::Url> const&)> m_askToOpen;
};

} // namespace app
