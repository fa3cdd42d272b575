/*
 * Runs the share edit page: it builds its views in code once, fills them from the VelmoShareVo
 * found under "shareVo" in the page's parameters, limits the typed text while a preview is shown,
 * and on send writes the record's message and hands the page's parameters to the channel model
 * picked by the record's shareToTag. The views are held weakly and reached through their getters,
 * so each use checks that they still exist. Both init paths register the QQ-return and
 * keyboard-hidden observers, once only, and the destructor removes them. Send results come back
 * through showSendCompletionTip, and QQ returns come back through qqNote.
 */
#include "app/share/edit/VelmoShareVCL.h"

#include "app/core/QNUtils.h"
#include "app/core/VelmoFunctions.h"
#include "app/core/VelmoUtil.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/share/ShareResultTips.h"
#include "app/share/handlers/VelmoAppHandlerQQ.h"
#include "app/sharing/VelmoShareModel.h"
#include "app/views/alerts/EFAlertView.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDImageView.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/KDUI/KDUIPlaceHolderTextView.h"
#include "framework/share/KDShareBaseModel.h"
#include "framework/share/KDShareComposerModels.h"
#include "framework/share/KDShareQQModels.h"
#include "framework/share/KDShareSinaModel.h"
#include "framework/share/KDShareWeixinModel.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Format.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Transaction.h"

namespace app {

namespace {

// The panel's frame in the root view; the preview strip takes its lower part, from y 110 to 200,
// so it is 90 points tall.
constexpr double panelX = 10;
constexpr double panelY = 74;
constexpr double panelWidth = 300;
constexpr double panelHeight = 200;
constexpr double previewY = 110;
constexpr double statusBarHeight = 20;

// An absent text and an empty one are treated alike: both count as no text.
bool hasText(std::optional<std::string> const& text)
{
    return text && !text->empty();
}

} // namespace

// Drops every registration made in observe, so no notification reaches a destroyed page.
VelmoShareVCL::~VelmoShareVCL()
{
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void VelmoShareVCL::initWithParams(base::Value const& params)
{
    QNBaseVCL::initWithParams(params);
    // Anything but a text under "tipText" leaves no tip; an empty text is still a tip for countOf,
    // though viewWillLayoutSubviews hides the tip label for it.
    m_tipText = params["tipText"].isText() ? std::optional(params["tipText"].text()) : std::nullopt;
    observe();
}

void VelmoShareVCL::initWithCoder(ui::SceneCoder const& coder)
{
    QNBaseVCL::initWithCoder(coder);
    // A page made from a scene file gets no tip text here, but it still needs the observers.
    observe();
}

void VelmoShareVCL::setParameters(base::Value const& params)
{
    QNBaseVCL::setParameters(params);
    // Does not register observers; a new tip text shows from the next layout pass on.
    m_tipText = params["tipText"].isText() ? std::optional(params["tipText"].text()) : std::nullopt;
}

void VelmoShareVCL::observe()
{
    // Both init paths may run on one page; the flag keeps each notification from being registered
    // twice, which would run its handler twice per note.
    if (m_observing)
        return;
    m_observing = true;
    auto weak = base::weakFrom(this);
    auto& center = base::NotificationCenter::defaultCenter();
    // The handlers are bound through a weak reference, so registering them does not keep the page
    // alive.
    center.addObserver(weak, VelmoAppHandlerQQMessageDidResponseNotification, nullptr, base::bindWeak(weak, [](auto const& self, base::Notification const& notification) {
        self->qqNote(notification);
    }));
    center.addObserver(weak, base::notifications::keyboardDidHide, nullptr, base::bindWeak(weak, [](auto const& self, base::Notification const& notification) {
        self->keyboardDidHide(notification);
    }));
}

std::shared_ptr<VelmoShareVo> VelmoShareVCL::shareVo() const
{
    // Null when the parameters hold no VelmoShareVo under "shareVo"; every caller in this page
    // checks for that.
    return paramDict()["shareVo"].objectAs<VelmoShareVo>();
}

void VelmoShareVCL::buildSceneViews()
{
    // An existing panel means the views were built already, so a second call leaves them as they
    // are.
    if (outView())
        return;
    auto root = view();
    auto panel = ui::View::create({ panelX, panelY, panelWidth, panelHeight });
    root->addSubview(panel);
    m_outView = panel;
    auto title = ui::Label::create({ 5, 2, panelWidth - 10, 20 });
    panel->addSubview(title);
    m_titleLabel = title;
    // The text view shares the title's top; the title is hidden in viewDidLoad, so the text starts
    // at the panel's top.
    auto text = kd::KDUIPlaceHolderTextView::create({ 5, 2, panelWidth - 10, 98 });
    text->setTag(textViewTag);
    panel->addSubview(text);
    m_textView = text;
    auto preview = ui::View::create({ 0, previewY, panelWidth, panelHeight - previewY });
    panel->addSubview(preview);
    m_previewOutView = preview;
    auto picture = kd::KDImageView::create({ 10, 10, 60, 60 });
    preview->addSubview(picture);
    m_imageView = picture;
    auto previewText = ui::Label::create({ 80, 8, panelWidth - 90, 64 });
    previewText->setNumberOfLines(0);
    previewText->setFont(ui::Font::systemFont(13));
    preview->addSubview(previewText);
    m_previewTitleLabel = previewText;
    // Bottom-right of the panel: x 300 - 60 = 240, y 200 - 18 = 182.
    auto count = ui::Label::create({ panelWidth - 60, panelHeight - 18, 50, 16 });
    count->setTextAlignment(ui::TextAlignment::Right);
    count->setFont(ui::Font::systemFont(12));
    panel->addSubview(count);
    m_countLabel = count;
    // Below the panel, at y 74 + 200 + 10 = 284; viewWillLayoutSubviews shows or hides it by the
    // tip text.
    auto tip = ui::Label::create({ panelX, panelY + panelHeight + 10, panelWidth, 40 });
    tip->setNumberOfLines(0);
    tip->setFont(ui::Font::systemFont(13));
    tip->setTextColor(ui::Color::hex(0xA0A0A0));
    root->addSubview(tip);
    m_tipLabel = tip;
    auto navigator = kdNavigatorView();
    // The send button sits 60 points from the right edge of the custom bar, or of the root view
    // when there is no bar.
    double const barWidth = navigator ? navigator->bounds().width() : root->bounds().width();
    auto send = ui::Button::create(ui::ButtonType::Custom, { barWidth - 60, 7, 50, 30 });
    send->setTitle("发送", ui::ControlState::Normal);
    send->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
    send->addTarget(std::static_pointer_cast<VelmoShareVCL>(shared_from_this()), &VelmoShareVCL::handleSend, ui::ControlEvent::TouchUpInside);
    if (navigator)
        navigator->addSubview(send);
    m_sendButton = send;
}

void VelmoShareVCL::viewDidLoad()
{
    // The views are built before anything below reads them through the weak getters.
    buildSceneViews();
    QNBaseVCL::viewDidLoad();
    qnAddBackButtonToNavigator();
    // The scene's title, in the bar's title label (the send button comes in front of it below).
    qnAddNaviTextLabel();
    qnNaviTitleTextLabel(sceneTitle);
    // Made anew on each load; handleShare does nothing until it exists.
    m_shareModel = VelmoShareModel::create();
    auto record = shareVo();
    auto text = textView();
    auto panel = outView();
    // Without the text view or the panel, nothing further is set up: no delegate, toolbar,
    // send-button styling or status strip.
    if (!text || !panel)
        return;
    text->setPlaceholder("说点什么，与你的好友一起分享...");
    if (auto title = titleLabel()) {
        // The title is written as "#title#" but is hidden either way.
        if (record && hasText(record->title))
            title->setText(base::format("#%@#", *record->title));
        title->setHidden(true);
    }
    // The starting count: with a 10-unit suffix, the label shows 130 - 10 = 120.
    auto const suffixLength = record && record->messageSuffix ? base::utf16Length(*record->messageSuffix) : 0;
    if (record && hasText(record->previewText)) {
        if (auto count = countLabel())
            count->setText(base::format("%d", maxCount - static_cast<long>(suffixLength)));
        // The text runs from y 2 and is 98 tall, so it ends at 100; the separator goes 10 below
        // that, at 110, which is the preview's top.
        text->setFrame({ text->frame().x(), 2, text->frame().width(), 98 });
        text->setTextColor(ui::Color::black());
        text->setDelegate(std::static_pointer_cast<VelmoShareVCL>(shared_from_this()));
        if (auto preview = previewOutView())
            preview->setBackgroundColor(ui::Color::clear());
        m_lineLayer = ui::Layer::create();
        m_lineLayer->setFrame({ 10, text->frame().maxY() + 10, 280, hairlineWidth() });
        m_lineLayer->setBackgroundColor(ui::Color::hex(0xF0F0F0));
        // Actions are disabled inside the transaction, so the layer takes its frame without an
        // implicit animation.
        ui::Transaction::begin();
        ui::Transaction::setDisableActions(true);
        panel->layer()->addSublayer(m_lineLayer);
        ui::Transaction::commit();
        if (auto picture = imageView()) {
            picture->setBackgroundColor(ui::Color::clear());
            picture->setUrlPath(record->imageNormal);
            picture->layer()->setCornerRadius(3);
            picture->setClipsToBounds(true);
        }
        if (auto preview = previewTitleLabel()) {
            preview->setTextColor(ui::Color::hex(0xA0A0A0));
            preview->setText(*record->previewText);
        }
    } else {
        // No preview: no delegate, so no limit.
        if (auto preview = previewOutView())
            preview->setHidden(true);
        text->setTextColor(ui::Color::hex(0x333333));
        auto frame = panel->frame();
        // Without a preview, the panel shrinks to 115 and the text fills it: 115 - 2 - 5 = 108
        // tall.
        frame.size.height = 115;
        panel->setFrame(frame);
        text->setFrame({ text->frame().x(), text->frame().y(), text->frame().width(), 115 - text->frame().y() - 5 });
        if (auto count = countLabel())
            count->setHidden(true);
    }
    // The toolbar rides above the keyboard; resetNavRect attaches it again after the keyboard
    // hides.
    makeKeyboardToolbar();
    text->setInputAccessoryView(m_keyboardToolbar);
    if (auto send = sendButton()) {
        send->setBackgroundImage(VelmoUtil::imageWithColor(ui::Color::hex(0xE63955), { 0, 0, 1, 1 }), ui::ControlState::Normal);
        send->layer()->setCornerRadius(3);
        send->setClipsToBounds(true);
    }
    panel->setBackgroundColor(ui::Color::whiteColor());
    panel->layer()->setCornerRadius(3);
    panel->layer()->setBorderColor(ui::Color::hex(0xF0F0F0));
    panel->layer()->setBorderWidth(hairlineWidth());
    panel->setClipsToBounds(true);
    if (auto title = titleLabel()) {
        title->setBackgroundColor(ui::Color::clear());
        title->setTextColor(ui::Color::hex(0x333333));
    }
    text->setBackgroundColor(ui::Color::clear());
    if (auto navigator = kdNavigatorView()) {
        if (auto send = sendButton())
            navigator->bringSubviewToFront(send);
        // Kept so that resetNavRect can put the bar back where it was after the keyboard goes.
        m_kdNaviRect = navigator->frame();
    }
    view()->setBackgroundColor(ui::Color::whiteColor());
    // From iOS 7 on, content runs under the status bar; a 20-point strip in the send button's
    // colour fills that space.
    if (kd::isIOS7OrLater()) {
        auto strip = ui::View::create({ 0, 0, view()->bounds().width(), statusBarHeight });
        strip->setBackgroundColor(ui::Color::hex(0xE63955));
        view()->addSubview(strip);
    }
}

void VelmoShareVCL::viewWillAppear(bool animated)
{
    QNBaseVCL::viewWillAppear(animated);
    // The custom bar carries the back and send buttons: the navigation's own bar stays hidden.
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, /*animated=*/false);
}

void VelmoShareVCL::makeKeyboardToolbar()
{
    // A fixed bar 320 wide; the flexible space pushes the hide button to its right end.
    auto toolbar = ui::Toolbar::create({ 0, 0, 320, 44 });
    toolbar->setBarStyle(ui::BarStyle::Black);
    toolbar->setTranslucent(true);
    auto hide = ui::BarItem::create("隐藏键盘", ui::BarItemStyle::Done);
    hide->addTarget(std::static_pointer_cast<VelmoShareVCL>(shared_from_this()), &VelmoShareVCL::hideKeyboard);
    toolbar->setItems({ ui::BarItem::create(ui::SystemBarItem::FlexibleSpace), hide });
    m_keyboardToolbar = toolbar;
}

void VelmoShareVCL::viewWillLayoutSubviews()
{
    QNBaseVCL::viewWillLayoutSubviews();
    // The separator exists only on a page with a preview; it follows the preview's top on each
    // layout, and sits at y 0 when the preview is gone.
    if (m_lineLayer) {
        auto preview = previewOutView();
        ui::Transaction::begin();
        ui::Transaction::setDisableActions(true);
        m_lineLayer->setFrame({ 10, preview ? preview->frame().y() : 0, 280, hairlineWidth() });
        ui::Transaction::commit();
    }
    if (auto tip = tipLabel()) {
        // An empty or absent tip hides the label.
        tip->setHidden(!hasText(m_tipText));
        if (hasText(m_tipText))
            tip->setText(*m_tipText);
    }
}

// Adds the suffix's UTF-16 length to the text's and takes 35 off when a tip text is set; for
// example, 50 typed units, a 10-unit suffix and a tip give 50 + 10 - 35 = 25, so the label shows
// 105.
long VelmoShareVCL::countOf(std::size_t textLength) const
{
    auto record = shareVo();
    auto const suffix = record && record->messageSuffix ? base::utf16Length(*record->messageSuffix) : 0;
    long count = static_cast<long>(textLength) + static_cast<long>(suffix);
    if (m_tipText)
        count -= tipTextAllowance;
    return count;
}

bool VelmoShareVCL::textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, base::Range range, std::string const& text)
{
    auto const current = static_cast<long>(base::utf16Length(textView.text()));
    // The length after the edit, in UTF-16 units: 100 units with 5 replaced by 20 gives 100 - 5 +
    // 20 = 115.
    long const length = current - static_cast<long>(range.length) + static_cast<long>(base::utf16Length(text));
    // Clamped at 0 before the conversion, so a negative length cannot wrap around in size_t.
    long const count = countOf(static_cast<std::size_t>(std::max(0L, length)));
    // An accepted edit shows what remains, 130 minus the count.
    if (count <= maxCount) {
        if (auto label = countLabel())
            label->setText(base::format("%d", maxCount - count));
        return true;
    }
    // A refused edit closes the keyboard first, then shows an alert with the limit less the
    // suffix.
    textView.resignFirstResponder();
    auto record = shareVo();
    auto const suffix = record && record->messageSuffix ? base::utf16Length(*record->messageSuffix) : 0;
    auto alert = ui::AlertView::create("", base::format("总字数不能超过%d字", maxCount - static_cast<long>(suffix)), {}, "确定");
    alert->show();
    return false;
}

void VelmoShareVCL::handleSend()
{
    // Closes the keyboard before the checks and alerts below.
    view()->endEditing(true);
    auto text = textView();
    auto record = shareVo();
    std::string typed = text ? text->text() : std::string();
    std::string check = typed;
    // The emptiness check counts the preview text too, so a page with a preview can send with no
    // typed words; only content that is empty after trimming is refused.
    if (auto preview = previewTitleLabel(); preview && !preview->text().empty())
        check += preview->text();
    if (kd::trim(check).empty()) {
        auto alert = EFAlertView::create("分享内容不能为空", std::nullopt, {}, 0, { "确定" });
        if (auto detail = alert->detailLabel())
            detail->setTextAlignment(ui::TextAlignment::Left);
        alert->show();
        return;
    }
    // With no record, nothing is sent even after the check passes.
    if (!record)
        return;
    // Without a preview text the message is the user's words alone.
    record->message = hasText(record->previewText) ? base::format("%@ %@", typed, *record->previewText) : typed;
    handleShare(record->shareToTag);
}

void VelmoShareVCL::handleShare(std::int32_t tag)
{
    if (!m_shareModel)
        return;
    // Starts from a copy of the page's parameters, or from an empty dictionary when they are not
    // one, and adds "WXScene" for the WeChat tags.
    auto params = paramDict().isDictionary() ? paramDict().dictionary() : base::Dictionary {};
    if (auto scene = VelmoShareModel::weixinSceneForTag(tag))
        params.set("WXScene", *scene);
    auto channel = m_shareModel->channelModelForTag(tag);
    // A tag with no channel model sends nothing and shows nothing.
    if (!channel)
        return;
    auto weak = base::weakFrom(this);
    // Both outcomes go to showSendCompletionTip, the first as done and the second as not done.
    channel->sendContent(
        base::Value(std::move(params)),
        base::bindWeak(weak, [](auto const& self, base::Value const& result) { self->showSendCompletionTip(result, /*done=*/true); }),
        base::bindWeak(weak, [](auto const& self, base::Value const& result) { self->showSendCompletionTip(result, /*done=*/false); }));
}

void VelmoShareVCL::showSendCompletionTip(base::Value const& result, bool done)
{
    // The loading popup is hidden for every result, even one with no message to show.
    qnHidePopupLoadingView();
    if (!result[kd::KDShareBaseModel::messageKey].isText())
        return;
    sharetips::showSendResult(*this, result, done);
    auto record = shareVo();
    auto const tag = record ? record->shareToTag : 0;
    // Only a QQ microblog or Sina Weibo result takes the page back; for other channels, the page
    // stays after the tip.
    if (tag == VelmoShareChannel::qqMicroBlog || tag == VelmoShareChannel::sinaWeibo)
        qnGoBackFromNavigator();
}

void VelmoShareVCL::qqNote(base::Notification const& notification)
{
    // Holds the page while goBack runs, since leaving the navigation may drop the last other
    // reference to it.
    auto protector = shared_from_this();
    auto url = notification.userInfo["url"].objectAs<net::Url>();
    auto const status = QNUtils::getQQShareResultWithURL(url);
    // The callback always hears the QZone tag, whatever the record's tag, and the page goes back
    // even when no callback is set.
    if (m_finishBlock)
        m_finishBlock(VelmoShareChannel::qZone, status);
    goBack(/*animated=*/true);
}

void VelmoShareVCL::hideKeyboard()
{
    if (auto text = textView())
        text->resignFirstResponder();
}

void VelmoShareVCL::keyboardDidHide(base::Notification const&)
{
    resetNavRect();
}

void VelmoShareVCL::resetNavRect()
{
    // A keyboard note can come before the view exists; nothing is restored then.
    if (!isViewLoaded())
        return;
    auto root = view();
    if (auto navigator = kdNavigatorView()) {
        // Re-adding places the bar at the frame saved in viewDidLoad, on top of the root's other
        // subviews.
        navigator->setFrame(m_kdNaviRect);
        root->addSubview(navigator);
    }
    if (auto text = textView())
        text->setInputAccessoryView(m_keyboardToolbar);
    double const height = root->frame().height();
    auto const subviews = root->subviews();
    // Then each subview exactly as tall as the root, for example 568 in a 568-tall root, is
    // brought in front of the bar.
    for (auto const& subview : subviews) {
        if (subview->frame().height() == height)
            root->bringSubviewToFront(subview);
    }
}

} // namespace app
