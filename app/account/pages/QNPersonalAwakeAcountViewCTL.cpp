/*
 * Runs an SMS-code form in a grouped table of three fixed cells: the phone field with its get-code
 * button, a hint, and the code field, with a submit button in the footer. Get-code validates the
 * number, starts the QNSmsCodeCountdown and asks the passport to send a code. Submit validates the
 * number and code, records which user asked, and asks the passport to bind the phone. Replies
 * arrive through sendShortMessageFinish, bindPhoneFinish or didNetworkError, each of which hides
 * the loading view first. The "status" parameter picks the header and title wording.
 */
#include "app/account/pages/QNPersonalAwakeAcountViewCTL.h"

#include "app/account/pages/QNSmsCodeForm.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoFunctions.h"
#include "app/records/account/KDUserVo.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/BindWeak.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"

namespace app {

namespace {

// shared_from_this requires the page to be owned by a shared_ptr.
std::shared_ptr<QNPersonalAwakeAcountViewCTL> selfOf(QNPersonalAwakeAcountViewCTL* page)
{
    return std::static_pointer_cast<QNPersonalAwakeAcountViewCTL>(page->shared_from_this());
}

// The id of the signed-in user; nothing when nobody is signed in.
std::optional<std::string> signedInUserId()
{
    // An empty id counts as nobody signed in, so a binding is refused for such a user as well.
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    if (!user || !user->userId || user->userId->empty())
        return std::nullopt;
    return user->userId;
}

// A clear two-line label in the 14-point system font, used for the hint row and the section
// header.
std::shared_ptr<ui::Label> twoLineLabel(ui::Rect frame, std::string text)
{
    auto label = ui::Label::create(frame);
    label->setNumberOfLines(2);
    label->setFont(ui::Font::systemFont(14));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(std::move(text));
    return label;
}

} // namespace

QNPersonalAwakeAcountViewCTL::~QNPersonalAwakeAcountViewCTL() = default;

// The countdown and the service are created here, before viewDidLoad hands the get-code button to
// the countdown. Only a text "status" is kept; any other value leaves m_status empty.
void QNPersonalAwakeAcountViewCTL::initWithParams(base::Value const& params)
{
    QNTableVCL::initWithParams(params);
    setTableViewStyle(ui::TableViewStyle::Grouped);
    auto const& status = params["status"];
    if (status.isText())
        m_status = status.text();
    m_countdown = QNSmsCodeCountdown::create();
    m_userService = KDPassportApi::create();
    m_userService->setDelegate(std::static_pointer_cast<KDPassportApiDelegate>(selfOf(this)));
    setIsModelViewCTL(true);
}

std::string QNPersonalAwakeAcountViewCTL::headerText() const
{
    // An empty m_status compares unequal, so no status, or any status other than bindStatus, gives
    // the activation wording.
    return m_status == bindStatus ? "为了您的账户安全，需要绑定手机号码后，才能继续完成签到" : "为保护账号安全，您需要先通过手机验证";
}

std::string QNPersonalAwakeAcountViewCTL::navigationTitle() const
{
    // Same test as headerText: bindStatus selects the binding title, and everything else selects
    // the activation title.
    return m_status == bindStatus ? "手机号码绑定" : "账号激活";
}

void QNPersonalAwakeAcountViewCTL::viewDidLoad()
{
    auto table = smsform::installTable(*this);
    QNTableVCL::viewDidLoad();

    qnAddBackButton();
    qnNaviTitleTextLabel("手机绑定");
    // The plain title label is followed by a title view built from navigationTitle, so the shown
    // title follows the "status" parameter.
    m_titleView = smsform::makeTitleView(navigationTitle());
    navigationItem()->setTitleView(m_titleView);
    smsform::fitBelowNavigator(*this, *table);

    // The fields hold the page only through a weak_ptr delegate, and the toolbar's hide action is
    // bound weakly too.
    std::weak_ptr<ui::TextFieldDelegate> delegate = std::static_pointer_cast<ui::TextFieldDelegate>(selfOf(this));
    auto hide = base::bindWeak(this, [](auto const& self) {
        self->hideKeyboard();
    });
    m_phoneField = smsform::makeField({ 15, 0, 200, 44 }, phoneFieldTag, "请输入手机号", ui::KeyboardType::NumberPad, false,
        delegate, smsform::makeToolbar(hide));
    m_phoneCodeField = smsform::makeField({ 15, 0, 290, 44 }, codeFieldTag, "请输入验证码", ui::KeyboardType::NumberPad, false,
        delegate, smsform::makeToolbar(hide));

    m_btnGetCode = ui::Button::create(ui::ButtonType::Custom, { 220, 7, 80, 30 });
    m_btnGetCode->setBackgroundImage(ui::Image::named("common_button_background@2x.png"), ui::ControlState::Normal);
    m_btnGetCode->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    m_btnGetCode->titleLabel()->setFont(ui::Font::systemFont(12));
    m_btnGetCode->setTitle(smsform::getCodeTitle, ui::ControlState::Normal);
    m_btnGetCode->addTarget(selfOf(this), &QNPersonalAwakeAcountViewCTL::getShortMessage, ui::ControlEvent::TouchUpInside);
    // The countdown is handed the button it governs; getShortMessage asks the countdown whether it
    // is counting before sending.
    m_countdown->setButton(m_btnGetCode);

    // The three rows are made once.
    for (auto& cell : m_cells) {
        cell = ui::TableCell::create(ui::TableCellStyle::Default, "AwakeCell");
        cell->setSelectionStyle(ui::TableCellSelectionStyle::None);
    }
    m_cells[0]->contentView()->addSubview(m_phoneField);
    m_cells[0]->contentView()->addSubview(m_btnGetCode);
    m_cells[1]->contentView()->addSubview(
        twoLineLabel({ 15, 0, 290, 44 }, "没收到短信？请检查是否被您的手机安全软件屏蔽，或点击获取验证码按钮重新发送"));
    m_cells[2]->contentView()->addSubview(m_phoneCodeField);

    // The footer's 60-point height matches tableViewHeightForFooterInSection.
    m_footerView = ui::View::create({ 0, 0, 320, 60 });
    auto submit = smsform::makeSubmitButton({ 10, 10, 300, 40 }, 5);
    submit->addTarget(selfOf(this), &QNPersonalAwakeAcountViewCTL::awakeUsersAcount, ui::ControlEvent::TouchUpInside);
    m_footerView->addSubview(submit);
}

void QNPersonalAwakeAcountViewCTL::viewWillAppear(bool animated)
{
    QNTableVCL::viewWillAppear(animated);
    smsform::keepNavigationBarHidden(*this);
    // The countdown is resumed on every appearance, including the first.
    m_countdown->resume();
}

std::shared_ptr<ui::TableCell> QNPersonalAwakeAcountViewCTL::tableViewCellForRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    // Rows 0 to 2 return the cells built once in viewDidLoad, so typed text survives reloads. Any
    // other index gets a fresh blank cell instead of reading past the array.
    if (path.row < 0 || path.row >= 3)
        return ui::TableCell::create(ui::TableCellStyle::Default, "AwakeCell");
    return m_cells[path.row];
}

std::shared_ptr<ui::View> QNPersonalAwakeAcountViewCTL::tableViewViewForHeaderInSection(ui::TableView& table, int section)
{
    auto header = ui::View::create({ 0, 0, 320, 40 });
    header->setBackgroundColor(ui::Color::clear());
    // The label shows tableViewTitleForHeaderInSection, which is headerText; an empty optional
    // shows as blank.
    header->addSubview(twoLineLabel({ 15, 0, 290, 40 }, tableViewTitleForHeaderInSection(table, section).value_or("")));
    return header;
}

void QNPersonalAwakeAcountViewCTL::resignFocus()
{
    m_phoneField->resignFirstResponder();
    m_phoneCodeField->resignFirstResponder();
}

void QNPersonalAwakeAcountViewCTL::hideKeyboard()
{
    resignFocus();
}

void QNPersonalAwakeAcountViewCTL::endFieldViewEditting()
{
    // Scrolls the table back to offset 0 before ending editing on the whole view.
    if (auto table = tableView())
        table->setContentOffset({ 0, 0 });
    view()->endEditing(true);
}

// Return in either field only drops the keyboard; it never sends or submits anything.
bool QNPersonalAwakeAcountViewCTL::textFieldShouldReturn(ui::TextField&)
{
    resignFocus();
    return true;
}

void QNPersonalAwakeAcountViewCTL::getShortMessage()
{
    // The checks run in order: checkPhone's own message first, then the alwaysYes test, each shown
    // as an error tip. A tap while the countdown is running is ignored silently and sends no
    // request. The request marks the number as not registered.
    resignFocus();
    auto const phone = smsform::entered(*m_phoneField);
    if (auto error = smsform::checkPhone(phone))
        return kd::showErrorTip(*this, *error);
    if (!alwaysYes(phone))
        return kd::showErrorTip(*this, "不合法的手机号码");
    if (m_countdown->isCounting())
        return;
    // The count starts with the tap, whatever the reply.
    m_countdown->start();
    showPopupLoadingView(smsform::sendingCodeText, true);
    m_userService->sendShortMessage({ { "phone", phone }, { "registered", "false" }, { "source", "fendra" } });
}

void QNPersonalAwakeAcountViewCTL::sendShortMessageFinish(base::Dictionary const& reply)
{
    // Keeps the page alive while the loading view is hidden and the sent-code notice is shown.
    auto protector = selfOf(this);
    qnHideLoadingView();
    smsform::showCodeSent(*this, reply);
}

void QNPersonalAwakeAcountViewCTL::awakeUsersAcount()
{
    // The first failing check wins (phone format, then alwaysYes, then the code), so a bad code is
    // reported only once the phone passes. The signed-in user id is captured now and compared
    // again when the reply arrives.
    resignFocus();
    auto const phone = smsform::entered(*m_phoneField);
    std::optional<std::string> error = smsform::checkPhone(phone);
    if (!error && !alwaysYes(phone))
        error = "不合法的手机号码";
    if (!error)
        error = smsform::checkCode(smsform::entered(*m_phoneCodeField));
    if (error)
        return kd::showErrorTip(*this, *error);
    m_bindingUserId = signedInUserId();
    if (!m_bindingUserId)
        return kd::showErrorTip(*this, signInFirstText);

    qnShowPopupLoadingView("正在绑定...", true);
    m_userService->bindPhone({
        { "user_id", *m_bindingUserId },
        { "phone_number", phone },
        { "phone_confirmation", smsform::entered(*m_phoneCodeField) },
    });
}

void QNPersonalAwakeAcountViewCTL::bindPhoneFinish(base::Dictionary const& reply)
{
    // A missing or null status, or a nonzero one such as 1, shows the server message, or
    // bindFailedText when the message is empty or not text. Because m_bindingUserId is set, equal
    // ids also mean a user is signed in, so user is not null below. Only after both checks are the
    // phone and userStatus 2 written and archived, and the page closed.
    auto protector = selfOf(this);
    qnHideLoadingView();
    auto const& status = reply.get("status");
    auto const message = reply.get("message").isText() ? reply.get("message").text() : std::string();
    // Only an explicit status 0 is a binding.
    if (status.isNilOrNull() || status.toInt() != 0)
        return kd::showFailTip(*this, message.empty() ? bindFailedText : message);
    // The user who asked must still be the one signed in.
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    if (!m_bindingUserId || signedInUserId() != m_bindingUserId)
        return kd::showFailTip(*this, signInFirstText);
    user->phone = smsform::entered(*m_phoneField);
    user->userStatus = 2;
    VelmoDataModelSingleton::sharedInstance()->archive();
    kd::showSuccessTip(*this, boundText);
    btnCancel();
}

void QNPersonalAwakeAcountViewCTL::btnCancel()
{
    // Dismisses through the navigation controller when there is one, otherwise dismisses the page
    // itself.
    if (auto navigation = navigationController())
        navigation->dismissViewController(true);
    else
        dismissViewController(true);
}

void QNPersonalAwakeAcountViewCTL::didNetworkError(base::Dictionary const& userInfo)
{
    // A 400 reply to the send-code call shows the server's message in a one-button alert. Every
    // other failure, including a failed bind, shows networkErrorText. The countdown started by the
    // tap keeps running.
    auto protector = selfOf(this);
    qnHideLoadingView();
    auto const refusal = smsform::refusalOf(userInfo);
    if (refusal.method == KDPassportApi::sendShortMessageMethod && refusal.status == 400) {
        ui::AlertView::create(smsform::noticeTitle, refusal.message, {}, "确定")->show();
        return;
    }
    kd::showErrorTip(*this, smsform::networkErrorText);
}

} // namespace app
