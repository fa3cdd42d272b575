#pragma once

#include "app/account/services/KDPassportApi.h"
#include "app/account/services/VelmoMyGradeService.h"
#include "app/navigation/QNTableVCL.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
}

namespace app {

// The modal sign-in page: a name (normally the phone number) and a password checked here, then
// signed in through the passport. A success stores the user (the password in memory only), reloads
// the favourites, archives the app state, dismisses the page and posts the sign-in notification;
// the back button posts the cancelled one. Presented by the router in a QNHomeNavigationViewCTL.
class QNPersonalLoginViewCTL : public QNTableVCL
    , public KDPassportApiDelegate
    , public VelmoMyGradeServiceDelegate
    , public ui::TextFieldDelegate {
    BASE_CLASS(QNPersonalLoginViewCTL)
public:
    static constexpr char const* didCheckLoginNotification = "VelmoSettingLoginCTLDidCheckLoginNotifyCation";
    static constexpr char const* didCancelLoginNotification = "VelmoSettingLoginCTLDidCanceledNotifyCation";
    static constexpr int phoneFieldTag = 100;
    static constexpr int passwordFieldTag = 101;
    static constexpr char const* shortNameText = "用户名不能少于3位!";
    static constexpr char const* passwordLengthText = "密码只能为6-24位";
    static constexpr char const* signInFailedText = "登录失败，网络连接失败";

    void initWithParams(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Checks the name (at least 3 characters) and the password (6 to 24), then signs in.
    void userLoginCheckInput();
    void loginSuccessFinish(base::Dictionary const& reply) override;
    void didNetworkError(base::Dictionary const& userInfo) override;
    void getMyGradeFinish(base::Dictionary const& result) override;
    void dismissSelfAfterLoginSuccessfully();
    void loginCanceled();
    void goBackFromNavigator() override;
    void forwardToFetchPassword();
    void userReg();
    void hideKeyboard();
    bool textFieldShouldReturn(ui::TextField& field) override;

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableCell> tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 10; }
    // The footer under the two rows: the login button and the secondary buttons.
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView&, int) override { return m_footerView; }
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView&, int) override;

    std::shared_ptr<KDPassportApi> const& userService() const { return m_userService; }
    std::shared_ptr<VelmoMyGradeService> const& gradeService() const { return m_gradeService; }
    std::shared_ptr<ui::TextField> const& phoneField() const { return m_phoneField; }
    std::shared_ptr<ui::TextField> const& passwordField() const { return m_passwordField; }
    std::optional<std::string> const& phoneNumber() const { return m_phoneNumber; }
    std::shared_ptr<ui::Button> const& forgetPasswordButton() const { return m_forgetPasswordButton; }
    std::shared_ptr<ui::Button> const& registerButton() const { return m_registerButton; }

protected:
    virtual std::string namePlaceholder() const { return "请输入Karvo账号"; }
    // The footer's last button: the register button here.
    virtual void addRegisterButton(std::shared_ptr<ui::View> const& footer);
    // Which of the footer's secondary buttons show: neither here.
    virtual void cutomizingSubviews();
    std::shared_ptr<ui::Button> m_forgetPasswordButton;
    std::shared_ptr<ui::Button> m_registerButton;

private:
    std::shared_ptr<ui::View> toolbar();
    std::shared_ptr<ui::TextField> makeField(int tag, std::string placeholder, bool secure);

    std::shared_ptr<KDPassportApi> m_userService;
    std::shared_ptr<VelmoMyGradeService> m_gradeService;
    std::shared_ptr<ui::TextField> m_phoneField;
    std::shared_ptr<ui::TextField> m_passwordField;
    std::optional<std::string> m_phoneNumber;
    std::shared_ptr<ui::View> m_footerView;
    std::shared_ptr<ui::Label> m_titleView;
};

// The sign-in page for this app's own account: a register button in the bar, "忘记密码" shown,
// and a switch to the main product's sign-in page. It goes away when any sign-in succeeds.
class QNAcountLoginVCL : public QNPersonalLoginViewCTL {
    BASE_CLASS(QNAcountLoginVCL)
public:
    ~QNAcountLoginVCL() override;
    void viewDidLoad() override;
    void usingKarvoToLogin();
    void dismmissIfLoginSuccessfully();
    void toRegisterPage();

protected:
    std::string namePlaceholder() const override { return "请输入Mirelle账号"; }
    void addRegisterButton(std::shared_ptr<ui::View> const& footer) override;
    void cutomizingSubviews() override;
};

} // namespace app
