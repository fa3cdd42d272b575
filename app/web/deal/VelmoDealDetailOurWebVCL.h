#pragma once

#include "app/web/commands/QNH5ShareCommand.h"
#include "app/web/deal/PendingSignInAction.h"
#include "app/web/pages/QNInteractionWapWebVCL.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kd {
struct KDErrorDescription;
}

namespace app {

class VelmoDealDetailWebModel;

// A deal of the app's own shop as an H5 page with the interaction page's bridge: a title, and
// share and favourite buttons on its bar. It shares the deal, or the app itself when the page
// was opened from nowhere in particular (page source 0), through the share picker; favourites
// of a signed-out user wait for the next sign-in. Its page's script runs the same share with
// "openShareDialog" and no data. Main thread only.
class VelmoDealDetailOurWebVCL : public QNInteractionWapWebVCL
    , public QNH5ShareTarget {
    BASE_CLASS(VelmoDealDetailOurWebVCL)
public:
    static constexpr char const* defaultTitleName = "商品详情";
    static constexpr int titleLabelTag = 556677889;
    // The tag of the interaction page's back button.
    static constexpr int backButtonTag = 7248;

    ~VelmoDealDetailOurWebVCL() override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void initWithNibName(std::optional<std::string> nibName) override;
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void resetButtonStatus();
    std::shared_ptr<ui::Button> favoriteButton();
    std::shared_ptr<ui::Button> shareButton();
    bool isAddedToFavorite() const;
    void handleFavorite();
    void addFavorite();
    void deleteFavorite();
    void dealFavoriteError(kd::KDErrorDescription const& error);
    // A sign-in: the heart shows the account's favourites, then the favourite action that waited
    // for the sign-in runs.
    void loginNotify();
    void handleShare() override;
    // The share edit page for the deal, and for the app.
    void openSharePage(std::int32_t tag);
    void openSharePageFromFendraAera(std::int32_t tag);
    // The app's own share record (download page, slogan, logo) for a channel.
    void resetShareVoContent(std::int32_t tag);
    base::Value getShareContent(std::int32_t tag);
    static std::string outUrlString(std::string const& url, std::int32_t shareType);
    // The page's own bar at its top, with its back button, hairline and title label (the base
    // web page's lays its bar along the foot).
    using QNBaseVCL::qnAddBackButton;
    // The title label of the page's bar (tag titleLabelTag).
    void qnNaviTitleTextLabel(std::string const& text);
    std::shared_ptr<ui::Label> naviTitleLabel() const;

    std::shared_ptr<VelmoDealDetailWebModel> dealModel() const;
    base::Value const& dealDic() const { return m_dealDic; }
    std::optional<std::string> const& titleName() const { return m_titleName; }
    std::shared_ptr<ui::View> const& contentView() const { return m_contentView; }
    bool hasPendingFavorite() const { return m_pendingFavorite.isSet(); }
    // The share picker while it is up.
    std::shared_ptr<ui::ViewController> sharePicker() const { return m_sharePicker.lock(); }

private:
    void commonInit();
    bool signedIn() const;
    void styleNavigator();
    std::shared_ptr<ui::Button> makeBarButton(bool share);
    // The heart is red when the app state's favourites hold the page's deal, else grey.
    void showFavoriteState();
    // Sends the deal's favourite change; the reply sets the button, shows a tip and posts the change.
    void sendFavoriteChange(bool adding);

    bool m_initialised = false;
    PendingSignInAction m_pendingFavorite;
    base::Value m_dealDic;
    std::shared_ptr<ui::View> m_contentView;
    std::shared_ptr<ui::Button> m_favoriteButton;
    std::shared_ptr<ui::Button> m_shareButton;
    std::optional<std::string> m_titleName;
    std::weak_ptr<ui::ViewController> m_sharePicker;
};

} // namespace app
