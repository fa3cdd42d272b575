/*
 * Builds a two-row sign-in form in a grouped table. The name and password fields are members
 * placed into whichever cell the table asks for, and the footer holds the login button plus
 * secondary buttons chosen through the virtual addRegisterButton and cutomizingSubviews hooks.
 * Tapping login, or Return in the password field, validates the input and calls the passport
 * service, which answers through loginSuccessFinish or didNetworkError. Success rewrites and
 * archives the shared session, then leaves the page and posts didCheckLoginNotification; back and
 * errors post didCancelLoginNotification. QNAcountLoginVCL swaps the footer buttons, adds a bar
 * button and closes itself on the sign-in notification.
 */
#include "app/account/login/QNPersonalLoginViewCTL.h"

#include "app/account/pages/QNSmsCodeForm.h"
#include "app/account/services/PassportFields.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoUtil.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Text.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toolbar.h"

namespace app {

namespace {

// Shared by the footer view's frame and the table's footer height. The lowest footer button ends
// at y 140 (110 plus 30), inside the 160.
constexpr double loginFooterHeight = 160;

// Posts a bare notification, with no sender or payload, on the default center; used for both the
// sign-in and the cancel notifications.
void post(char const* name)
{
    base::NotificationCenter::defaultCenter().post(name);
}

// Makes a borderless text button; the title, hex colour and system font size are set for the
// normal state only.
std::shared_ptr<ui::Button> textButton(std::string const& title, double size, long colour, ui::Rect frame)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(kd::colorWithHex(colour), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(size));
    return button;
}

} // namespace

// Both services get this page as their delegate through shared_from_this, so the page must already
// be owned by a shared_ptr when this runs.
void QNPersonalLoginViewCTL::initWithParams(base::Value const& params)
{
    QNTableVCL::initWithParams(params);
    setTableViewStyle(ui::TableViewStyle::Grouped);
    m_userService = KDPassportApi::create();
    m_userService->setDelegate(std::static_pointer_cast<KDPassportApiDelegate>(
        std::static_pointer_cast<QNPersonalLoginViewCTL>(shared_from_this())));
    m_gradeService = VelmoMyGradeService::create();
    m_gradeService->setDelegate(std::static_pointer_cast<VelmoMyGradeServiceDelegate>(
        std::static_pointer_cast<QNPersonalLoginViewCTL>(shared_from_this())));
    // Only a text "phoneNumber" is kept; any other type leaves m_phoneNumber empty, and
    // viewDidLoad prefills the field only from a non-empty string.
    auto const& phone = params["phoneNumber"];
    if (phone.isText())
        m_phoneNumber = phone.text();
    setIsModelViewCTL(true);
}

// Each call builds its own keyboard toolbar, so the two fields never share one. With
// enablesReturnKeyAutomatically set, Return stays disabled while a field is empty.
std::shared_ptr<ui::TextField> QNPersonalLoginViewCTL::makeField(int tag, std::string placeholder, bool secure)
{
    auto field = ui::TextField::create({ 15, 0, 270, 44 });
    field->setTag(tag);
    field->setPlaceholder(std::move(placeholder));
    field->setSecureTextEntry(secure);
    field->setKeyboardType(ui::KeyboardType::Default);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setEnablesReturnKeyAutomatically(true);
    field->setInputAccessoryView(toolbar());
    field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(
        std::static_pointer_cast<QNPersonalLoginViewCTL>(shared_from_this())));
    return field;
}

// The flexible space pushes the single hide button to the bar's right edge, and that button calls
// hideKeyboard on this page.
std::shared_ptr<ui::View> QNPersonalLoginViewCTL::toolbar()
{
    auto bar = ui::Toolbar::create({ 0, 0, 320, 44 });
    bar->setBarStyle(ui::BarStyle::Black);
    bar->setTranslucent(true);
    auto hide = ui::BarItem::create("隐藏键盘", ui::BarItemStyle::Done);
    hide->addTarget(std::static_pointer_cast<QNPersonalLoginViewCTL>(shared_from_this()), &QNPersonalLoginViewCTL::hideKeyboard);
    bar->setItems({ ui::BarItem::create(ui::SystemBarItem::FlexibleSpace), hide });
    return bar;
}

// The fields and footer are built after the base viewDidLoad. addRegisterButton runs before
// cutomizingSubviews so a subclass can put its own button in the footer, and the forget-password
// button must exist before cutomizingSubviews sets whether it shows.
void QNPersonalLoginViewCTL::viewDidLoad()
{
    auto table = smsform::installTable(*this);
    table->setSectionHeaderHeight(10);
    QNTableVCL::viewDidLoad();

    qnAddBackButton();
    qnNaviTitleTextLabel("用户登录");
    smsform::fitBelowNavigator(*this, *table);

    // The placeholder comes from the virtual namePlaceholder, so each subclass shows its own
    // prompt.
    m_phoneField = makeField(phoneFieldTag, namePlaceholder(), false);
    if (m_phoneNumber && !m_phoneNumber->empty())
        m_phoneField->setText(*m_phoneNumber);
    m_passwordField = makeField(passwordFieldTag, "请输入密码", true);

    m_footerView = ui::View::create({ 0, 0, 320, loginFooterHeight });
    auto login = ui::Button::create(ui::ButtonType::Custom, { 10, 20, 300, 40 });
    login->setTitle("登录", ui::ControlState::Normal);
    login->setBackgroundColor(kd::colorWithHex(0xF9464A));
    login->layer()->setCornerRadius(6);
    login->addTarget(base::sharedFrom(this), &QNPersonalLoginViewCTL::userLoginCheckInput, ui::ControlEvent::TouchUpInside);
    m_footerView->addSubview(login);
    m_forgetPasswordButton = textButton("忘记密码", 14, 0x848484, { 10, 70, 80, 30 });
    m_forgetPasswordButton->addTarget(base::sharedFrom(this), &QNPersonalLoginViewCTL::forwardToFetchPassword,
        ui::ControlEvent::TouchUpInside);
    m_footerView->addSubview(m_forgetPasswordButton);
    addRegisterButton(m_footerView);
    cutomizingSubviews();

    // Swipe-back is turned off only when the controller is a KDUINavigationController; any other
    // kind is left as it is.
    if (auto navigation = std::dynamic_pointer_cast<kd::KDUINavigationController>(navigationController()))
        navigation->setCanDragBack(false);
}

// This is the only place m_registerButton is set, so a subclass that overrides this method leaves
// it null.
void QNPersonalLoginViewCTL::addRegisterButton(std::shared_ptr<ui::View> const& footer)
{
    m_registerButton = textButton("没有账号，3秒完成注册!", 14, 0x848484, { 100, 110, 210, 30 });
    m_registerButton->addTarget(base::sharedFrom(this), &QNPersonalLoginViewCTL::userReg, ui::ControlEvent::TouchUpInside);
    footer->addSubview(m_registerButton);
}

// The null check covers subclasses whose addRegisterButton never creates m_registerButton.
void QNPersonalLoginViewCTL::cutomizingSubviews()
{
    m_forgetPasswordButton->setHidden(true);
    if (m_registerButton)
        m_registerButton->setHidden(true);
}

// On every appearance both fields lose focus and the table reloads, which asks for the cells again
// and re-adds the two member fields.
void QNPersonalLoginViewCTL::viewWillAppear(bool animated)
{
    QNTableVCL::viewWillAppear(animated);
    smsform::keepNavigationBarHidden(*this);
    m_phoneField->resignFirstResponder();
    m_passwordField->resignFirstResponder();
    if (auto table = tableView())
        table->reloadData();
}

// Rows reuse the same two field objects: row 0 gets the name field and every other row, which with
// two rows means row 1, gets the password field.
std::shared_ptr<ui::TableCell> QNPersonalLoginViewCTL::tableViewCellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    auto cell = smsform::emptyCell(table, "LoginCell");
    cell->contentView()->addSubview(path.row == 0 ? m_phoneField : m_passwordField);
    return cell;
}

void QNPersonalLoginViewCTL::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path)
{
    // Selection is cleared at once with animation; selecting a row does nothing else.
    table.deselectRowAtIndexPath(path, true);
}

std::optional<double> QNPersonalLoginViewCTL::tableViewHeightForFooterInSection(ui::TableView&, int)
{
    return loginFooterHeight;
}

// Ends editing across the whole view and also resigns both fields explicitly.
void QNPersonalLoginViewCTL::hideKeyboard()
{
    view()->endEditing(true);
    m_phoneField->resignFirstResponder();
    m_passwordField->resignFirstResponder();
}

// Only Return in the password field submits. The name field gets no extra action, and true is
// returned for both.
bool QNPersonalLoginViewCTL::textFieldShouldReturn(ui::TextField& field)
{
    if (field.tag() == passwordFieldTag) {
        hideKeyboard();
        userLoginCheckInput();
    }
    return true;
}

// Lengths are counted in UTF-16 units: a 2-unit name is refused, and a password of 5 or 25 units
// is refused while 6 and 24 pass. A failed check shows an alert and stops before any loading view
// or request. The request sends the name under the key "phone", together with the sign-in domain,
// the password and the client fields including the device id.
void QNPersonalLoginViewCTL::userLoginCheckInput()
{
    hideKeyboard();
    auto const name = smsform::entered(*m_phoneField);
    auto const password = smsform::enteredPassword(*m_passwordField);
    if (base::utf16Length(name) < 3)
        return kd::showAlertMessage(shortNameText);
    auto const passwordLength = base::utf16Length(password);
    if (passwordLength < 6 || passwordLength > 24)
        return kd::showAlertMessage(passwordLengthText);

    qnShowPopupLoadingView("正在登录...", false);
    base::Dictionary params {
        { "domain", passport::signInDomain() },
        { "phone", name },
        { "password", password },
    };
    passport::addClientFields(params, passport::DeviceId::Included);
    m_userService->login(params);
}

// The previous user's id is read before the session user is replaced, so loadSignedInUserFavorites
// gets the old id (nullopt when nobody was signed in). The grade is reset to a fresh object for
// the new user, and the password is stored on the user and in the session before the state is
// archived and the page leaves.
void QNPersonalLoginViewCTL::loginSuccessFinish(base::Dictionary const& reply)
{
    // Holds a strong reference for the whole method, because dismissing the page below may release
    // its other owners.
    auto protector = base::sharedFrom(this);
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto const userIdBefore = state->session().user ? state->session().user->userId : std::nullopt;
    state->session().myGradeVo = std::make_shared<VelmoMyGradeVo>();
    auto user = VelmoUtil::convertJSONToUser(base::Value(reply));
    user->password = smsform::enteredPassword(*m_passwordField);
    state->session().user = user;
    state->session().userPassword = smsform::enteredPassword(*m_passwordField);
    passport::loadSignedInUserFavorites(userIdBefore);
    state->archive();
    qnHideLoadingView();
    dismissSelfAfterLoginSuccessfully();
    kd::showSuccessTip(*this, "登录成功");
}

// With a go-back block, the sign-in notification is posted at once and the page goes back with its
// params plus a "loginOK" key; params that are not a dictionary are first replaced by an empty
// one. Otherwise the notification is posted from the dismissal's completion, after the page is
// gone, and the navigation controller is dismissed when there is one.
void QNPersonalLoginViewCTL::dismissSelfAfterLoginSuccessfully()
{
    if (goBackBlock()) {
        post(didCheckLoginNotification);
        auto params = goBackParams().isDictionary() ? goBackParams() : base::Value::emptyDictionary();
        params.set("loginOK", "");
        setGoBackParams(params);
        goBack(true);
        return;
    }
    auto dismiss = [] { post(didCheckLoginNotification); };
    if (auto navigation = navigationController())
        navigation->dismissViewController(true, dismiss);
    else
        dismissViewController(true, dismiss);
}

// Every network error counts as a cancel, so didCancelLoginNotification is posted before any
// message. A 401 reply to the login call shows the body's "message" (an empty tip if the body is
// not JSON); any other failure shows signInFailedText.
void QNPersonalLoginViewCTL::didNetworkError(base::Dictionary const& userInfo)
{
    auto protector = base::sharedFrom(this);
    qnHideLoadingView();
    loginCanceled();
    auto request = userInfo.get("request").objectAs<kd::KDASIFormDataRequest>();
    if (request && request->serviceMethodFlag() == KDPassportApi::loginMethod && request->statusCode() == 401) {
        auto body = base::parseJson(request->responseText());
        kd::showFailTip(*this, body ? (*body)["message"].toText() : std::string());
        return;
    }
    kd::showErrorTip(*this, signInFailedText);
}

// The session grade is replaced and archived only when the reply holds a grade object that differs
// from the stored pointer; a missing or identical one changes nothing.
void QNPersonalLoginViewCTL::getMyGradeFinish(base::Dictionary const& result)
{
    auto grade = result.get("items").objectAs<VelmoMyGradeVo>();
    auto state = VelmoDataModelSingleton::sharedInstance();
    if (grade && grade != state->session().myGradeVo) {
        state->session().myGradeVo = grade;
        state->archive();
    }
}

void QNPersonalLoginViewCTL::loginCanceled()
{
    post(didCancelLoginNotification);
}

// Leaving through the navigator counts as a cancel, and the notification is posted before going
// back.
void QNPersonalLoginViewCTL::goBackFromNavigator()
{
    loginCanceled();
    goBack(true);
}

void QNPersonalLoginViewCTL::forwardToFetchPassword()
{
    QNForwardSingleton::sharedInstance()->openFetchPasswordPage({});
}

void QNPersonalLoginViewCTL::userReg()
{
    QNForwardSingleton::sharedInstance()->openUserRegistPage({});
}

// Removes every registration this page holds on the default center, including the one added in
// viewDidLoad.
QNAcountLoginVCL::~QNAcountLoginVCL()
{
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

// Listening for didCheckLoginNotification means this page also closes when another sign-in page
// succeeds. The bar button is anchored to the navigator's right edge: on a 320-wide navigator its
// x is 260.
void QNAcountLoginVCL::viewDidLoad()
{
    QNPersonalLoginViewCTL::viewDidLoad();
    base::NotificationCenter::defaultCenter().addObserver(base::weakFrom(this), didCheckLoginNotification, nullptr,
        base::bindWeak(this, [](auto const& self, base::Notification const&) {
            self->dismmissIfLoginSuccessfully();
        }));
    auto navigator = kdNavigatorView();
    auto registerButton = textButton("注册", 16, 0x444444, { navigator->frame().width() - 60, 0, 60, 44 });
    registerButton->addTarget(base::sharedFrom(this), &QNAcountLoginVCL::toRegisterPage, ui::ControlEvent::TouchUpInside);
    navigator->addSubview(registerButton);
}

// Replaces the base register button with one that switches to the other sign-in page, so
// m_registerButton stays null in this class.
void QNAcountLoginVCL::addRegisterButton(std::shared_ptr<ui::View> const& footer)
{
    auto karvo = textButton("使用第三方合作账号登录:Karvo", 14, 0x848484, { 10, 110, 300, 30 });
    karvo->addTarget(base::sharedFrom(this), &QNAcountLoginVCL::usingKarvoToLogin, ui::ControlEvent::TouchUpInside);
    footer->addSubview(karvo);
}

// Shows the forget-password button that the base hides. The register button needs nothing here,
// because this class never creates it.
void QNAcountLoginVCL::cutomizingSubviews()
{
    m_forgetPasswordButton->setHidden(false);
}

// The other sign-in page is opened from the dismissal's completion, so it appears only after this
// page is gone.
void QNAcountLoginVCL::usingKarvoToLogin()
{
    auto open = [] { QNForwardSingleton::sharedInstance()->openLoginPage({}); };
    if (auto navigation = navigationController())
        navigation->dismissViewController(true, open);
    else
        dismissViewController(true, open);
}

// Dismisses only when the navigation controller was itself presented; otherwise the notification
// is ignored.
void QNAcountLoginVCL::dismmissIfLoginSuccessfully()
{
    if (auto navigation = navigationController(); navigation && navigation->presentingViewController())
        navigation->dismissViewController(true);
}

void QNAcountLoginVCL::toRegisterPage()
{
    QNForwardSingleton::sharedInstance()->openUserRegistPage({});
}

} // namespace app
