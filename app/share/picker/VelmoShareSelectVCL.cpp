/*
 * Runs the bottom share sheet: a dimmed page whose sheet holds a white panel of channel buttons
 * and a cancel button, and the sending of a chosen share. A button's tag picks the channel;
 * handleShare merges the pre-send callback's record into the page parameters and passes them to
 * send, which calls the matching share model and, through weak binds, shows a result tip and
 * reports a finish status through callFinish after finishDelay. QZone only signs in and reports
 * signedIn. QQ replies also arrive as a notification that qqNote turns into a status before the
 * page goes back. disSelf slides the sheet and fades the page.
 */
#include "app/share/picker/VelmoShareSelectVCL.h"

#include "app/core/QNUtils.h"
#include "app/core/VelmoUtil.h"
#include "app/navigation/QNScreenChrome.h"
#include "app/records/share/VelmoShareVo.h"
#include "app/share/ShareResultTips.h"
#include "app/share/handlers/VelmoAppHandlerQQ.h"
#include "app/sharing/VelmoShareModel.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "app/views/Picture.h"
#include "app/views/buttons/VelmoTabButton.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDNavigatorView.h"
#include "framework/share/KDShareBaseModel.h"
#include "framework/share/KDShareComposerModels.h"
#include "framework/share/KDShareQQModels.h"
#include "framework/share/KDShareWeixinModel.h"
#include "platform/base/BindWeak.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Url.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"

namespace app {

namespace {

// Which app a channel needs installed.
enum class Installed { weixin,
    qq };

// One sheet button: share tag, title shown under the picture, picture name without suffix, and the
// app it needs.
struct ChannelButton {
    int tag;
    char const* title;
    char const* picture;
    Installed app;
};

// The channel buttons in their order; each picture has "_selected" and "_disabled@2x" forms.
constexpr ChannelButton channelButtons[] = {
    { VelmoShareChannel::weixinChat, "微信", "v6_share_weixin_btn", Installed::weixin },
    { VelmoShareChannel::weixinMoments, "朋友圈", "v6_share_weixin_friends_btn", Installed::weixin },
    { VelmoShareChannel::qqFriend, "QQ", "v6_share_qq_friends_btn", Installed::qq },
    { VelmoShareChannel::qZone, "空间", "v6_share_qq_zone_btn", Installed::qq },
};

// A grid of 65-point buttons starting at (12, 30), rows 90 apart, above a 40-point cancel strip.
constexpr double buttonSide = 65;
constexpr double firstButtonX = 12;
constexpr double firstButtonY = 30;
constexpr double rowPitch = 90;
constexpr double cancelHeight = 40;
// The base page's look with the sheet's own colour for the strip under the status bar.
constexpr qnchrome::Look sheetLook { 0xFC4444, qnchrome::plainScreenLook.popupSubText };

bool isInstalled(Installed app)
{
    return app == Installed::weixin ? kd::KDShareWeixinModel::isWeixinInstalled() : kd::KDShareQQBaseModel::isQQInstalled();
}

} // namespace

VelmoShareSelectVCL::~VelmoShareSelectVCL()
{
    // Removes every observation this page registered, the QQ reply one included.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void VelmoShareSelectVCL::initWithParams(base::Value const& params)
{
    QNBaseVCL::initWithParams(params);
    // Both creation paths register the QQ observer; observeQQReplies refuses a second
    // registration.
    observeQQReplies();
}

void VelmoShareSelectVCL::initWithCoder(ui::SceneCoder const& coder)
{
    QNBaseVCL::initWithCoder(coder);
    observeQQReplies();
}

void VelmoShareSelectVCL::observeQQReplies()
{
    // m_observing makes a repeated call do nothing, so initWithParams and initWithCoder may both
    // run.
    if (m_observing)
        return;
    m_observing = true;
    auto weak = base::weakFrom(this);
    base::NotificationCenter::defaultCenter().addObserver(weak, VelmoAppHandlerQQMessageDidResponseNotification, nullptr,
        base::bindWeak(weak, [](auto const& self, base::Notification const& notification) {
            self->qqNote(notification);
        }));
}

void VelmoShareSelectVCL::setParameters(base::Value const& params)
{
    QNBaseVCL::setParameters(params);
    // Each setParameters replaces the share model, dropping whatever the previous one held.
    m_shareModel = VelmoShareModel::create();
}

void VelmoShareSelectVCL::buildSceneViews()
{
    // An existing sheet means the scene is already built.
    if (backgroundView())
        return;
    auto root = view();
    double const width = root->bounds().width();
    // The sheet sits at the page's bottom, sheetHeight tall; the panel fills it above the cancel
    // button, leaving 7 points above and 7 below the button (14 in all).
    auto sheet = ui::View::create({ 0, root->bounds().height() - sheetHeight, width, sheetHeight });
    root->addSubview(sheet);
    m_backgroundView = sheet;
    auto panel = ui::View::create({ 0, 0, width, sheetHeight - cancelHeight - 14 });
    sheet->addSubview(panel);
    m_outView = panel;
    auto cancel = ui::Button::create(ui::ButtonType::Custom, { 12, sheetHeight - cancelHeight - 7, width - 24, cancelHeight });
    cancel->setTitle("取消", ui::ControlState::Normal);
    cancel->addTarget(std::static_pointer_cast<VelmoShareSelectVCL>(shared_from_this()), &VelmoShareSelectVCL::cancelHandler,
        ui::ControlEvent::TouchUpInside);
    sheet->addSubview(cancel);
    m_cancelButton = cancel;
}

void VelmoShareSelectVCL::viewDidLoad()
{
    // The scene is built before QNBaseVCL::viewDidLoad runs; a subclass's override builds its own
    // scene at this step.
    buildSceneViews();
    QNBaseVCL::viewDidLoad();
    if (auto navigator = kdNavigatorView())
        navigator->removeFromSuperview();
    // show and disSelf use m_frameHeight as the sheet's height.
    m_frameHeight = sheetHeight;
    view()->setBackgroundColor(ui::Color::hex(0x000000, 0.6));
    if (auto sheet = backgroundView())
        sheet->setBackgroundColor(ui::Color::black());
    // The buttons go into outView and then layoutCancelBtn styles; both are virtual calls a
    // subclass can change.
    createShareButtons();
    layoutCancelBtn();
}

void VelmoShareSelectVCL::qnResetStyleForIOS7()
{
    qnchrome::resetStyleForIOS7(*this, sheetLook);
}

void VelmoShareSelectVCL::layoutCancelBtn()
{
    if (auto cancel = cancelButton()) {
        cancel->setBackgroundColor(ui::Color::clear());
        cancel->layer()->setCornerRadius(3);
        cancel->setClipsToBounds(true);
        cancel->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
        cancel->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Highlighted);
        // A 1x1 picture of the colour serves as the background, stretched over the button and
        // clipped to the 3-point corners.
        cancel->setBackgroundImage(VelmoUtil::imageWithColor(ui::Color::hex(0xE63955), { 0, 0, 1, 1 }), ui::ControlState::Normal);
    }
    if (auto panel = outView())
        panel->setBackgroundColor(ui::Color::whiteColor());
}

void VelmoShareSelectVCL::createShareButtons()
{
    auto panel = outView();
    if (!panel)
        return;
    auto self = std::static_pointer_cast<VelmoShareSelectVCL>(shared_from_this());
    // A channel whose app is missing gets a disabled button that shows its _disabled picture.
    for (auto const& channel : channelButtons) {
        auto button = VelmoTabButton::create();
        button->setVerticalLayout(true);
        button->setVGap(6);
        button->setEnabled(isInstalled(channel.app));
        panel->addSubview(button);
        auto const name = std::string("bundle://") + channel.picture;
        button->setImage(picture(name + ".png"), ui::ControlState::Normal);
        button->setImage(picture(name + "_selected.png"), ui::ControlState::Highlighted);
        button->setImage(picture(name + "_disabled@2x.png"), ui::ControlState::Disabled);
        button->setTag(channel.tag);
        button->setTitleColor(ui::Color::hex(0x444444), ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::systemFont(13));
        button->setTitle(channel.title, ui::ControlState::Normal);
        button->addTarget(self, &VelmoShareSelectVCL::handleShare, ui::ControlEvent::TouchUpInside);
        m_buttons.push_back(button);
    }
}

void VelmoShareSelectVCL::viewWillLayoutSubviews()
{
    QNBaseVCL::viewWillLayoutSubviews();
    // Three gaps share the width left by four 65-point buttons and the 12-point edges (4 * 65 + 24
    // = 284); at width 320 the gap is 12, giving x 12, 89, 166 and 243.
    double const gap = (view()->bounds().width() - 284) / 3;
    double x = firstButtonX;
    double y = firstButtonY;
    int count = 0;
    for (auto const& button : m_buttons) {
        button->setFrame({ x, y, buttonSide, buttonSide });
        x += buttonSide + gap;
        // After every fourth button, x returns to 12 and y goes down 90.
        if (++count % 4 == 0) {
            x = firstButtonX;
            y += rowPitch;
        }
    }
}

void VelmoShareSelectVCL::show()
{
    // The page takes the whole screen and the sheet starts just below it, so disSelf slides it up.
    auto const screen = ui::Screen::main().bounds();
    view()->setFrame(screen);
    if (auto sheet = backgroundView())
        sheet->setFrame({ 0, screen.height(), screen.width(), m_frameHeight });
    view()->setAlpha(1);
    disSelf(/*show=*/true, animationDuration);
}

void VelmoShareSelectVCL::disSelf(bool show, double)
{
    auto const screen = ui::Screen::main().bounds();
    auto page = view();
    auto sheet = backgroundView();
    double const height = m_frameHeight;
    // A tablet held sideways (or held in a way the system can't tell) turns the screen's sides.
    auto const device = base::DeviceProfile::current();
    // On a tablet held sideways, the screen's width and height swap places in the sheet's frame.
    bool const turned = device->isPad() && device->isDeviceLandscapeOrUnknown();
    // With no sheet only the page fades; showing puts the sheet's top at screen height minus its
    // height, and hiding puts it just below the screen.
    ui::View::animate(animationDuration, [page, sheet, show, screen, height, turned] {
        if (sheet && show && turned)
            sheet->setFrame({ 0, screen.width() - height, screen.height(), height });
        else if (sheet)
            sheet->setFrame({ 0, show ? screen.height() - height : screen.height(), screen.width(), height });
        page->setAlpha(show ? 1 : 0);
    });
}

void VelmoShareSelectVCL::cancelHandler()
{
    disSelf(/*show=*/false, animationDuration);
}

void VelmoShareSelectVCL::dismissView()
{
    disSelf(/*show=*/false, 0);
}

void VelmoShareSelectVCL::setFinishCallBack(QNForwardSharePicker::FinishCallBack callBack)
{
    // An empty callback clears the finish block; otherwise the three-argument block drops the
    // status and passes only tag and picker on.
    if (!callBack) {
        m_finishBlock = nullptr;
        return;
    }
    m_finishBlock = [callBack = std::move(callBack)](int tag, int, std::shared_ptr<ui::ViewController> const& picker) {
        callBack(tag, picker);
    };
}

void VelmoShareSelectVCL::handleShare(ui::Control& button)
{
    // The tag is kept for send and for the finish status reported later.
    m_selectedShareToTag = button.tag();
    // Starts from the page parameters when they are a dictionary, else from an empty one.
    base::Dictionary params = paramDict().isDictionary() ? paramDict().dictionary() : base::Dictionary {};
    if (m_preSendBlock) {
        auto record = m_preSendBlock(m_selectedShareToTag, std::static_pointer_cast<ui::ViewController>(shared_from_this()));
        // A nil record removes any shareVo from the parameters; any other record replaces it.
        if (record.isNil())
            params.remove("shareVo");
        else
            params.set("shareVo", record);
    }
    // The log is written before sending, for each channel writeLog knows.
    writeLog(m_selectedShareToTag);
    send(base::Value(std::move(params)));
}

void VelmoShareSelectVCL::send(base::Value const& params)
{
    // A model is made here when setParameters never ran.
    if (!m_shareModel)
        m_shareModel = VelmoShareModel::create();
    auto weak = base::weakFrom(this);
    // The tag is copied now; the WeChat success callback logs this copy.
    auto const tag = m_selectedShareToTag;
    // The finish waits 2 s after the result and keeps the picker alive until then.
    auto finishLater = base::bindWeak(weak, [](auto const& self, base::Value const& result, bool done) {
        base::RunLoop::main().postDelayed(finishDelay, [self, result, done] { self->finishCallback(result, done); });
    });
    // The failure handler for QQ friend and QZone: it shows the failure tip and reports no finish.
    auto failureTipOnly = base::bindWeak(weak, [](auto const& self, base::Value const& result) {
        self->showSendCompletionTip(result, /*done=*/false);
    });
    switch (tag) {
    case VelmoShareChannel::qqFriend:
        // QQ friend success shows the tip and schedules the finish; failure only shows a tip.
        m_shareModel->qqModel()->sendContent(
            params,
            [weak, finishLater](base::Value const& result) {
                if (auto self = weak.lock())
                    self->showSendCompletionTip(result, /*done=*/true);
                finishLater(result, /*done=*/true);
            },
            failureTipOnly);
        return;
    case VelmoShareChannel::qZone: {
        auto const& zone = m_shareModel->qqZoneModel();
        // When QZone is already signed in, no sign-in is done and signedIn is reported at once;
        // otherwise the model signs in for binding first.
        if (zone->authorized()) {
            zone->setUseToBind(false);
            callFinish(m_selectedShareToTag, VelmoHomeSharePicker::signedIn);
            return;
        }
        zone->setUseToBind(true);
        zone->login(
            {},
            base::bindWeak(weak, [](auto const& self, base::Value const&) {
                self->callFinish(self->m_selectedShareToTag, VelmoHomeSharePicker::signedIn);
            }),
            failureTipOnly);
        return;
    }
    case VelmoShareChannel::qqMicroBlog:
        // QQ microblog only marks the model for binding when it is not signed in; nothing is sent
        // and no finish is reported.
        if (!m_shareModel->qqMicroBlogModel()->authorized())
            m_shareModel->qqMicroBlogModel()->setUseToBind(true);
        return;
    // SMS schedules a finish on both outcomes, so a failure still reports a status.
    case VelmoShareChannel::sms:
        m_shareModel->smsModel()->sendContent(
            params,
            [weak, finishLater](base::Value const& result) {
                if (auto self = weak.lock())
                    self->showSendCompletionTip(result, /*done=*/true);
                finishLater(result, /*done=*/true);
            },
            [weak, finishLater](base::Value const& result) {
                if (auto self = weak.lock())
                    self->showSendCompletionTip(result, /*done=*/false);
                finishLater(result, /*done=*/false);
            });
        return;
    case VelmoShareChannel::weixinChat:
    case VelmoShareChannel::weixinMoments: {
        auto withScene = params.dictionary();
        // The scene for the tag is added under WXScene; chat and moments differ only there.
        withScene.set("WXScene", *VelmoShareModel::weixinSceneForTag(tag));
        m_shareModel->weixinModel()->sendContent(
            base::Value(std::move(withScene)),
            [weak, finishLater, tag](base::Value const& result) {
                if (auto self = weak.lock()) {
                    self->writeLog(tag);
                    self->showSendCompletionTip(result, /*done=*/true);
                }
                finishLater(result, /*done=*/true);
            },
            [weak, finishLater](base::Value const& result) {
                if (auto self = weak.lock())
                    self->showSendCompletionTip(result, /*done=*/false);
                finishLater(result, /*done=*/false);
            });
        return;
    }
    // Any other tag does nothing.
    default:
        return;
    }
}

void VelmoShareSelectVCL::showSendCompletionTip(base::Value const& result, bool done)
{
    // The loading popup is hidden before the tip shows.
    qnHidePopupLoadingView();
    sharetips::showSendResult(*this, result, done);
}

void VelmoShareSelectVCL::writeLog(int tag)
{
    // The log type per channel; tags outside these four write nothing.
    char const* type = nullptr;
    switch (tag) {
    case VelmoShareChannel::qqFriend:
        type = "4";
        break;
    case VelmoShareChannel::qZone:
        type = "8";
        break;
    case VelmoShareChannel::weixinChat:
        type = "0";
        break;
    case VelmoShareChannel::weixinMoments:
        type = "10";
        break;
    default:
        return;
    }
    QNUGCSingleton::sharedInstance()->paramsLog("s", base::Dictionary { { "t", type } });
}

void VelmoShareSelectVCL::finishCallback(base::Value const& result, bool done)
{
    // A result that is not a dictionary, or that carries the hide-loading key, reports nothing.
    if (!result.isDictionary() || result.dictionary().contains(kd::KDShareBaseModel::hideLoadingKey))
        return;
    bool const hasMessage = result.dictionary().contains(kd::KDShareBaseModel::messageKey);
    // shared needs both a message in the result and a successful send; for example, an SMS failure
    // with a message reports notShared.
    callFinish(m_selectedShareToTag, hasMessage && done ? VelmoHomeSharePicker::shared : VelmoHomeSharePicker::notShared);
}

void VelmoShareSelectVCL::callFinish(int tag, int status)
{
    // Without a finish block the status is dropped.
    if (m_finishBlock)
        m_finishBlock(tag, status, std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

void VelmoShareSelectVCL::qqNote(base::Notification const& notification)
{
    // Keeps a strong reference to the page for the rest of this method, across goBack.
    auto protector = shared_from_this();
    auto url = notification.userInfo["url"].objectAs<net::Url>();
    // The status comes from the URL QQ returned with and is always reported under the QQ friend
    // tag, whichever share QQ answered.
    auto const status = QNUtils::getQQShareResultWithURL(url);
    callFinish(VelmoShareChannel::qqFriend, status);
    goBack(/*animated=*/true);
}

} // namespace app
