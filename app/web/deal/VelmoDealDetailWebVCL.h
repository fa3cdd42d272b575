#pragma once

#include "app/web/deal/PendingSignInAction.h"
#include "app/web/pages/QNBaseWebVCL.h"

#include <memory>
#include <optional>
#include <string>

namespace kd {
class KDImageView;
}

namespace app {

class VelmoDealDetailWebModel;

// The web page of one deal (the marketplace page or a configured detail page). Over the base web
// page it adds the URL filter's strategy on every load, the filter sites' scripts after every load
// (each site's whole, once), a "more" menu with shop, share and favourite entries,
// the give-points popup for signed-out users at most once a calendar day, and favourites with a
// sign-in round trip. Outside URLs whose scheme the filter does not list are put to the user in
// an alert before another app opens them. Main thread only.
class VelmoDealDetailWebVCL : public QNBaseWebVCL {
    BASE_CLASS(VelmoDealDetailWebVCL)
public:
    static constexpr int openOtherAppAlertTag = 3301;
    // "即将离开<the app's display name>，打开其他应用".
    static std::string openOtherAppMessage();
    static constexpr double menuDuration = 0.2;

    ~VelmoDealDetailWebVCL() override;

    void initWithNibName(std::optional<std::string> nibName) override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void initWithParams(base::Value const& params) override;
    void setParameters(base::Value const& params) override;
    virtual void addModelDealInfo();
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void reloadUrl();
    void requestDealDetails();
    void getDealDetails();
    void getDealDetailFinish();

    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, net::UrlRequest const& request, ui::WebNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    void handleMore();
    void displayMoreView(double duration);
    // A tap outside the open menu.
    void closeMenu();
    void handleShop();
    // The menu's share entry: the share edit page for this deal.
    void handleShareEntry();
    void openSharePage(std::int32_t tag);
    // Whether the app state's favourites hold the page's deal (the shop page: its shop).
    virtual bool isAddedToFavorite() const;
    virtual void handleFavorite();
    virtual void addFavorite();
    virtual void deleteFavorite();
    void dealFavoriteError(kd::KDErrorDescription const& error);
    // A sign-in: the favourite entry shows the account's favourites, then the favourite action
    // that waited for the sign-in runs.
    virtual void loginNotify();
    void hideFavoriteButton();
    ui::Rect getLoadingRect() override;
    void cancelAction() { }

    std::shared_ptr<VelmoDealDetailWebModel> dealModel() const;
    bool needDisplayGivePoint() const { return m_needDisplayGivePoint; }
    std::optional<std::string> const& dealId() const { return m_dealId; }
    void setDealId(std::optional<std::string> id) { m_dealId = std::move(id); }
    base::Value const& dealDic() const { return m_dealDic; }
    std::shared_ptr<ui::Button> favoriteButton() const { return m_favoriteButton.lock(); }
    std::shared_ptr<ui::Button> shareButton() const { return m_shareButton.lock(); }
    std::shared_ptr<ui::Button> shopButton() const { return m_shopButton.lock(); }
    std::shared_ptr<kd::KDImageView> moreContentView() const { return m_moreContentView.lock(); }
    std::shared_ptr<ui::Button> moreButton() const { return m_moreButton.lock(); }
    std::shared_ptr<ui::View> maskView() const { return m_maskView.lock(); }
    bool hasPendingFavorite() const { return m_pendingFavorite.isSet(); }

protected:
    void buildSceneViews() override;
    // The model's strategy asks the user (an alert) before another app opens a URL.
    void askBeforeOpeningOtherApps(VelmoDealDetailWebModel& pageModel);
    // The favourite action to run after the next sign-in.
    void setFavoriteSelector(void (VelmoDealDetailWebVCL::*action)());
    // Asks the page model to add (`adding`) or remove the favourite deal or shop `record`, sent
    // as {"deal"} or {"shop"}. Once the change goes through, the favourite button shows it and
    // `notification` is posted with the same dictionary; a failed one shows its tip: the reply's
    // "message", else "收藏失败" or "取消收藏失败" (none for a sign-in error).
    enum class FavoriteKind {
        Deal,
        Shop,
    };
    void sendFavoriteChange(FavoriteKind kind, bool adding, base::Value const& record, char const* notification);

private:
    void commonInit();
    // The deal parameters, for pages made from a scene or in code alike.
    void takeDealParameters(base::Value const& params);
    bool signedIn() const;

    bool m_initialised = false;
    bool m_needDisplayGivePoint = false;
    std::optional<std::string> m_dealId;
    std::weak_ptr<ui::Button> m_favoriteButton;
    std::weak_ptr<ui::Button> m_shareButton;
    std::weak_ptr<ui::Button> m_shopButton;
    std::weak_ptr<kd::KDImageView> m_moreContentView;
    std::weak_ptr<ui::Button> m_moreButton;
    PendingSignInAction m_pendingFavorite;
    std::weak_ptr<ui::View> m_maskView;
    base::Value m_dealDic;
    std::shared_ptr<net::Url> m_pendingOutsideUrl;
};

} // namespace app
