#include "app/share/picker/VelmoHomeShareSelectVCL.h"

#include "app/share/records/VelmoShareVo.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/ui/Button.h"

namespace app {

namespace {

struct Channel {
    int tag;
    char const* title;
};

constexpr Channel channels[] = {
    { VelmoShareChannel::weixinChat, "微信好友" },
    { VelmoShareChannel::weixinMoments, "朋友圈" },
    { VelmoShareChannel::sinaWeibo, "新浪微博" },
    { VelmoShareChannel::qqFriend, "QQ好友" },
    { VelmoShareChannel::qZone, "QQ空间" },
    { VelmoShareChannel::qqMicroBlog, "腾讯微博" },
    { VelmoShareChannel::renren, "人人网" },
    { VelmoShareChannel::sms, "短信" },
};

constexpr double buttonWidth = 80;
constexpr double buttonHeight = 70;
constexpr double animationDuration = 0.3;

} // namespace

void VelmoHomeShareSelectVCL::viewDidLoad()
{
    KDBaseViewCTL::viewDidLoad();
    auto sheet = view();
    sheet->setBackgroundColor(kd::colorWithHex(0xF0F0F0));
    int index = 0;
    for (auto const& channel : channels) {
        auto button = ui::Button::create(ui::ButtonType::Custom,
            { (index % 4) * buttonWidth, (index / 4) * buttonHeight + 10, buttonWidth, buttonHeight });
        button->setTitle(channel.title, ui::ControlState::Normal);
        button->setTag(channel.tag);
        button->addTarget(
            base::sharedFrom(this),
            [weak = base::weakFrom(this), tag = channel.tag](ui::Control&) {
                if (auto self = weak.lock())
                    self->chooseChannel(tag);
            },
            ui::ControlEvent::TouchUpInside);
        sheet->addSubview(button);
        ++index;
    }
    auto cancel = ui::Button::create(ui::ButtonType::Custom, { 10, 2 * buttonHeight + 20, 300, 44 });
    cancel->setTitle("取消", ui::ControlState::Normal);
    cancel->setTag(cancelTag);
    cancel->addTarget(
        base::sharedFrom(this),
        [weak = base::weakFrom(this)](ui::Control&) {
            if (auto self = weak.lock())
                self->dismissView();
        },
        ui::ControlEvent::TouchUpInside);
    sheet->addSubview(cancel);
}

void VelmoHomeShareSelectVCL::show()
{
    auto sheet = view();
    auto parent = sheet->superview();
    double const height = parent ? parent->bounds().height() : sheet->frame().height();
    double const width = parent ? parent->bounds().width() : sheet->frame().width();
    m_shown = true;
    if (m_showMask)
        m_showMask();
    ui::Rect const resting { 0, height - sheetHeight + m_originY, width, sheetHeight };
    if (!m_showStyle) {
        sheet->setFrame(resting);
        return;
    }
    sheet->setFrame({ 0, height, width, sheetHeight });
    ui::View::animate(animationDuration, [sheet, resting] { sheet->setFrame(resting); });
}

void VelmoHomeShareSelectVCL::dismissView()
{
    if (!m_shown)
        return;
    m_shown = false;
    auto sheet = view();
    auto frame = sheet->frame();
    frame.origin.y += sheetHeight;
    ui::View::animate(
        animationDuration, [sheet, frame] { sheet->setFrame(frame); },
        [weak = base::weakFrom(this)](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            self->view()->removeFromSuperview();
            self->removeFromParentViewController();
            if (self->m_dismissMask)
                self->m_dismissMask();
        });
}

void VelmoHomeShareSelectVCL::chooseChannel(int channel)
{
    auto self = std::static_pointer_cast<ui::ViewController>(base::sharedFrom(this));
    Request request { channel, m_preSend ? m_preSend(channel, self) : base::Value() };
    m_requests.push_back(std::move(request));
    if (m_finish)
        m_finish(channel, 0, self);
}

} // namespace app
