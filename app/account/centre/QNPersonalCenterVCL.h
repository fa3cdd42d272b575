#pragma once

#include "app/catalogue/services/VelmoServiceDelegate.h"
#include "app/navigation/QNTableVCL.h"
#include "app/views/alerts/EFAlertView.h"
#include "platform/ui/AlertView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
}

namespace app {

class KDPassportService;
class QNPersonalCenterModel;
class VelmoFavoriteModel;
class VelmoService;
struct VelmoSoftVo;

// The third tab, "个人中心": a header with the signed-in user's phone or name and envelope
// balance (or a sign-in prompt), eight rows in two sections (QNPersonalCenterModel) and, while a
// user is signed in, a logout button under the list. Rows that need a user open the sign-in
// page first and remember their page, which opens a second after the next sign-in.
//
// It also asks the server's version whenever the app becomes active and offers it when it
// differs from the running one, one prompt at a time (the reply is kept for the "检查更新" row,
// which sends nothing itself and offers only a newer version). It signs the user out: it first
// lets the user's favourites reach the server, waiting on the main thread for at most
// favoritesWaitLimit seconds, then signs out on the passport and clears the local user.
//
// The scene "QNPersonalCenterVCL" of the storyboard "QNPersonalCenter"; it lives as long as the
// tab container. Main thread only.
class QNPersonalCenterVCL : public QNTableVCL
    , public VelmoServiceDelegate
    , public ui::AlertViewDelegate
    , public EFAlertViewDelegate {
    BASE_CLASS(QNPersonalCenterVCL)
public:
    static constexpr char const* logoutSuccessNotification = "VelmoSettingsViewCTLLogoutSuccessNotifyCation";
    static constexpr char const* favoriteDealDidChangeNotification = "VelmoFavoriteDealDidChangeNotification";
    static constexpr char const* paySuccessNotification = "QNPaySuccessDidNotification";
    static constexpr char const* signedOutTitle = "个人中心";
    static constexpr char const* orderListPath = "/orders/h5_mr/get_order_list";
    static constexpr int logoutAlertTag = 0;
    static constexpr int optionalUpdateAlertTag = 1;
    static constexpr int requiredUpdateAlertTag = 2;
    static constexpr double pendingPageDelay = 1.0;
    static constexpr double sectionHeaderHeight = 15;
    // How often the sign-out looks at the favourites' synchronisation, and how long it waits
    // for it at most before it signs out anyway.
    static constexpr double favoritesPollInterval = 1.0;
    static constexpr double favoritesWaitLimit = 10.0;
    // The favourites' synchronisation counts 4 once both halves have been answered.
    static constexpr int favoritesFinished = 4;

    // The envelope balance comes from the my-envelopes model of the envelopes feature, which
    // builds on this one: installApp() hands over how to make it and read its balance.
    struct BalanceModel {
        std::function<std::shared_ptr<kd::KDModel>()> make;
        std::function<std::string(kd::KDModel const&)> balance;
    };
    static void setBalanceModel(BalanceModel model);
    // Starts sending a user's pending favourite changes; their model's finishCount reaches 4 once
    // both kinds have been answered. Without one, the sign-out doesn't wait.
    using FavoriteSynchronizer = std::function<void(VelmoFavoriteModel&)>;
    static void setFavoriteSynchronizer(FavoriteSynchronizer synchronizer);

    static std::shared_ptr<QNPersonalCenterVCL> create(base::Value const& params = {})
    {
        return makeWithParams<QNPersonalCenterVCL>(params);
    }
    ~QNPersonalCenterVCL() override;

    void initWithParams(base::Value const& params) override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    ui::Rect getLoadingRect() override;

    void loginAction();
    void logoutAction();
    void clickMyFendra();
    void loadItems() override;
    void loadMyFendraBanlance();
    void goToMyFendraPage();
    void goToMyCouponsPage();
    void goToMyOrderListPage();
    void goToMyAddressPage();
    void renewSubviewsIfUserLogsInOrLogsOut();
    void feedbackDidSubmitSuccess();
    void feedbackDidSubmitFail();

    // The update check: the automatic one asks the server, the row's judges the last answer.
    void requestFendraVersionInformation();
    void getCheckConfigFinish(base::Dictionary const& result) override;
    // A failed check (and any failed request of the screen's services) goes to the base screen.
    void didNetworkError(base::Dictionary const& userInfo) override { QNTableVCL::didNetworkError(userInfo); }
    void checkAppVersionInformation();

    void removeCacheData();
    void removeCacheDataFinish();
    // Measures the cache folder off the main thread, then shows the size on the cache row.
    void measureCacheSize();

    // Sign-out: the favourites' wait, the passport request, then the reply.
    void logout();
    void logoutFinish(base::Value const& reply);

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index) override;

    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, int) override { return sectionHeaderHeight; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, int section) override;

    static bool isSignedIn();

    std::shared_ptr<QNPersonalCenterModel> centerModel() const;
    std::shared_ptr<KDPassportService> const& passportService() const { return m_passportService; }
    std::shared_ptr<VelmoService> const& velmoService() const { return m_velmoService; }
    std::shared_ptr<kd::KDModel> const& myFendraModel() const { return m_myFendraModel; }
    std::shared_ptr<VelmoSoftVo> const& appVersionVo() const { return m_appVersionVo; }
    std::string const& goToPageSelector() const { return m_goToPageSelector; }
    std::shared_ptr<ui::View> const& footerView() const { return m_footerView; }
    std::shared_ptr<ui::Button> logoutButton() const { return m_logoutButton.lock(); }
    std::shared_ptr<ui::View> personalCenterTitleView() const { return m_personalCenterTitleView.lock(); }
    std::shared_ptr<ui::Label> myFendraTitleLabel() const { return m_myFendraTitleLabel.lock(); }
    std::shared_ptr<ui::Label> clickToLoginInLabel() const { return m_clickToLoginInLabel.lock(); }
    std::shared_ptr<ui::Label> allMoneyLabel() const { return m_allMoneyLabel.lock(); }
    std::shared_ptr<ui::Label> topBarTitleLabel() const { return m_topBarTitleLabel.lock(); }
    std::shared_ptr<ui::View> topPartBackgroundView() const { return m_topPartBackgroundView.lock(); }
    std::shared_ptr<ui::Button> acountBalanceButton() const { return m_acountBalanceButton.lock(); }

private:
    static BalanceModel& balanceModelHook();
    static FavoriteSynchronizer& favoriteSynchronizerHook();
    // The services, models and observers the screen has from its creation.
    void setUpParts();
    void buildSceneViews();
    void settingSubviews();
    // The header, title and footer for the signed-in or signed-out state.
    void showUserState();
    void performPage(std::string const& selector);
    void showUpdateAlert(int tag, std::vector<std::string> buttons);
    void openUpdateUrl();
    void waitForFavorites(std::function<void()> done);
    void pollFavorites(std::shared_ptr<VelmoFavoriteModel> const& model, double waited, std::function<void()> done);
    void sendLogout();

    std::shared_ptr<KDPassportService> m_passportService;
    std::shared_ptr<VelmoService> m_velmoService;
    std::shared_ptr<ui::View> m_footerView;
    std::weak_ptr<ui::Button> m_logoutButton;
    std::shared_ptr<VelmoSoftVo> m_appVersionVo;
    std::string m_goToPageSelector;
    std::weak_ptr<ui::View> m_personalCenterTitleView;
    std::weak_ptr<ui::Label> m_myFendraTitleLabel;
    std::weak_ptr<ui::Label> m_clickToLoginInLabel;
    std::weak_ptr<ui::Label> m_allMoneyLabel;
    std::weak_ptr<ui::Label> m_topBarTitleLabel;
    std::weak_ptr<ui::View> m_topPartBackgroundView;
    std::weak_ptr<ui::Button> m_acountBalanceButton;
    std::shared_ptr<kd::KDModel> m_myFendraModel;
    // The update prompt on screen, if any.
    std::weak_ptr<ui::AlertView> m_updateAlert;
    // Counts the cache measures and clearings: a measure that ends after a later one began, or
    // after a clearing, is out of date.
    std::uint64_t m_cacheSizeTurn = 0;
    bool m_partsMade = false;
};

} // namespace app
