#pragma once

#include "app/account/services/KDPassportApi.h"
#include "app/navigation/QNTableVCL.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
class TableCell;
}

namespace app {

class QNSmsCodeCountdown;

// The phone binding page: the signed-in user confirms a phone number with an SMS code and binds
// it to the account, which activates the account. The page is presented modally (the shake
// screen asks for it); a binding the passport accepts writes the number into the user record,
// marks the user activated and closes the page. The get-code button counts down from the tap.
class QNPersonalAwakeAcountViewCTL : public QNTableVCL
    , public KDPassportApiDelegate
    , public ui::TextFieldDelegate {
    BASE_CLASS(QNPersonalAwakeAcountViewCTL)
public:
    static constexpr int phoneFieldTag = 100;
    static constexpr int codeFieldTag = 101;
    static constexpr char const* bindStatus = "绑定手机";
    static constexpr char const* boundText = "绑定成功";
    static constexpr char const* signInFirstText = "请先登录";
    static constexpr char const* bindFailedText = "绑定失败";

    ~QNPersonalAwakeAcountViewCTL() override;
    void initWithParams(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getShortMessage();
    void awakeUsersAcount();
    void resignFocus();
    void hideKeyboard();
    // The form back at its top (offset 0) with no field editing.
    void endFieldViewEditting();
    void btnCancel();

    void sendShortMessageFinish(base::Dictionary const& reply) override;
    void bindPhoneFinish(base::Dictionary const& reply) override;
    void didNetworkError(base::Dictionary const& userInfo) override;

    bool textFieldShouldReturn(ui::TextField& field) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableCell> tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView&, int) override { return headerText(); }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, int section) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 40; }
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView&, int) override { return m_footerView; }
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView&, int) override { return 60; }

    // The section's header and the navigation item's title, chosen by the "status" parameter.
    std::string headerText() const;
    std::string navigationTitle() const;

    std::shared_ptr<KDPassportApi> const& userService() const { return m_userService; }
    std::shared_ptr<QNSmsCodeCountdown> const& countdown() const { return m_countdown; }
    std::shared_ptr<ui::TextField> const& phoneField() const { return m_phoneField; }
    std::shared_ptr<ui::TextField> const& phoneCodeField() const { return m_phoneCodeField; }
    std::shared_ptr<ui::Button> const& btnGetCode() const { return m_btnGetCode; }
    std::shared_ptr<ui::Label> const& titleView() const { return m_titleView; }

private:
    std::shared_ptr<KDPassportApi> m_userService;
    std::shared_ptr<QNSmsCodeCountdown> m_countdown;
    std::shared_ptr<ui::TextField> m_phoneField;
    std::shared_ptr<ui::TextField> m_phoneCodeField;
    std::shared_ptr<ui::Button> m_btnGetCode;
    std::shared_ptr<ui::Label> m_titleView;
    std::shared_ptr<ui::View> m_footerView;
    std::shared_ptr<ui::TableCell> m_cells[3];
    std::optional<std::string> m_status;
    // The user the binding was asked for: a reply binds only while that user is signed in.
    std::optional<std::string> m_bindingUserId;
};

} // namespace app
