/*
 * Runs the forgotten-password form: four text fields in a grouped table, a get-code button whose
 * look follows a QNSmsCodeCountdown, and a submit button in the table footer. Requests go through
 * KDPassportService with a success and a failure callback for each call. Because the page is also
 * the service's delegate, refusals reach didNetworkError as well. A code request is sent only when
 * smsform::canAskForCode passes for the phone and the countdown, and a password change only when
 * smsform::checkPasswordForm finds nothing. A status-201 change raises an alert; tapping it signs
 * out a signed-in user and opens the sign-in page, or otherwise just pops back.
 */
#include "app/account/pages/QNPersonalChangePasswordViewCTL.h"

#include "app/account/pages/QNSmsCodeForm.h"
#include "app/account/services/KDPassportService.h"
#include "app/account/services/PassportFields.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"

namespace app {

namespace {

// Needs the page to be owned by a std::shared_ptr already, or shared_from_this throws
// std::bad_weak_ptr, so no method that calls it may run from a constructor.
std::shared_ptr<QNPersonalChangePasswordViewCTL> selfOf(QNPersonalChangePasswordViewCTL* page)
{
    return std::static_pointer_cast<QNPersonalChangePasswordViewCTL>(page->shared_from_this());
}

// True when text finishes with end: "/v1/m/passwords" ends with "/m/passwords", and a text shorter
// than end is false without comparing.
bool endsWith(std::string const& text, std::string_view end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A completion that follows a refused request: the refusal was shown by didNetworkError.
bool isRefusal(base::Value const& reply)
{
    return !reply.isDictionary() || reply.contains("kd_error");
}

} // namespace

QNPersonalChangePasswordViewCTL::~QNPersonalChangePasswordViewCTL() = default;

void QNPersonalChangePasswordViewCTL::initWithParams(base::Value const& params)
{
    QNTableVCL::initWithParams(params);
    setTableViewStyle(ui::TableViewStyle::Grouped);
    setEnableShowPageTip(false);
    m_userService = KDPassportService::create();
    // Making the page the service's delegate is how didNetworkError hears of refused requests,
    // alongside the per-call callbacks.
    m_userService->setDelegate(std::static_pointer_cast<kd::KDBaseNetworkDelegate>(selfOf(this)));
    // The countdown gets a callback that restores the button's ready look; it is bound weakly to
    // the page, which owns the countdown.
    m_countdown = QNSmsCodeCountdown::create(base::bindWeak(this, [](auto const& self) {
        self->buttonStyleWaitForSend();
    }));
}

void QNPersonalChangePasswordViewCTL::viewDidLoad()
{
    auto table = smsform::installTable(*this);
    QNTableVCL::viewDidLoad();

    qnAddBackButton();
    qnNaviTitleTextLabel("忘记密码");
    smsform::fitBelowNavigator(*this, *table);

    std::weak_ptr<ui::TextFieldDelegate> delegate = std::static_pointer_cast<ui::TextFieldDelegate>(selfOf(this));
    auto hide = base::bindWeak(this, [](auto const& self) {
        self->hideKeyboard();
    });
    // The phone field is 190 wide, so it ends at x 205, clear of the get-code button placed at x
    // 212 in the same row.
    m_phoneField = smsform::makeField({ 15, 0, 190, 44 }, phoneFieldTag, "输入您的手机号", ui::KeyboardType::NumberPad, false,
        delegate, smsform::makeToolbar(hide));
    m_phoneCodeField = smsform::makeField({ 15, 0, 270, 44 }, codeFieldTag, "输入手机验证码", ui::KeyboardType::NumberPad, false,
        delegate, smsform::makeToolbar(hide));
    m_passwordField = smsform::makeField({ 15, 0, 270, 44 }, passwordFieldTag, "请输入密码", ui::KeyboardType::Default, true,
        delegate, smsform::makeToolbar(hide));
    m_cpasswordField = smsform::makeField({ 15, 0, 270, 44 }, repeatFieldTag, "请再次输入密码", ui::KeyboardType::Default, true,
        delegate, smsform::makeToolbar(hide));

    m_btnGetCode = ui::Button::create(ui::ButtonType::Custom, { 212, 3, 88, 38 });
    m_btnGetCode->layer()->setCornerRadius(5);
    m_btnGetCode->addTarget(selfOf(this), &QNPersonalChangePasswordViewCTL::getShortMessage, ui::ControlEvent::TouchUpInside);
    // The countdown exists since initWithParams but only gets its button here, once the button is
    // built; buttonStyleWaitForSend then gives the button its starting look.
    m_countdown->setButton(m_btnGetCode);
    buttonStyleWaitForSend();

    auto footer = ui::View::create({ 0, 0, 320, 60 });
    footer->setBackgroundColor(ui::Color::whiteColor());
    auto submit = smsform::makeSubmitButton({ 10, 10, 300, 40 }, 5);
    submit->addTarget(selfOf(this), &QNPersonalChangePasswordViewCTL::modifyPasswdAction, ui::ControlEvent::TouchUpInside);
    footer->addSubview(submit);
    table->setTableFooterView(footer);
}

void QNPersonalChangePasswordViewCTL::viewWillAppear(bool animated)
{
    QNTableVCL::viewWillAppear(animated);
    smsform::keepNavigationBarHidden(*this);
    // A countdown that was running when the page left goes on when it comes back.
    m_countdown->resume();
}

std::shared_ptr<ui::TableCell> QNPersonalChangePasswordViewCTL::tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    auto cell = smsform::emptyCell(table, "PasswordCell");
    // The same four field objects go into whichever cell the table hands back, so typed text
    // survives cells being made again; rows outside 0 to 3 get an empty cell.
    std::shared_ptr<ui::TextField> const* fields[] = { &m_phoneField, &m_phoneCodeField, &m_passwordField, &m_cpasswordField };
    if (path.row >= 0 && path.row < 4)
        cell->contentView()->addSubview(*fields[path.row]);
    // Row 0 also carries the get-code button beside the phone field.
    if (path.row == 0)
        cell->contentView()->addSubview(m_btnGetCode);
    return cell;
}

void QNPersonalChangePasswordViewCTL::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    // Rows only hold fields, so a tap just clears the highlight.
    table.deselectRowAtIndexPath(path, false);
}

void QNPersonalChangePasswordViewCTL::resignFocus()
{
    // Undoes the scroll that textFieldShouldBeginEditing applies for the password rows.
    if (auto table = tableView())
        table->setContentOffset({ 0, 0 });
    for (auto const* field : { &m_phoneField, &m_phoneCodeField, &m_passwordField, &m_cpasswordField }) {
        // The fields stay null until viewDidLoad builds them; the check lets this run before that.
        if (*field)
            (*field)->resignFirstResponder();
    }
}

void QNPersonalChangePasswordViewCTL::hideKeyboard()
{
    // Ends editing for the whole view, then resignFocus also resets the table's scroll.
    view()->endEditing(true);
    resignFocus();
}

bool QNPersonalChangePasswordViewCTL::textFieldShouldBeginEditing(ui::TextField& field)
{
    // Only the two password rows scroll: tag 102 gives an offset of 50 * (102 - 101) = 50 and tag
    // 103 gives 100; the phone and code rows leave the offset alone.
    if ((field.tag() == passwordFieldTag || field.tag() == repeatFieldTag) && tableView())
        tableView()->setContentOffset({ 0, 50.0 * (field.tag() - codeFieldTag) }, true);
    return true;
}

bool QNPersonalChangePasswordViewCTL::textFieldShouldReturn(ui::TextField&)
{
    resignFocus();
    return true;
}

void QNPersonalChangePasswordViewCTL::buttonStyleSending()
{
    smsform::styleSending(*m_btnGetCode);
}

void QNPersonalChangePasswordViewCTL::buttonStyleWaitForSend()
{
    smsform::styleWaitForSend(*m_btnGetCode);
}

void QNPersonalChangePasswordViewCTL::btnCancel()
{
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void QNPersonalChangePasswordViewCTL::getShortMessage()
{
    resignFocus();
    // When the check refuses, neither the button look nor the loading view changes.
    if (!smsform::canAskForCode(*this, smsform::entered(*m_phoneField), *m_countdown))
        return;
    buttonStyleSending();
    qnShowPopupLoadingView(smsform::sendingCodeText, true);
    base::Dictionary params { { "phone_number", smsform::entered(*m_phoneField) }, { "registered", "true" }, { "source", "fendra" } };
    std::weak_ptr<QNPersonalChangePasswordViewCTL> weak = selfOf(this);
    // Both callbacks hold the page weakly. A reply goes to sendShortMessageFinish. A failure shows
    // its error only when one is given, but always resets the countdown, which gives the button
    // back its ready look.
    m_userService->getSecurityCode(
        params,
        base::bindWeak(weak, [](auto const& self, base::Value const& reply) {
            self->sendShortMessageFinish(reply);
        }),
        base::bindWeak(weak, [](auto const& self, std::shared_ptr<kd::KDErrorDescription> const& error) {
            if (error)
                self->dealError(*error);
            self->m_countdown->reset();
        }));
}

void QNPersonalChangePasswordViewCTL::sendShortMessageFinish(base::Value const& reply)
{
    qnHideLoadingView();
    // Every request that got a reply counts down, a refused one too (didNetworkError has
    // explained the refusal by now); only status 201 says the code went out.
    m_countdown->start();
    // Only status 201 shows the server's "message" text as a success tip; other statuses show
    // nothing here.
    if (smsform::statusOf(reply) == 201)
        kd::showSuccessTip(*this, reply["message"].toText());
}

void QNPersonalChangePasswordViewCTL::modifyPasswdAction()
{
    resignFocus();
    auto const password = smsform::enteredPassword(*m_passwordField);
    // checkPasswordForm returns an error text when the form may not be sent and nothing otherwise;
    // passwords are read through enteredPassword, the phone and code through entered.
    auto error = smsform::checkPasswordForm(smsform::entered(*m_phoneField), smsform::entered(*m_phoneCodeField), password, smsform::enteredPassword(*m_cpasswordField));
    if (error)
        return kd::showErrorTip(*this, *error);

    showPopupLoadingView("正在修改密码...", true);
    base::Dictionary params {
        { "phone_number", smsform::entered(*m_phoneField) },
        { "phone_confirmation", smsform::entered(*m_phoneCodeField) },
        { "password", password },
        { "cpassword", smsform::enteredPassword(*m_cpasswordField) },
        { "source", "fendra" },
    };
    std::weak_ptr<QNPersonalChangePasswordViewCTL> weak = selfOf(this);
    // A reply goes to modifyPasswdFinish; a failure shows its error only when one is given.
    m_userService->updatePassword(
        params,
        base::bindWeak(weak, [](auto const& self, base::Value const& reply) {
            self->modifyPasswdFinish(reply);
        }),
        base::bindWeak(weak, [](auto const& self, std::shared_ptr<kd::KDErrorDescription> const& error) {
            if (error)
                self->dealError(*error);
        }));
}

void QNPersonalChangePasswordViewCTL::modifyPasswdFinish(base::Value const& reply)
{
    qnHideLoadingView();
    // A refusal was explained by didNetworkError; a reply without status 201 changes nothing.
    if (isRefusal(reply) || smsform::statusOf(reply) != 201)
        return;
    // The page is the alert's delegate, and successAlertTag lets alertViewClickedButtonAtIndex
    // ignore any other alert.
    auto alert = ui::AlertView::create("修改密码成功", "稍后请用新密码重新登录！！",
        std::static_pointer_cast<ui::AlertViewDelegate>(selfOf(this)), "确定");
    alert->setTag(successAlertTag);
    alert->show();
}

void QNPersonalChangePasswordViewCTL::alertViewClickedButtonAtIndex(ui::AlertView& alert, int)
{
    if (alert.tag() != successAlertTag)
        return;
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    // Only a session user with a non-empty userId is signed out; with no such user the page pops
    // back to the one beneath it.
    if (user && user->userId && !user->userId->empty())
        return logout();
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void QNPersonalChangePasswordViewCTL::logout()
{
    qnShowPopupLoadingView("正在登出...", true);
    // The sign-out request carries the session fields without the device id.
    auto params = passport::sessionFields(passport::DeviceId::Omitted);
    std::weak_ptr<QNPersonalChangePasswordViewCTL> weak = selfOf(this);
    m_userService->logout(
        params,
        base::bindWeak(weak, [](auto const& self, base::Value const& reply) {
            self->logoutFinish(reply);
        }),
        base::bindWeak(weak, [](auto const& self, std::shared_ptr<kd::KDErrorDescription> const& error) {
            if (error)
                self->dealError(*error);
        }));
}

void QNPersonalChangePasswordViewCTL::logoutFinish(base::Value const&)
{
    // Keeps the page alive to the end, since popping to the root can release it while this method
    // still runs.
    auto protector = selfOf(this);
    qnHideLoadingView();
    auto state = VelmoDataModelSingleton::sharedInstance();
    // Changes the server has not confirmed stay for the user's next sign-in.
    state->keepPendingFavoriteModels();
    passport::forgetSignedInUser();
    // The lists drawn while signed in redraw their hearts for nobody signed in.
    auto& centre = base::NotificationCenter::defaultCenter();
    // Both notifications are posted after forgetSignedInUser, so observers already find nobody
    // signed in.
    centre.post(passport::favoriteDealDidChangeNotification);
    centre.post(logoutNotification);
    kd::showSuccessTip(*this, "退出成功");
    // The stack goes back to its root, unanimated, before openLoginPage runs.
    if (auto navigation = navigationController())
        navigation->popToRootViewController(false);
    QNForwardSingleton::sharedInstance()->openLoginPage({});
}

void QNPersonalChangePasswordViewCTL::didNetworkError(base::Dictionary const& userInfo)
{
    // Keeps the page alive while the handler runs.
    auto protector = selfOf(this);
    // The button keeps its sending look: the countdown the completion starts next counts in it,
    // as after a code that went out. A request with no reply gets the ready look from its
    // failure callback.
    m_countdown->stop();
    qnHideLoadingView();
    auto const refusal = smsform::refusalOf(userInfo);
    // A 400 refusal whose path ends in /m/phone_confirmations gets a modal alert with the server's
    // message. A 400 from /m/passwords gets a fail tip. Anything else gets an error tip, which
    // falls back to networkErrorText when the message is empty.
    if (refusal.status == 400 && endsWith(refusal.path, "/m/phone_confirmations")) {
        ui::AlertView::create(smsform::noticeTitle, refusal.message, {}, "确定")->show();
        return;
    }
    if (refusal.status == 400 && endsWith(refusal.path, "/m/passwords"))
        return kd::showFailTip(*this, refusal.message);
    kd::showErrorTip(*this, refusal.message.empty() ? smsform::networkErrorText : refusal.message);
}

} // namespace app
