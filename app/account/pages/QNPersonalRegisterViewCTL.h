#pragma once

#include "app/account/services/KDPassportApi.h"
#include "app/navigation/QNTableVCL.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebViewDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
}

namespace app {

class QNSmsCodeCountdown;

// The registration page: a phone number, an SMS code (the get-code button counts down 60 s),
// a password typed twice and the user agreement. A registered user is stored, told so by an
// alert, then signed in with the same number and password; the whole sign-in flow closes and
// the sign-in notification follows. Pushed by the router from the sign-in pages.
class QNPersonalRegisterViewCTL : public QNTableVCL
    , public KDPassportApiDelegate
    , public ui::TextFieldDelegate
    , public ui::AlertViewDelegate
    , public ui::WebViewDelegate {
    BASE_CLASS(QNPersonalRegisterViewCTL)
public:
    static constexpr int phoneFieldTag = 100;
    static constexpr int codeFieldTag = 101;
    static constexpr int passwordFieldTag = 102;
    static constexpr int repeatFieldTag = 103;
    static constexpr int successAlertTag = 666;
    static constexpr char const* agreementDeclinedText = "未同意用户协议";
    static constexpr char const* successText = "恭喜您注册成功！";
    static constexpr char const* registeredText = "此手机号已在Karvo注册，请直接登录。忘记密码？请使用手机号找回";
    static constexpr char const* webLoadingText = "加载中...";
    static constexpr char const* webFailedText = "加载失败,请重试!";
    static constexpr char const* agreePicture = "bundle://common_agree@2x.png";
    static constexpr char const* disagreePicture = "bundle://common_disagree@2x.png";

    ~QNPersonalRegisterViewCTL() override;
    void initWithParams(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getShortMessage();
    void registerUser();
    void userProtocol();
    void changetheButtonImage();
    void hideKeyboard();
    void buttonStyleSending();
    void buttonStyleWaitForSend();
    // Closes the page: dismissed when it was presented ("modal" = "present"), else the
    // navigation goes back to its root.
    void btnCancel();
    void cancel();
    // Base-36 text (0-9, then A-Z for 10 to 35; any other character counts 0 but keeps its
    // place) as decimal text, kept within 32 bits after each character.
    static std::string trans36to10(std::string const& text);

    void sendShortMessageFinish(base::Dictionary const& reply) override;
    void signUpFinish(base::Dictionary const& reply) override;
    void loginSuccessFinish(base::Dictionary const& reply) override;
    void didNetworkError(base::Dictionary const& userInfo) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // For a web view the page would show: the loading pop-up over the window while a page loads,
    // gone when it has loaded, and the failure text in its place when the load fails.
    void webViewDidStartLoad(ui::WebView& webView) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, ui::WebError const& error) override;

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 4; }
    std::shared_ptr<ui::TableCell> tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 10 : 0; }
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView&, int) override { return m_footerView; }
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView&, int) override;

    std::shared_ptr<KDPassportApi> const& userService() const { return m_userService; }
    std::shared_ptr<QNSmsCodeCountdown> const& countdown() const { return m_countdown; }
    std::shared_ptr<ui::TextField> const& phoneField() const { return m_phoneField; }
    std::shared_ptr<ui::TextField> const& phoneCodeField() const { return m_phoneCodeField; }
    std::shared_ptr<ui::TextField> const& codeField() const { return m_codeField; }
    std::shared_ptr<ui::TextField> const& passwordField() const { return m_passwordField; }
    std::shared_ptr<ui::Button> const& btnGetCode() const { return m_btnGetCode; }
    std::shared_ptr<ui::Button> const& agreementButton() const { return m_agreementButton; }
    bool isPressed() const { return m_isPressed; }
    std::optional<std::string> const& modalVC() const { return m_modalVC; }

private:
    void closeAfterSignIn();

    std::shared_ptr<KDPassportApi> m_userService;
    std::shared_ptr<QNSmsCodeCountdown> m_countdown;
    std::shared_ptr<ui::TextField> m_phoneField;
    std::shared_ptr<ui::TextField> m_phoneCodeField;
    std::shared_ptr<ui::TextField> m_codeField;
    std::shared_ptr<ui::TextField> m_passwordField;
    std::shared_ptr<ui::Button> m_btnGetCode;
    std::shared_ptr<ui::Button> m_agreementButton;
    std::shared_ptr<ui::View> m_footerView;
    std::shared_ptr<ui::Label> m_titleView;
    std::weak_ptr<ui::TextField> m_firstResponseTextField;
    std::optional<std::string> m_modalVC;
    bool m_isPressed = false;
};

} // namespace app
