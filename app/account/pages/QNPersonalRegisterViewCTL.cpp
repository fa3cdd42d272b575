/*
 * Runs the registration form: phone, SMS code and a password typed twice in a four-row grouped
 * table, with a footer that holds the agreement toggle, a link to the bundled agreement and the
 * submit button. Requests go through KDPassportApi without callbacks. Their results come back only
 * through the delegate methods sendShortMessageFinish, signUpFinish, loginSuccessFinish and
 * didNetworkError, and didNetworkError switches on which call was refused. A finished sign-up
 * stores a user built from the reply and shows an alert; tapping it sends a sign-in with the same
 * phone and password, whose reply replaces the stored user and closes the flow. The get-code
 * button's look follows a QNSmsCodeCountdown that pauses and resumes with the page.
 */
#include "app/account/pages/QNPersonalRegisterViewCTL.h"

#include "app/account/login/QNPersonalLoginViewCTL.h"
#include "app/account/pages/QNSmsCodeForm.h"
#include "app/account/services/PassportFields.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoUtil.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/KDUserVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Bundle.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Date.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/Url.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace app {

namespace {

// Used by both the footer view built in viewDidLoad and tableViewHeightForFooterInSection, so the
// view and its section height match.
constexpr double registerFooterHeight = 120;

// Needs the page to be owned by a std::shared_ptr already, or shared_from_this throws
// std::bad_weak_ptr.
std::shared_ptr<QNPersonalRegisterViewCTL> selfOf(QNPersonalRegisterViewCTL* page)
{
    return std::static_pointer_cast<QNPersonalRegisterViewCTL>(page->shared_from_this());
}

} // namespace

QNPersonalRegisterViewCTL::~QNPersonalRegisterViewCTL() = default;

void QNPersonalRegisterViewCTL::initWithParams(base::Value const& params)
{
    QNTableVCL::initWithParams(params);
    setTableViewStyle(ui::TableViewStyle::Grouped);
    m_userService = KDPassportApi::create();
    // The page is the API's delegate, and the delegate methods are the only way this page's
    // request results come back.
    m_userService->setDelegate(std::static_pointer_cast<KDPassportApiDelegate>(selfOf(this)));
    m_countdown = QNSmsCodeCountdown::create(base::bindWeak(this, [](auto const& self) {
        self->buttonStyleWaitForSend();
    }));
    // A "modal" param given as text is kept for btnCancel; any other type leaves m_modalVC empty,
    // and btnCancel then pops to the root.
    auto const& modal = params["modal"];
    if (modal.isText())
        m_modalVC = modal.text();
    setEnableShowPageTip(false);
}

void QNPersonalRegisterViewCTL::viewDidLoad()
{
    auto table = smsform::installTable(*this);
    QNTableVCL::viewDidLoad();

    qnAddBackButton();
    qnNaviTitleTextLabel("注册");
    m_titleView = smsform::makeTitleView("注册");
    navigationItem()->setTitleView(m_titleView);
    smsform::fitBelowNavigator(*this, *table);

    std::weak_ptr<ui::TextFieldDelegate> delegate = std::static_pointer_cast<ui::TextFieldDelegate>(selfOf(this));
    auto hide = base::bindWeak(this, [](auto const& self) {
        self->hideKeyboard();
    });
    m_phoneField = smsform::makeField({ 15, 0, 190, 44 }, phoneFieldTag, "请输入手机号", ui::KeyboardType::NumberPad, false,
        delegate, smsform::makeToolbar(hide));
    m_phoneCodeField = smsform::makeField({ 15, 0, 270, 44 }, codeFieldTag, "请输入验证码", ui::KeyboardType::NumberPad, false,
        delegate, smsform::makeToolbar(hide));
    // The first password is held in m_codeField with passwordFieldTag, and the repeat in
    // m_passwordField with repeatFieldTag; every later read depends on this pairing.
    m_codeField = smsform::makeField({ 15, 0, 270, 44 }, passwordFieldTag, "请输入您的密码", ui::KeyboardType::Default, true,
        delegate, smsform::makeToolbar(hide));
    m_passwordField = smsform::makeField({ 15, 0, 270, 44 }, repeatFieldTag, "请再次输入密码", ui::KeyboardType::Default, true,
        delegate, smsform::makeToolbar(hide));

    m_btnGetCode = ui::Button::create(ui::ButtonType::Custom, { 212, 3, 88, 38 });
    m_btnGetCode->layer()->setCornerRadius(5);
    m_btnGetCode->addTarget(selfOf(this), &QNPersonalRegisterViewCTL::getShortMessage, ui::ControlEvent::TouchUpInside);
    m_countdown->setButton(m_btnGetCode);
    // The Normal title is set once here; the sending and ready looks come from the smsform styles.
    m_btnGetCode->setTitle(smsform::getCodeTitle, ui::ControlState::Normal);
    buttonStyleWaitForSend();

    // Kept in m_footerView, which tableViewViewForFooterInSection hands to the table.
    m_footerView = ui::View::create({ 0, 0, 320, registerFooterHeight });
    m_agreementButton = ui::Button::create(ui::ButtonType::Custom, { 10, 10, 24, 24 });
    // Starts with agreePicture because m_isPressed starts false.
    m_agreementButton->setImage(kd::KDURLCache::sharedCache()->imageForURL(agreePicture), ui::ControlState::Normal);
    m_agreementButton->addTarget(selfOf(this), &QNPersonalRegisterViewCTL::changetheButtonImage, ui::ControlEvent::TouchUpInside);
    m_footerView->addSubview(m_agreementButton);
    auto agreed = ui::Label::create({ 40, 10, 90, 24 });
    agreed->setText("已阅读并同意");
    agreed->setFont(ui::Font::systemFont(14));
    agreed->setTextColor(kd::colorWithHex(0x848484));
    m_footerView->addSubview(agreed);
    auto link = ui::Button::create(ui::ButtonType::Custom, { 130, 10, 70, 24 });
    link->setTitle("注册协议", ui::ControlState::Normal);
    link->setTitleColor(kd::colorWithHex(0x444444), ui::ControlState::Normal);
    link->titleLabel()->setFont(ui::Font::systemFont(14));
    link->addTarget(selfOf(this), &QNPersonalRegisterViewCTL::userProtocol, ui::ControlEvent::TouchUpInside);
    m_footerView->addSubview(link);
    // A 1-point line, 58 wide from x 136 at y 33, under the link's title.
    auto rule = ui::View::create({ 136, 33, 58, 1 });
    rule->setBackgroundColor(kd::colorWithHex(0x444444));
    m_footerView->addSubview(rule);
    auto submit = smsform::makeSubmitButton({ 10, 54, 300, 40 }, 6);
    submit->addTarget(selfOf(this), &QNPersonalRegisterViewCTL::registerUser, ui::ControlEvent::TouchUpInside);
    m_footerView->addSubview(submit);
}

void QNPersonalRegisterViewCTL::viewWillAppear(bool animated)
{
    QNTableVCL::viewWillAppear(animated);
    smsform::keepNavigationBarHidden(*this);
    // The timer stops while the page is away; the countdown goes on from where the clock is.
    m_countdown->resume();
}

void QNPersonalRegisterViewCTL::viewWillDisappear(bool animated)
{
    QNTableVCL::viewWillDisappear(animated);
    // The keyboard is hidden and the countdown paused, pairing with resume in viewWillAppear.
    hideKeyboard();
    m_countdown->pause();
}

std::optional<double> QNPersonalRegisterViewCTL::tableViewHeightForFooterInSection(ui::TableView&, int)
{
    return registerFooterHeight;
}

std::shared_ptr<ui::TableCell> QNPersonalRegisterViewCTL::tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    auto cell = smsform::emptyCell(table, "RegisterCell");
    // Row 0 holds the phone, 1 the code, 2 the password in m_codeField and 3 the repeat in
    // m_passwordField; the same field objects go into each new cell, so typed text is kept.
    std::shared_ptr<ui::TextField> const* fields[] = { &m_phoneField, &m_phoneCodeField, &m_codeField, &m_passwordField };
    if (path.row >= 0 && path.row < 4)
        cell->contentView()->addSubview(*fields[path.row]);
    // The one get-code button keeps its look and count when the row is made again.
    if (path.row == 0)
        cell->contentView()->addSubview(m_btnGetCode);
    return cell;
}

void QNPersonalRegisterViewCTL::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    table.deselectRowAtIndexPath(path, false);
}

void QNPersonalRegisterViewCTL::hideKeyboard()
{
    if (auto table = tableView())
        table->setContentOffset({ 0, 0 });
    view()->endEditing(true);
    for (auto const* field : { &m_phoneField, &m_phoneCodeField, &m_codeField, &m_passwordField }) {
        if (*field)
            (*field)->resignFirstResponder();
    }
}

void QNPersonalRegisterViewCTL::webViewDidStartLoad(ui::WebView&)
{
    qnShowPopupLoadingView(std::string(webLoadingText), /*fullScreen=*/true);
}

void QNPersonalRegisterViewCTL::webViewDidFinishLoad(ui::WebView&)
{
    qnHidePopupLoadingView();
}

void QNPersonalRegisterViewCTL::webViewDidFailLoadWithError(ui::WebView&, ui::WebError const&)
{
    // In place of the loading pop-up the start put up, not over it.
    qnHidePopupLoadingView();
    qnShowPopupLoadingView(std::string(webFailedText), /*fullScreen=*/true);
}

bool QNPersonalRegisterViewCTL::textFieldShouldBeginEditing(ui::TextField& field)
{
    m_firstResponseTextField = std::static_pointer_cast<ui::TextField>(field.shared_from_this());
    // Brings the field's row up above the keyboard.
    if (field.tag() != phoneFieldTag && tableView()) {
        auto table = tableView();
        auto size = table->contentSize();
        // Tag 101 scrolls to 50 * 1 - 10 = 40, tag 102 to 90 and tag 103 to 140. The content
        // height is raised to at least the frame height plus 50 * tag - 5010, which is 40, 90 or
        // 140 beyond the frame, so the table can reach that offset.
        table->setContentSize({ size.width, std::max(size.height, table->frame().height() + 50.0 * field.tag() - 5010) });
        table->setContentOffset({ 0, 50.0 * (field.tag() - phoneFieldTag) - 10 });
    }
    return true;
}

bool QNPersonalRegisterViewCTL::textFieldShouldReturn(ui::TextField&)
{
    hideKeyboard();
    return true;
}

void QNPersonalRegisterViewCTL::buttonStyleSending()
{
    smsform::styleSending(*m_btnGetCode);
}

void QNPersonalRegisterViewCTL::buttonStyleWaitForSend()
{
    smsform::styleWaitForSend(*m_btnGetCode);
}

void QNPersonalRegisterViewCTL::getShortMessage()
{
    hideKeyboard();
    // When the check refuses, nothing is sent and the button keeps its look.
    if (!smsform::canAskForCode(*this, smsform::entered(*m_phoneField), *m_countdown))
        return;
    buttonStyleSending();
    qnShowPopupLoadingView(smsform::sendingCodeText, true);
    // The number goes as "phone" with "registered" set to "false"; the result comes back through
    // sendShortMessageFinish or didNetworkError.
    m_userService->sendShortMessage({ { "phone", smsform::entered(*m_phoneField) }, { "registered", "false" }, { "source", "fendra" } });
}

void QNPersonalRegisterViewCTL::sendShortMessageFinish(base::Dictionary const& reply)
{
    // Keeps the page alive while this delegate method runs.
    auto protector = selfOf(this);
    qnHideLoadingView();
    // Every reply that reaches here starts the countdown; showCodeSent decides what the reply
    // shows.
    m_countdown->start();
    smsform::showCodeSent(*this, reply);
}

void QNPersonalRegisterViewCTL::registerUser()
{
    hideKeyboard();
    auto const password = smsform::enteredPassword(*m_codeField);
    auto error = smsform::checkPasswordForm(smsform::entered(*m_phoneField), smsform::entered(*m_phoneCodeField), password, smsform::enteredPassword(*m_passwordField));
    // The agreement is checked only when the form itself passed: m_isPressed is set by tapping the
    // agreement button, and while it is set registration stops with agreementDeclinedText.
    if (!error && m_isPressed)
        error = agreementDeclinedText;
    if (error)
        return kd::showErrorTip(*this, *error);

    qnShowPopupLoadingView("正在注册...", true);
    base::Dictionary params {
        { "domain", passport::signInDomain() },
        { "phone", smsform::entered(*m_phoneField) },
        { "code", smsform::entered(*m_phoneCodeField) },
        { "password", password },
        { "cpassword", smsform::enteredPassword(*m_passwordField) },
    };
    // Client fields, including the device id, are added to the sign-up request.
    passport::addClientFields(params, passport::DeviceId::Included);
    m_userService->signUp(params);
}

void QNPersonalRegisterViewCTL::signUpFinish(base::Dictionary const& reply)
{
    auto protector = selfOf(this);
    auto user = std::make_shared<KDUserVo>();
    // The name is the entered phone and the password is the repeat field; the rest comes from the
    // reply.
    user->name = smsform::entered(*m_phoneField);
    user->password = smsform::enteredPassword(*m_passwordField);
    // Keys that are missing or null in the reply stay std::nullopt instead of becoming text.
    auto text = [&](char const* key) -> std::optional<std::string> {
        auto const& value = reply.get(key);
        if (value.isNilOrNull())
            return std::nullopt;
        return value.toText();
    };
    user->userId = text("id");
    user->phone = text("phone_number");
    user->token = text("access_token");
    user->inviteCode = text("invite_code");
    auto state = VelmoDataModelSingleton::sharedInstance();
    // The previous user's id is read before the session user is replaced, and
    // loadSignedInUserFavorites is handed that id.
    auto const userIdBefore = state->session().user ? state->session().user->userId : std::nullopt;
    state->session().user = user;
    passport::loadSignedInUserFavorites(userIdBefore);
    state->archive();
    qnHideLoadingView();
    auto alert = ui::AlertView::create("", successText, std::static_pointer_cast<ui::AlertViewDelegate>(selfOf(this)), "确定");
    // successAlertTag marks this alert, and its button starts the sign-in in
    // alertViewClickedButtonAtIndex.
    alert->setTag(successAlertTag);
    alert->show();
}

void QNPersonalRegisterViewCTL::alertViewClickedButtonAtIndex(ui::AlertView& alert, int)
{
    if (alert.tag() != successAlertTag)
        return;
    qnShowPopupLoadingView("正在登录...", true);
    // Signs in with the phone and the repeat password that were just registered; the result comes
    // back through loginSuccessFinish or didNetworkError.
    base::Dictionary params {
        { "domain", passport::signInDomain() },
        { "phone", smsform::entered(*m_phoneField) },
        { "password", smsform::enteredPassword(*m_passwordField) },
    };
    passport::addClientFields(params, passport::DeviceId::Included);
    m_userService->login(params);
}

void QNPersonalRegisterViewCTL::loginSuccessFinish(base::Dictionary const& reply)
{
    auto protector = selfOf(this);
    qnHideLoadingView();
    auto user = VelmoUtil::convertJSONToUser(base::Value(reply));
    user->name = smsform::entered(*m_phoneField);
    user->password = smsform::enteredPassword(*m_passwordField);
    auto state = VelmoDataModelSingleton::sharedInstance();
    // As in signUpFinish, the previous id is read before the switch; the password is also kept in
    // the session as userPassword, and lastLoginTime is set to now.
    auto const userIdBefore = state->session().user ? state->session().user->userId : std::nullopt;
    state->session().user = user;
    state->session().userPassword = smsform::enteredPassword(*m_passwordField);
    user->lastLoginTime = base::Date::now();
    state->session().user = user;
    passport::loadSignedInUserFavorites(userIdBefore);
    state->archive();
    closeAfterSignIn();
}

void QNPersonalRegisterViewCTL::closeAfterSignIn()
{
    // The sign-in notification is posted only once the flow has closed, or at once when there is
    // no navigation.
    auto post = [] { base::NotificationCenter::defaultCenter().post(QNPersonalLoginViewCTL::didCheckLoginNotification); };
    auto navigation = navigationController();
    if (!navigation)
        return post();
    auto const& stack = navigation->viewControllers();
    // When the stack's root is a QNPersonalCenterVCL or a subclass of it, popping to that root
    // closes the flow. Otherwise the whole navigation is dismissed, and the notification is posted
    // from its completion.
    if (!stack.empty() && base::ClassRegistry::shared().isSubclass(stack.front()->className(), "QNPersonalCenterVCL")) {
        navigation->popToRootViewController(false);
        return post();
    }
    navigation->dismissViewController(true, post);
}

void QNPersonalRegisterViewCTL::didNetworkError(base::Dictionary const& userInfo)
{
    auto protector = selfOf(this);
    qnHideLoadingView();
    auto const refusal = smsform::refusalOf(userInfo);
    // Each known call shows the server's message for its own refusal statuses; every other case
    // ends in the generic networkErrorText tip.
    switch (refusal.method) {
    case KDPassportApi::loginMethod:
        if (refusal.status == 400 || refusal.status == 401)
            return kd::showFailTip(*this, refusal.message);
        break;
    case KDPassportApi::signUpMethod:
        if (refusal.status == 400)
            return kd::showFailTip(*this, refusal.message);
        break;
    case KDPassportApi::sendShortMessageMethod:
        // Any refused code request gives the button back its ready look, whatever the status.
        buttonStyleWaitForSend();
        if (refusal.status == 400) {
            // rfind at position 0 is a starts-with test: a message with this prefix is replaced by
            // registeredText, and any other 400 message is shown as it is.
            bool const registered = refusal.message.rfind("手机号对应的用户已存在", 0) == 0;
            auto ok = base::Bundle::main()->localizedString("OK", "OK");
            ui::AlertView::create(smsform::noticeTitle, registered ? registeredText : refusal.message, {}, ok)->show();
            return;
        }
        break;
    default:
        break;
    }
    kd::showErrorTip(*this, smsform::networkErrorText);
}

void QNPersonalRegisterViewCTL::changetheButtonImage()
{
    // Each tap flips m_isPressed; the button shows disagreePicture while the flag is set and
    // agreePicture otherwise.
    m_isPressed = !m_isPressed;
    m_agreementButton->setImage(kd::KDURLCache::sharedCache()->imageForURL(m_isPressed ? disagreePicture : agreePicture),
        ui::ControlState::Normal);
}

void QNPersonalRegisterViewCTL::btnCancel()
{
    if (m_modalVC == "present")
        return dismissViewController(true);
    if (auto navigation = navigationController())
        navigation->popToRootViewController(true);
}

void QNPersonalRegisterViewCTL::cancel()
{
    // Dismisses whatever m_modalVC holds, unlike btnCancel.
    dismissViewController(true);
}

std::string QNPersonalRegisterViewCTL::trans36to10(std::string const& text)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    double value = 0;
    auto const places = static_cast<int>(text.size());
    // "1Z" gives 1 * 36 + 35 = 71, so "71". A lowercase letter counts 0, so "1z" gives "36".
    // "ZZZZZZZ" passes the 32-bit limit and gives "2147483647".
    for (int at = 0; at < places; ++at) {
        char const c = text[static_cast<std::size_t>(at)];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'Z')
            digit = c - 'A' + 10;
        // Kept to a 32-bit integer: a value past its range stops at the nearest end.
        value = std::clamp(std::trunc(value + digit * std::pow(36.0, places - at - 1)), lowest, highest);
    }
    // Each step is truncated and clamped, so the cast to 32 bits is exact.
    return std::to_string(static_cast<std::int32_t>(value));
}

void QNPersonalRegisterViewCTL::userProtocol()
{
    auto path = base::Bundle::main()->pathForResource("userProtocal", "html");
    // Without the bundled file, nothing opens.
    if (!path)
        return;
    auto url = net::Url::fileUrl(*path);
    // The agreement opens through VelmoForwardSegue as a modal web view on the file URL; a URL
    // that fails to form passes an empty string.
    base::Dictionary params {
        { VelmoForwardSegue::routeKey, "KDBWebViewCTL@QNWebVCL" },
        { VelmoForwardSegue::modalKey, "YES" },
        { "url", url ? url->absoluteString() : std::string() },
    };
    VelmoForwardSegue::ForwardTo(base::Value(params), selfOf(this));
}

} // namespace app
