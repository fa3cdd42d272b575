/*
 * Builds and drives the won-coupon popup. registerNib stores a builder that lays out the shared
 * card from QNGetFendraView::buildCard at a larger size. It adds a ticket with its picture and
 * code label and a small close button, and wires these into the owner popup. The base
 * initWithFrame loads this nib through the overridden resetNibFile, and this class then styles the
 * coupon parts. resetView fills the picture and code from a QNCouponItem. Each button starts the
 * dismissal and runs its callback at once.
 */
#include "app/envelopes/shake/QNCouponFendraView.h"

#include "app/envelopes/records/QNCouponVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/NibRegistry.h"

namespace app {

namespace {

// %@ takes the coupon code, shown in white 13-point text on the ticket picture.
constexpr char const* codeMarkup = "<font size=13 color='#FFFFFF'>%@</font>";

} // namespace

void QNCouponFendraView::registerNib()
{
    ui::NibRegistry::shared().registerNib(nibName, [](std::shared_ptr<base::Object> const& owner) {
        auto popup = std::dynamic_pointer_cast<QNCouponFendraView>(owner);
        // Without a popup owner the content is built at 320 by 480, and nothing is wired.
        auto content = ui::View::create(popup ? popup->bounds() : ui::Rect { 0, 0, 320, 480 });
        content->setBackgroundColor(ui::Color::clear());
        // The card is 280 by 360 and centred across the content, with the picture at (60,20) sized
        // 160 by 120. The caption is at y 150, and the close and main buttons are at y 300, at x
        // 20 and x 150.
        auto card = buildCard(popup.get(), *content, { 280, 360 }, { 60, 20, 160, 120 }, 150, 300);
        // The ticket sits between the caption and the buttons: y 190 to 250, and x 40 to 240 of
        // the 280-wide card.
        auto ticket = ui::View::create({ 40, 190, 200, 60 });
        card->addSubview(ticket);
        auto ticketPicture = kd::KDImageView::create({ 0, 0, 200, 60 });
        ticket->addSubview(ticketPicture);
        // Added after the picture, so the code draws above it over the same 200 by 60 area.
        auto code = ui::MarkupLabel::create({ 0, 0, 200, 60 });
        code->setBackgroundColor(ui::Color::clear());
        ticket->addSubview(code);
        auto couponClose = ui::Button::create(ui::ButtonType::Custom, { 250, 4, 26, 26 });
        couponClose->setTitle("×", ui::ControlState::Normal);
        card->addSubview(couponClose);
        if (popup) {
            popup->setCustomView(content);
            popup->m_codeBgView = ticket;
            popup->m_codeBgImgView = ticketPicture;
            popup->m_codeLabel = code;
            popup->m_couponCloseBtn = couponClose;
            couponClose->addTarget(popup, &QNCouponFendraView::couponCloseAction, ui::ControlEvent::TouchUpInside);
        }
        return ui::NibRegistry::Objects { content };
    });
}

void QNCouponFendraView::initWithFrame(ui::Rect frame)
{
    QNGetFendraView::initWithFrame(frame);
    if (auto code = codeLabel())
        code->setTextAlignment(ui::TextAlignment::Center);
    // resetNibFile has already run inside the base initWithFrame, so these getters see the nib's
    // views.
    auto* cache = kd::KDURLCache::sharedCache().get();
    if (auto picture = priceImgView()) {
        picture->setDefaultImage(cache->imageForURL(defaultPicture));
        picture->layer()->setCornerRadius(3.0);
        picture->setClipsToBounds(true);
    }
    if (auto ticket = codeBgImgView()) {
        ticket->setDefaultImage(cache->imageForURL(ticketPicture));
        ticket->setBackgroundColor(ui::Color::clear());
    }
    setOriginY(-40);
}

void QNCouponFendraView::resetNibFile()
{
    ui::NibRegistry::shared().load(nibName, base::sharedFrom(this));
}

void QNCouponFendraView::endDissmissViewAnimation()
{
    // protector keeps the popup alive while removeFromSuperview drops the superview's reference.
    auto protector = base::sharedFrom(this);
    removeFromSuperview();
    // Only a close (dismissStyle false) runs dismissMaskView. Unlike the base, no close callback
    // runs here, since each button already ran its own.
    if (!dismissStyle())
        run(dismissMaskView());
    removeAfterDismissal();
}

void QNCouponFendraView::closeFendraSuccessView(ui::Control&)
{
    setDismissStyle(false);
    dismissViewWithAnimation();
    // The callback runs right after the dismissal is started, not when it ends.
    run(closeCallBack());
}

void QNCouponFendraView::exchangeFendra(ui::Control&)
{
    setDismissStyle(true);
    dismissViewWithAnimation();
    run(exchangeCallBack());
}

void QNCouponFendraView::couponCloseAction(ui::Control&)
{
    setDismissStyle(false);
    dismissViewWithAnimation();
    run(m_couponCloseCallBack);
}

void QNCouponFendraView::resetView(std::shared_ptr<QNCouponItem> const& item)
{
    // A missing item or record leaves the popup as it was.
    if (!item || !item->vo)
        return;
    if (auto picture = priceImgView())
        picture->setUrlPath(item->vo->prizeImageString);
    if (auto code = codeLabel())
        code->setMarkup(base::format(codeMarkup, item->vo->shopPriceId.value_or("")));
}

} // namespace app
