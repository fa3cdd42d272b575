#pragma once

#include "app/navigation/QNTableVCL.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
}

namespace app {

class KDPassportService;
class QNSmsCodeCountdown;

// The "忘记密码" page: a registered phone number, an SMS code and a new password typed twice.
// When the passport takes the new password the page asks the user to sign in again: a
// signed-in user is signed out here and the sign-in page opens; otherwise the page goes back
// to the sign-in page it came from. Pushed by the router from the sign-in page.
class QNPersonalChangePasswordViewCTL : public QNTableVCL
    , public ui::TextFieldDelegate
    , public ui::AlertViewDelegate {
    BASE_CLASS(QNPersonalChangePasswordViewCTL)
public:
    static constexpr int phoneFieldTag = 100;
    static constexpr int codeFieldTag = 101;
    static constexpr int passwordFieldTag = 102;
    static constexpr int repeatFieldTag = 103;
    static constexpr int successAlertTag = 666;
    static constexpr char const* logoutNotification = "VelmoSettingsViewCTLLogoutSuccessNotifyCation";

    ~QNPersonalChangePasswordViewCTL() override;
    void initWithParams(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getShortMessage();
    void modifyPasswdAction();
    void logout();
    void hideKeyboard();
    void resignFocus();
    void buttonStyleSending();
    void buttonStyleWaitForSend();
    // Pops the page, animated. No control of the page calls it.
    void btnCancel();

    void sendShortMessageFinish(base::Value const& reply);
    void modifyPasswdFinish(base::Value const& reply);
    void logoutFinish(base::Value const& reply);
    void didNetworkError(base::Dictionary const& userInfo) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 4; }
    std::shared_ptr<ui::TableCell> tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

    std::shared_ptr<KDPassportService> const& userService() const { return m_userService; }
    std::shared_ptr<QNSmsCodeCountdown> const& countdown() const { return m_countdown; }
    std::shared_ptr<ui::TextField> const& phoneField() const { return m_phoneField; }
    std::shared_ptr<ui::TextField> const& phoneCodeField() const { return m_phoneCodeField; }
    std::shared_ptr<ui::TextField> const& passwordField() const { return m_passwordField; }
    std::shared_ptr<ui::TextField> const& cpasswordField() const { return m_cpasswordField; }
    std::shared_ptr<ui::Button> const& btnGetCode() const { return m_btnGetCode; }

private:
    std::shared_ptr<KDPassportService> m_userService;
    std::shared_ptr<QNSmsCodeCountdown> m_countdown;
    std::shared_ptr<ui::TextField> m_phoneField;
    std::shared_ptr<ui::TextField> m_phoneCodeField;
    std::shared_ptr<ui::TextField> m_passwordField;
    std::shared_ptr<ui::TextField> m_cpasswordField;
    std::shared_ptr<ui::Button> m_btnGetCode;
};

} // namespace app
