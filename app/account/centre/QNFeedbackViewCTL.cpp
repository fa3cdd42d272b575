/*
 * Runs the feedback form. viewDidLoad builds a scroll view below the bar holding a suggestion text
 * view, a contact field and a submit button. submitFeedback checks the input and sends it with
 * feedbackV2 through the KDFeedBackApi made in initWithParams. The controller is that API's
 * delegate, so feedbackV2Finish or didNetworkError ends the popup loading view shown on submit.
 * Both inputs carry a toolbar whose button hides the keyboard, and the editing callbacks shift the
 * scroll view so the contact field stays in view. Outcomes are announced as notifications.
 */
#include "app/account/centre/QNFeedbackViewCTL.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/KDUIPlaceHolderTextView.h"
#include "framework/KDUI/UIColorHex.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/HostTable.h"
#include "platform/base/Format.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Text.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toolbar.h"

namespace app {

namespace {

// Height of the form's own navigation bar; barTop supplies the status-bar offset above it.
constexpr double barHeight = 44;
constexpr long borderHex = 0xD1D1D1;

// The form's bar lies below the status bar from system 7, at the top before.
double barTop()
{
    return kd::isIOS7OrLater() ? 20 : 0;
}

double barBottom()
{
    return barTop() + barHeight;
}

std::shared_ptr<ui::Label> titleLabel(ui::Rect frame, char const* text)
{
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(ui::Color::black());
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    return label;
}

void border(ui::View& view)
{
    view.layer()->setBorderWidth(1);
    view.layer()->setBorderColor(kd::colorWithHex(borderHex));
    view.layer()->setCornerRadius(2);
}

// tooLongFormat is filled in with maxLength, so the notice states the limit.
std::string tooLongText()
{
    return base::format(QNFeedbackViewCTL::tooLongFormat, QNFeedbackViewCTL::maxLength);
}

// The form's notices: no title, the message and "确定".
void showNotice(std::string const& message)
{
    kd::showAlertMessage(message, "确定");
}

} // namespace

void QNFeedbackViewCTL::initWithParams(base::Value const& params)
{
    QNTableVCL::initWithParams(params);
    m_feedbackApi = KDFeedBackApi::create();
    // Points feedbackV2 at the "api" host instead of the company API host that create() chose.
    m_feedbackApi->setBaseUrlFeedBackV2(kd::HostTable::shared().baseUrl("api") + "/user/feedback");
    // The API reaches this controller only through this delegate pointer, so its replies arrive at
    // feedbackV2Finish and didNetworkError.
    m_feedbackApi->setDelegate(std::static_pointer_cast<KDFeedBackApiDelegate>(base::sharedFrom(this)));
}

std::shared_ptr<ui::View> QNFeedbackViewCTL::toolbar()
{
    // Called once per input, so each input gets its own toolbar.
    auto bar = ui::Toolbar::create({ 0, 0, 320, 44 });
    bar->setBarStyle(ui::BarStyle::Black);
    bar->setTranslucent(true);
    auto hide = ui::BarItem::create("隐藏键盘", ui::BarItemStyle::Done);
    hide->addTarget(base::sharedFrom(this), &QNFeedbackViewCTL::hideKeyboard);
    // The flexible space pushes the hide button to the right edge.
    bar->setItems({ ui::BarItem::create(ui::SystemBarItem::FlexibleSpace), hide });
    return bar;
}

void QNFeedbackViewCTL::viewDidLoad()
{
    QNTableVCL::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    auto const width = root->frame().width();
    double const top = barBottom();
    // Fills the view below the bar: with a 568-point height and a bar bottom of 64, the scroll
    // view is 504 high.
    m_scrollView = ui::ScrollView::create({ 0, top, width, root->frame().height() - top });
    m_scrollView->setBackgroundColor(ui::Color::whiteColor());
    // The content size stays at 500 until scrollTop sets it from the scroll view's height.
    m_scrollView->setContentSize({ width, 500 });
    root->addSubview(m_scrollView);

    m_topTitleLabel = titleLabel({ 15, 15, width - 30, 20 }, "您的建议和不满就是让我们做的更好的动力！");
    m_scrollView->addSubview(m_topTitleLabel);

    m_feedbackTextView = kd::KDUIPlaceHolderTextView::create({ 15, 40, width - 30, 120 });
    m_feedbackTextView->setTag(feedbackTextViewTag);
    m_feedbackTextView->setPlaceholder(placeholderText);
    m_feedbackTextView->setFont(ui::Font::systemFont(12));
    m_feedbackTextView->setKeyboardType(ui::KeyboardType::Default);
    m_feedbackTextView->setInputAccessoryView(toolbar());
    m_feedbackTextView->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(base::sharedFrom(this)));
    border(*m_feedbackTextView);
    m_scrollView->addSubview(m_feedbackTextView);

    m_subTitleLabel = titleLabel({ 15, 175, width - 30, 20 }, "留下您的联系方式");
    m_scrollView->addSubview(m_subTitleLabel);

    m_contactTextField = ui::TextField::create({ 15, 200, width - 30, 36 });
    m_contactTextField->setTag(contactTextFieldTag);
    m_contactTextField->setPlaceholder("  手机号或者QQ号");
    m_contactTextField->setFont(ui::Font::systemFont(12));
    m_contactTextField->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    m_contactTextField->setReturnKeyType(ui::ReturnKeyType::Done);
    m_contactTextField->setKeyboardType(ui::KeyboardType::Default);
    m_contactTextField->setInputAccessoryView(toolbar());
    m_contactTextField->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(base::sharedFrom(this)));
    border(*m_contactTextField);
    m_scrollView->addSubview(m_contactTextField);

    auto submit = ui::Button::create(ui::ButtonType::Custom, { 15, 256, width - 30, 40 });
    submit->setTitle("提交", ui::ControlState::Normal);
    submit->setBackgroundColor(kd::colorWithHex(0xF9464A));
    submit->layer()->setCornerRadius(6);
    submit->addTarget(base::sharedFrom(this), &QNFeedbackViewCTL::submitFeedback, ui::ControlEvent::TouchUpInside);
    m_scrollView->addSubview(submit);

    qnAddBackButton();
    qnNaviTitleTextLabel("意见反馈");
}

// Nothing is fetched, so loading is cleared at once and no page spinner or tip stays on screen.
void QNFeedbackViewCTL::loadItems()
{
    qnShowPageLoading(false);
    qnHidePageTip();
}

// The loading area starts below the bar, the same area as the scroll view's frame.
ui::Rect QNFeedbackViewCTL::getLoadingRect()
{
    auto frame = view()->frame();
    double const top = barBottom();
    return { frame.x(), frame.y() + top, frame.width(), frame.height() - top };
}

// The base class adds the bar; its frame is then moved to barTop with the fixed height, for
// example y 20 and 44 high from system 7.
void QNFeedbackViewCTL::addBackButton()
{
    QNTableVCL::addBackButton();
    auto bar = kdNavigatorView();
    auto frame = bar->frame();
    frame.origin.y = barTop();
    frame.size.height = barHeight;
    bar->setFrame(frame);
}

// Resets the scroll first, then resigns both inputs, since either may hold the keyboard.
void QNFeedbackViewCTL::hideKeyboard()
{
    scrollTop(false);
    m_feedbackTextView->resignFirstResponder();
    m_contactTextField->resignFirstResponder();
}

// Each call makes the content 120 taller than the visible height, so there is room to scroll. up
// shows the area from y 90, otherwise from y 0. For example, a 504-high scroll view gets 624 of
// content.
void QNFeedbackViewCTL::scrollTop(bool up)
{
    auto const width = view()->frame().width();
    auto const height = m_scrollView->frame().height();
    m_scrollView->setContentSize({ width, height + 120 });
    m_scrollView->scrollRectToVisible({ 0, up ? 90.0 : 0.0, width, height }, true);
}

bool QNFeedbackViewCTL::textViewShouldBeginEditing(ui::TextView& textView)
{
    // Clears the text when it equals the placeholder text literally.
    if (textView.text() == placeholderText)
        textView.setText("");
    scrollTop(false);
    return true;
}

bool QNFeedbackViewCTL::textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, base::Range range,
    std::string const& text)
{
    // Counts the UTF-16 units the text would have after the edit: current length, minus the
    // replaced range, plus the inserted text. For example, 10 units with 2 replaced by 5 gives 13.
    auto const length = base::utf16Length(textView.text()) - range.length + base::utf16Length(text);
    if (length <= static_cast<std::size_t>(maxLength)) {
        textView.setTextColor(ui::Color::black());
        return true;
    }
    // An edit past the limit is refused as a whole, not cut short.
    showNotice(tooLongText());
    return false;
}

bool QNFeedbackViewCTL::textFieldShouldBeginEditing(ui::TextField&)
{
    // The contact field sits lower on the form, so the form scrolls up to y 90 while it is being
    // edited.
    scrollTop(true);
    return true;
}

bool QNFeedbackViewCTL::textFieldShouldEndEditing(ui::TextField&)
{
    scrollTop(false);
    return true;
}

bool QNFeedbackViewCTL::textFieldShouldReturn(ui::TextField& field)
{
    field.resignFirstResponder();
    scrollTop(false);
    // Pressing return on the contact field submits the form.
    submitFeedback();
    return true;
}

void QNFeedbackViewCTL::submitFeedback()
{
    scrollTop(false);
    // Whitespace around both inputs is trimmed before the checks and before sending.
    auto const content = kd::trim(m_feedbackTextView->text());
    auto const contact = kd::trim(m_contactTextField->text());
    // The suggestion is checked before the contact, so an empty form reports the missing
    // suggestion first.
    if (content.empty() || content == placeholderText)
        return showNotice(emptySuggestionText);
    if (contact.empty())
        return showNotice(emptyContactText);
    m_feedbackTextView->resignFirstResponder();
    m_contactTextField->resignFirstResponder();
    // Catches content that did not pass through the editing check, such as text set in code.
    if (base::utf16Length(content) > static_cast<std::size_t>(maxLength))
        return showNotice(tooLongText());

    qnShowPopupLoadingView("提交中...", false);
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto const& header = state->versions().headerVo;
    base::Dictionary params {
        { "contact", contact },
        { "content", content },
    };
    // Missing header fields become nil values; textOf then sends them as empty text and the key
    // hashes them as empty.
    params.set("platform", header && header->phoneModel ? base::Value(*header->phoneModel) : base::Value());
    params.set("version", state->versions().currentVersion ? base::Value(*state->versions().currentVersion) : base::Value());
    params.set("product", header && header->appName ? base::Value(*header->appName) : base::Value());
    params.set("headervo", header ? base::Value(std::static_pointer_cast<base::Object>(header)) : base::Value());
    // A false result means no request went out, so no callback will come; the loading view is
    // hidden and failure is posted here instead.
    if (!m_feedbackApi->feedbackV2(base::Value(std::move(params)))) {
        qnHidePopupLoadingView();
        base::NotificationCenter::defaultCenter().post(didSubmitFailNotification);
    }
}

void QNFeedbackViewCTL::feedbackV2Finish(base::Dictionary const& reply)
{
    // Keeps the controller alive while it pops itself off the navigation stack.
    auto protector = base::sharedFrom(this);
    qnHidePopupLoadingView();
    // The server took the suggestion unless its answer names a status other than 0: a reply
    // without one (or not JSON) was taken too, and sending it again would only make a duplicate.
    if (reply.get("status").toInt() == 0) {
        m_feedbackTextView->setText("");
        m_contactTextField->setText("");
        base::NotificationCenter::defaultCenter().post(didSubmitSuccessNotification);
    } else {
        base::NotificationCenter::defaultCenter().post(didSubmitFailNotification);
    }
    // The form closes after either outcome.
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void QNFeedbackViewCTL::didNetworkError(base::Dictionary const& userInfo)
{
    // Keeps the controller alive while the base class reports the error.
    auto protector = base::sharedFrom(this);
    QNTableVCL::didNetworkError(userInfo);
    // Only the loading view is hidden; the form stays open with its text, so the user can try
    // again.
    qnHidePopupLoadingView();
}

} // namespace app
