/*
 * Lays out and drives the won-envelope popup and provides buildCard, the card the won-coupon popup
 * also uses. buildCard places a centred card with a picture, a caption, and close and main
 * buttons. Given an owner, it hands these to it and points the buttons at closeFendraSuccessView
 * and exchangeFendra. initWithFrame loads the nib through the virtual resetNibFile, styles the
 * buttons and adds the content. The close button only dismisses; endDissmissViewAnimation runs the
 * close callback afterwards.
 */
#include "app/envelopes/shake/QNGetFendraView.h"

#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/NibRegistry.h"

namespace app {

std::shared_ptr<ui::View> QNGetFendraView::buildCard(QNGetFendraView* owner, ui::View& content, ui::Size size,
    ui::Rect pictureFrame, double captionY, double buttonsY)
{
    double const width = content.bounds().width();
    // With content 320 wide and a card 280 wide, the card starts at x 20.
    auto card = ui::View::create({ (width - size.width) / 2, 0, size.width, size.height });
    card->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
    card->setBackgroundColor(ui::Color::clear());
    content.addSubview(card);
    auto picture = kd::KDImageView::create(pictureFrame);
    card->addSubview(picture);
    auto caption = ui::MarkupLabel::create({ 0, captionY, size.width, 20 });
    card->addSubview(caption);
    auto close = ui::Button::create(ui::ButtonType::Custom, { 20, buttonsY, 110, 44 });
    card->addSubview(close);
    // Mirrors close: x = width - 130 leaves 20 points to the right edge.
    auto main = ui::Button::create(ui::ButtonType::Custom, { size.width - 130, buttonsY, 110, 44 });
    card->addSubview(main);
    // Without an owner the parts stay unwired, but they still sit inside the content.
    if (!owner)
        return card;
    owner->setRealView(card);
    owner->m_priceImgView = picture;
    owner->m_fendraPriceLabel = caption;
    owner->setCloseBtn(close);
    owner->setGetOrShareBtn(main);
    auto self = std::static_pointer_cast<QNGetFendraView>(base::sharedFrom(owner));
    // These are pointers to virtual members, so a subclass's overrides receive the taps.
    close->addTarget(self, &QNGetFendraView::closeFendraSuccessView, ui::ControlEvent::TouchUpInside);
    main->addTarget(self, &QNGetFendraView::exchangeFendra, ui::ControlEvent::TouchUpInside);
    return card;
}

void QNGetFendraView::registerNib()
{
    ui::NibRegistry::shared().registerNib(nibName, [](std::shared_ptr<base::Object> const& owner) {
        auto popup = std::dynamic_pointer_cast<QNGetFendraView>(owner);
        auto content = ui::View::create(popup ? popup->bounds() : ui::Rect { 0, 0, 320, 960 });
        content->setBackgroundColor(ui::Color::clear());
        // The card is 280 by 320, with the picture at (40,20) sized 200 by 180. The caption is at
        // y 210 just under it, and the buttons are at y 256.
        buildCard(popup.get(), *content, { 280, 320 }, { 40, 20, 200, 180 }, 210, 256);
        if (popup)
            popup->m_customView = content;
        return ui::NibRegistry::Objects { content };
    });
}

void QNGetFendraView::initWithFrame(ui::Rect frame)
{
    QNResultView::initWithFrame(frame);
    // Virtual: in a QNCouponFendraView this loads that class's nib instead.
    resetNibFile();
    if (auto caption = fendraPriceLabel())
        caption->setTextAlignment(ui::TextAlignment::Center);
    auto close = closeBtn();
    auto main = getOrShareBtn();
    if (auto picture = priceImgView())
        picture->setBackgroundColor(ui::Color::clear());
    auto* cache = kd::KDURLCache::sharedCache().get();
    if (main) {
        main->setBackgroundColor(ui::Color::clear());
        main->setBackgroundImage(cache->imageForURL(mainPicture), ui::ControlState::Normal);
    }
    if (close) {
        close->setBackgroundColor(ui::Color::clear());
        close->setBackgroundImage(cache->imageForURL(closePicture), ui::ControlState::Normal);
    }
    if (m_customView)
        addSubview(m_customView);
}

void QNGetFendraView::resetNibFile()
{
    ui::NibRegistry::shared().load(nibName, base::sharedFrom(this));
}

void QNGetFendraView::endDissmissViewAnimation()
{
    // protector keeps the popup alive while removeFromSuperview drops the superview's reference.
    auto protector = base::sharedFrom(this);
    removeFromSuperview();
    if (!dismissStyle())
        run(dismissMaskView());
    // Runs at the end of each dismissal that reaches this method, so after an exchange it follows
    // the exchange callback already run at the tap.
    run(m_closeCallBack);
    removeAfterDismissal();
}

void QNGetFendraView::exchangeFendra(ui::Control&)
{
    setDismissStyle(true);
    dismissViewWithAnimation();
    run(m_exchangeCallBack);
}

void QNGetFendraView::closeFendraSuccessView(ui::Control&)
{
    setDismissStyle(false);
    // No callback here; the close callback waits for endDissmissViewAnimation.
    dismissViewWithAnimation();
}

} // namespace app
