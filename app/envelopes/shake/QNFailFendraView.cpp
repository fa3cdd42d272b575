/*
 * Builds the failed-shake popup. registerNib stores a builder that lays out a 280 by 300 card,
 * centred across the content. The card holds a background picture, a text line at y 190 and two
 * buttons at y 250, which are handed to the owner popup. initWithFrame loads that nib straight
 * after the base initialization, styles the buttons with the won-envelope popup's pictures and
 * adds the content. resetViewButton then sets the text and chooses the layout. The two button
 * actions start the dismissal and run their callbacks.
 */
#include "app/envelopes/shake/QNFailFendraView.h"

#include "app/envelopes/shake/QNGetFendraView.h"
#include "framework/Core/KDURLCache.h"
#include "platform/base/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/NibRegistry.h"

namespace app {

namespace {

// %@ takes failText, shown in white 10-point text.
constexpr char const* failMarkup = "<font size=10 color='#FFFFFF'>%@</font>";

} // namespace

void QNFailFendraView::registerNib()
{
    ui::NibRegistry::shared().registerNib(nibName, [](std::shared_ptr<base::Object> const& owner) {
        auto popup = std::dynamic_pointer_cast<QNFailFendraView>(owner);
        // Built at 320 by 960 when no popup owns the build.
        auto content = ui::View::create(popup ? popup->bounds() : ui::Rect { 0, 0, 320, 960 });
        content->setBackgroundColor(ui::Color::clear());
        double const cardWidth = 280;
        // Centred by hand: with a content width of 320 the card starts at x 20. The flexible side
        // margins keep it centred when the content is resized.
        auto card = ui::View::create({ (content->bounds().width() - cardWidth) / 2, 0, cardWidth, 300 });
        card->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
        card->setBackgroundColor(ui::Color::clear());
        content->addSubview(card);
        auto background = ui::ImageView::create({ 0, 0, cardWidth, 300 });
        background->setImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://home_fail_bg@2x.png"));
        card->addSubview(background);
        auto text = ui::MarkupLabel::create({ 0, 190, cardWidth, 20 });
        card->addSubview(text);
        auto close = ui::Button::create(ui::ButtonType::Custom, { 20, 250, 110, 44 });
        card->addSubview(close);
        // At x 150 it mirrors close at x 20: both are 110 wide, with 20 points to the card's edge.
        auto share = ui::Button::create(ui::ButtonType::Custom, { cardWidth - 130, 250, 110, 44 });
        share->setTitle("增加1次机会", ui::ControlState::Normal);
        card->addSubview(share);
        close->setTitle("知道了", ui::ControlState::Normal);
        if (popup) {
            // The content is held strongly; the parts inside it are kept only through weak
            // pointers.
            popup->m_customView = content;
            popup->setRealView(card);
            popup->m_showBackgroundImgView = background;
            popup->m_failTextLabel = text;
            popup->setCloseBtn(close);
            popup->setGetOrShareBtn(share);
            close->addTarget(popup, &QNFailFendraView::closeFailFendraView, ui::ControlEvent::TouchUpInside);
            share->addTarget(popup, &QNFailFendraView::shareFailFendraView, ui::ControlEvent::TouchUpInside);
        }
        return ui::NibRegistry::Objects { content };
    });
}

void QNFailFendraView::initWithFrame(ui::Rect frame)
{
    QNResultView::initWithFrame(frame);
    // The nib is loaded here directly, so the getters below see its views.
    ui::NibRegistry::shared().load(nibName, base::sharedFrom(this));
    auto* cache = kd::KDURLCache::sharedCache().get();
    if (auto main = getOrShareBtn()) {
        main->setBackgroundColor(ui::Color::clear());
        main->setBackgroundImage(cache->imageForURL(QNGetFendraView::mainPicture), ui::ControlState::Normal);
    }
    if (auto close = closeBtn()) {
        close->setBackgroundColor(ui::Color::clear());
        close->setBackgroundImage(cache->imageForURL(QNGetFendraView::closePicture), ui::ControlState::Normal);
    }
    if (auto text = failTextLabel())
        text->setTextAlignment(ui::TextAlignment::Center);
    // Content exists only if the builder ran with this popup as owner.
    if (m_customView)
        addSubview(m_customView);
}

void QNFailFendraView::resetViewButton(bool signedIn, bool sharedToday)
{
    auto text = failTextLabel();
    auto share = getOrShareBtn();
    auto close = closeBtn();
    if (text)
        text->setMarkup(base::format(failMarkup, failText));
    // Signed in and not yet shared: share shown, text hidden. Signed out and not shared: text
    // shown, share hidden. Signed in and shared: both hidden.
    bool const offerShare = signedIn && !sharedToday;
    if (share)
        share->setHidden(!offerShare);
    if (text)
        text->setHidden(signedIn || sharedToday);
    // The close button moves only when the share button is hidden, whether or not the text shows.
    if (offerShare || !close || !text)
        return;
    auto frame = close->frame();
    // Worked example: text at y 190 with height 20 and a close button of height 44 give y = 190 +
    // 20 + 22 = 232.
    double const y = text->frame().y() + text->frame().height() + frame.height() / 2;
    close->setFrame({ frame.x(), y, frame.width(), frame.height() });
}

void QNFailFendraView::closeFailFendraView(ui::Control&)
{
    setDismissStyle(false);
    dismissViewWithAnimation();
    // The callback runs right after the dismissal is started.
    run(m_closeCallBack);
}

void QNFailFendraView::shareFailFendraView(ui::Control&)
{
    // dismissStyle true marks a share, as opposed to a close.
    setDismissStyle(true);
    dismissViewWithAnimation();
    run(m_shareCallBack);
}

} // namespace app
