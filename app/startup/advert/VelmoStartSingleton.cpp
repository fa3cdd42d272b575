/*
 * Builds and drives the full-screen start advert over a window, with a pull-back tab at the right
 * edge. sharedInstance() makes the single instance under a mutex; initWithWindow() lays the advert
 * over the window, puts the tab just off-screen and raises the window above the status bar. The
 * picture view's load callbacks reveal or hide the detail button. Skipping, a leftward drag, or
 * delayHide() all end in startNewsViewClosed(), which slides the advert out, restores the window
 * level, posts the home-page notification and tells the delegate. Dragging either view moves the
 * other by the same dx, so the two always move as a pair.
 */
#include "app/startup/advert/VelmoStartSingleton.h"

#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/startup/VelmoStartInfoVo.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDCoreUtil.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Timer.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/Window.h"

#include <mutex>

namespace app {

namespace {

constexpr char const* tallLaunchImage = "bundle://Default-568h@2x.png";
constexpr char const* launchImage = "bundle://Default.png";
// Joined with kd::md5Hash of a picture URL in openedKeyForUrl(), giving one user-defaults flag per
// advert picture.
constexpr char const* openedKeyPrefix = "startAdvertOpened.";

// Yields null when there is no shared URL cache.
std::shared_ptr<ui::Image> bundleImage(char const* url)
{
    auto cache = kd::KDURLCache::sharedCache();
    return cache ? cache->imageForURL(url) : nullptr;
}

bool tallPhone()
{
    return kd::isTallPhoneScreen();
}

// Returns a copy with only x changed; every slide in this file keeps y and size.
ui::Rect withX(ui::Rect frame, double x)
{
    frame.origin.x = x;
    return frame;
}

// The background is a square of side × side points filled with the colour, and the title is white.
std::shared_ptr<ui::Button> stripButton(ui::Rect frame, std::uint32_t colour, double side, char const* title)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setBackgroundImage(kd::KDCoreUtil::imageWithColor(ui::Color::hex(colour), { { 0, 0 }, { side, side } }),
        ui::ControlState::Normal);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::white(1), ui::ControlState::Normal);
    return button;
}

} // namespace

// The advert.

void VelmoStartNewsView::initWithFrame(ui::Rect frame)
{
    ui::View::initWithFrame(frame);
    double const w = frame.width();
    double const h = frame.height();
    // The picture fills the whole view; the strip and buttons are laid over its lower part.
    m_newsImageView = kd::KDImageView::create({ { 0, 0 }, { w, h } });
    m_newsImageView->setBackgroundColor(ui::Color::white(1));
    addSubview(m_newsImageView);

    // 140 points high at the bottom: with h = 568 it spans y 428 to 568.
    auto strip = ui::View::create({ { 0, h - 140 }, { w, 140 } });
    strip->setBackgroundColor(ui::Color::black());
    auto gradient = ui::GradientLayer::create();
    // Actions are disabled so setting the frame and mask doesn't animate implicitly.
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    gradient->setFrame({ { 0, 0 }, { w, 140 } });
    gradient->setColors({ ui::Color::clear(), ui::Color::white(1) });
    // The second stop lies at 2.0, past the layer's end, so the clear-to-white ramp only reaches
    // its midpoint at the strip's bottom edge.
    gradient->setLocations({ 0, 2.0 });
    strip->layer()->setMask(gradient);
    ui::Transaction::commit();
    addSubview(strip);

    // Both buttons sit at y = h - 84, 35 high (49 points above the bottom), at x 40 and 180, 100
    // wide each.
    m_detailButton = stripButton({ { 40, h - 84 }, { 100, 35 } }, 0xE63955, 1, "查看详情");
    m_skipOverButton = stripButton({ { 180, h - 84 }, { 100, 35 } }, 0x5D9DCE, 2, "跳过");
    addSubview(m_detailButton);
    addSubview(m_skipOverButton);

    m_dragImageView = ui::ImageView::create(bundleImage("bundle://start_drag.png"));
    // Starts at x = w, just past the right edge and 5 points above the strip;
    // startDragImageViewEvent() later slides it in.
    m_dragImageView->setFrame({ { w, h - 145 }, { 100, 21 } });
    addSubview(m_dragImageView);
    // Keeps the two buttons and the hint above the picture and strip.
    bringSubviewToFront(m_detailButton);
    bringSubviewToFront(m_skipOverButton);
    bringSubviewToFront(m_dragImageView);
}

void VelmoStartNewsView::touchesBegan(ui::Touches const& touches, ui::Event const&)
{
    if (!touches.empty())
        m_beginPoint = touches.front()->locationInView(this);
}

void VelmoStartNewsView::touchesMoved(ui::Touches const& touches, ui::Event const&)
{
    if (!m_dragEnable || touches.empty())
        return;
    // The view moves by dx each step, so the touch returns to m_beginPoint in view coordinates and
    // every event gives only the movement since the last one.
    double const dx = touches.front()->locationInView(this).x - m_beginPoint.x;
    // With the centre at 160, any rightward dx is refused, while dx = -10 moves it to 150.
    if (center().x + dx > maxCenterX)
        return;
    setCenter({ center().x + dx, center().y });
    if (auto delegate = m_delegate.lock())
        delegate->startNewsViewTouchesMoved(dx);
    // Any non-positive step sets the flag; later rightward steps don't clear it before the
    // release.
    if (dx <= 0)
        m_isClosed = true;
}

void VelmoStartNewsView::touchesEnded(ui::Touches const&, ui::Event const&)
{
    // Acts only when the flag is set, and clears it after notifying.
    if (!m_isClosed)
        return;
    if (auto delegate = m_delegate.lock())
        delegate->startNewsViewClosed();
    m_isClosed = false;
}

// The tab.

void VelmoStartButtonView::initWithFrame(ui::Rect frame)
{
    ui::Button::initWithFrame(frame);
    // A touch-up inside also reaches startButtonViewOpen() through buttonEvent().
    addTarget(base::sharedFrom(this), &VelmoStartButtonView::buttonEvent, ui::ControlEvent::TouchUpInside);
}

void VelmoStartButtonView::buttonEvent(ui::Control&)
{
    if (auto delegate = m_delegate.lock())
        delegate->startButtonViewOpen();
}

void VelmoStartButtonView::touchesBegan(ui::Touches const& touches, ui::Event const& event)
{
    // Reset on each new touch, so only this touch's drags count against a tap.
    m_moved = false;
    if (!touches.empty())
        m_beginPoint = touches.front()->locationInView(this);
    // The base class still runs so the button highlights.
    ui::Button::touchesBegan(touches, event);
}

void VelmoStartButtonView::touchesMoved(ui::Touches const& touches, ui::Event const& event)
{
    ui::Button::touchesMoved(touches, event);
    if (!m_dragEnable || touches.empty())
        return;
    // Same incremental dx as the advert, but with no limit on the tab's position.
    double const dx = touches.front()->locationInView(this).x - m_beginPoint.x;
    m_moved = m_moved || dx != 0;
    setCenter({ center().x + dx, center().y });
    if (auto delegate = m_delegate.lock())
        delegate->startButtonViewTouchesMoved(dx);
    // A zero or rightward step sets the flag; nothing shown here clears it.
    if (dx >= 0)
        m_isOpen = true;
}

void VelmoStartButtonView::touchesEnded(ui::Touches const& touches, ui::Event const&)
{
    // The release decides here, so the touch-up action doesn't open it a second time.
    setHighlighted(false);
    // A tap means no drag in this touch and a tap count of exactly 1.
    bool const tap = !m_moved && !touches.empty() && touches.front()->tapCount() == 1;
    if (!tap && !m_isOpen)
        return;
    if (auto delegate = m_delegate.lock())
        delegate->startButtonViewOpen();
}

// The owner of both.

namespace {

// The process-wide instance; the mutex guards only its creation and reset.
std::mutex sharedLock;
std::shared_ptr<VelmoStartSingleton> sharedStart;

} // namespace

// Only the first call uses its arguments: it builds the instance and runs initWithWindow() while
// holding the lock.
std::shared_ptr<VelmoStartSingleton> VelmoStartSingleton::sharedInstance(std::shared_ptr<ui::Window> const& window,
    std::shared_ptr<VelmoStartInfoVo> const& record)
{
    std::lock_guard guard(sharedLock);
    if (!sharedStart) {
        sharedStart.reset(new VelmoStartSingleton);
        sharedStart->initWithWindow(window, record);
    }
    return sharedStart;
}

// Takes both views off the window before dropping the pointer, so the next sharedInstance() builds
// a fresh advert.
void VelmoStartSingleton::resetForTesting()
{
    std::lock_guard guard(sharedLock);
    if (sharedStart) {
        if (sharedStart->m_newsView)
            sharedStart->m_newsView->removeFromSuperview();
        if (sharedStart->m_buttonView)
            sharedStart->m_buttonView->removeFromSuperview();
    }
    sharedStart.reset();
}

std::string VelmoStartSingleton::openedKeyForUrl(std::string const& bigImageUrl)
{
    return openedKeyPrefix + kd::md5Hash(bigImageUrl);
}

void VelmoStartSingleton::initWithWindow(std::shared_ptr<ui::Window> const& window,
    std::shared_ptr<VelmoStartInfoVo> const& record)
{
    m_startInfoVo = record;
    m_currentWindow = window;
    // Without a window the record is kept but no views exist; the later methods check the views
    // before using them.
    if (!window)
        return;
    // Saved so restoreWindow() can undo raiseWindow().
    m_defaultWindowLevel = window->windowLevel();
    auto const bounds = window->bounds();
    double const w = bounds.width();
    double const h = bounds.height();
    auto self = base::sharedFrom(this);

    m_newsView = VelmoStartNewsView::make<VelmoStartNewsView>({ { 0, 0 }, { w, h } });
    m_newsView->setBackgroundColor(ui::Color::white(1));
    m_newsView->setDragEnable(true);
    m_newsView->setDelegate(base::weakFrom(this));
    m_newsView->newsImageView()->setDelegate(base::weakFrom(this));
    // Hidden until imageViewDidLoadImage() shows a loaded picture.
    m_newsView->detailButton()->setHidden(true);
    m_newsView->setIsClosed(true);
    m_newsView->setUserInteractionEnabled(true);
    bool const tall = tallPhone();
    // Tall screens get the tall launch picture and the record's big picture; others get the normal
    // ones. Without a record only the default picture shows.
    m_newsView->newsImageView()->setDefaultImage(bundleImage(tall ? tallLaunchImage : launchImage));
    if (record)
        m_newsView->newsImageView()->setUrlPath(tall ? record->bigImageUrl : record->normalImageUrl);
    // The detail button and a tap anywhere on the advert both lead to detailButtonEvent(); skip
    // leads to startNewsViewClosed().
    m_newsView->detailButton()->addTarget(self, &VelmoStartSingleton::detailTapped, ui::ControlEvent::TouchUpInside);
    m_newsView->skipOverButton()->addTarget(self, &VelmoStartSingleton::skipTapped, ui::ControlEvent::TouchUpInside);
    auto tap = ui::TapGesture::create();
    tap->addTarget(self, &VelmoStartSingleton::advertTapped);
    m_newsView->addGestureRecognizer(tap);
    window->addSubview(m_newsView);

    // Placed at x = w, just off the right edge; with h = 568 it sits at y 396, 16 × 74.
    m_buttonView = VelmoStartButtonView::make<VelmoStartButtonView>({ { w, h - tabBottomOffset }, { tabWidth, tabHeight } });
    m_buttonView->setDelegate(base::weakFrom(this));
    m_buttonView->setDragEnable(true);
    m_buttonView->setBackgroundImage(bundleImage("bundle://drag_left.png"), ui::ControlState::Normal);
    window->addSubview(m_buttonView);

    std::weak_ptr<VelmoStartSingleton> weak = base::weakFrom(this);
    // Bound weakly so the timer doesn't keep the instance alive; after 0.2 s the hint slides in.
    base::Timer::scheduled(hintDelay, base::Timer::Repeat::Once, base::bindWeak(weak, [](auto const& strong, base::Timer&) {
        strong->startDragImageViewEvent();
    }));
    // One level above the status bar, so the advert covers it.
    raiseWindow();
}

void VelmoStartSingleton::detailTapped(ui::Control&)
{
    detailButtonEvent();
}

void VelmoStartSingleton::skipTapped(ui::Control&)
{
    startNewsViewClosed();
}

void VelmoStartSingleton::advertTapped(ui::GestureRecognizer&)
{
    detailButtonEvent();
}

void VelmoStartSingleton::raiseWindow()
{
    if (auto window = m_currentWindow.lock())
        window->setWindowLevel(ui::WindowLevel::StatusBar + 1);
}

void VelmoStartSingleton::restoreWindow()
{
    if (auto window = m_currentWindow.lock())
        window->setWindowLevel(m_defaultWindowLevel);
}

void VelmoStartSingleton::fadePicture()
{
    if (!m_newsView)
        return;
    // A 0.5 s fade on the picture's layer, replayed whenever the picture changes or the advert is
    // shown again.
    auto fade = ui::LayerAnimation::transition(ui::LayerAnimation::TransitionType::Fade,
        ui::LayerAnimation::TransitionSubtype::FromTop, fadeDuration);
    fade.timing = ui::TimingFunction::EaseInEaseOut;
    m_newsView->newsImageView()->layer()->addAnimation(fade, "animation");
}

void VelmoStartSingleton::imageViewDidLoadImage(kd::KDImageView&, std::shared_ptr<ui::Image> const&)
{
    fadePicture();
    if (m_newsView)
        m_newsView->detailButton()->setHidden(false);
}

void VelmoStartSingleton::imageViewDidFailLoadWithError(kd::KDImageView&, std::optional<net::Error> const&)
{
    if (!m_newsView)
        return;
    // Once any advert was closed before, a failed picture falls back to the bundled launch
    // picture; in either case the detail button stays hidden.
    if (base::UserDefaults::standard().boolean(hasStartInfoFirstKey)) {
        m_newsView->newsImageView()->setUrlPath(std::string(tallPhone() ? tallLaunchImage : launchImage));
        m_newsView->detailButton()->setHidden(true);
        fadePicture();
    } else {
        m_newsView->detailButton()->setHidden(true);
    }
}

void VelmoStartSingleton::startDragImageViewEvent()
{
    if (!m_newsView)
        return;
    auto hint = m_newsView->dragImageView();
    double const w = m_newsView->frame().width();
    // Over 0.8 s the hint moves to x = w - 100: with w = 320 it ends at 220, flush with the right
    // edge.
    ui::View::animate(hintDuration, [hint, w] { hint->setFrame(withX(hint->frame(), w - 100)); });
}

// Never returns null: a null record gives an empty banner.
std::shared_ptr<VelmoBannerVo> VelmoStartSingleton::transitionToBannerVo(std::shared_ptr<VelmoStartInfoVo> const& record)
{
    auto banner = std::make_shared<VelmoBannerVo>();
    if (!record)
        return banner;
    banner->title = record->title;
    banner->smallImageUrl = record->smallImageUrl;
    banner->bannerId = record->bannerId;
    banner->bannerType = record->type;
    banner->value = record->value;
    banner->wapUrl = record->wapUrl;
    return banner;
}

// Moves the advert to x = -w and the tab to x = 0 over 0.3 s, then runs done; without both views
// done runs at once.
void VelmoStartSingleton::slideAside(std::function<void()> done)
{
    auto news = m_newsView;
    auto tab = m_buttonView;
    if (!news || !tab)
        return done();
    double const w = news->frame().width();
    ui::View::animate(
        slideDuration,
        [news, tab, w] {
            news->setFrame(withX(news->frame(), -w));
            tab->setFrame(withX(tab->frame(), 0));
        },
        [done = std::move(done)](bool) { done(); });
}

void VelmoStartSingleton::detailButtonEvent()
{
    // Without a record nothing happens, not even the log.
    if (!m_startInfoVo)
        return;
    auto& defaults = base::UserDefaults::standard();
    // Marks this picture's details as opened under the key openedKeyForUrl() gives.
    defaults.set(openedKeyForUrl(m_startInfoVo->bigImageUrl.value_or("")), true);
    defaults.synchronize();
    base::Value params = base::Value::emptyDictionary();
    // The banner id is logged only when it has a value.
    if (!m_startInfoVo->bannerId.isNilOrNull())
        params.set("d", m_startInfoVo->bannerId);
    QNUGCSingleton::sharedInstance()->paramsLog(usageEvent, params);
    std::weak_ptr<VelmoStartSingleton> weak = base::weakFrom(this);
    // After the slide: restore the window level, build the banner with dealDetailFrom 3, then tell
    // the delegate. bindWeak skips all of it if the instance is gone.
    slideAside(base::bindWeak(weak, [](auto const& self) {
        self->restoreWindow();
        self->m_detailBannerVo = transitionToBannerVo(self->m_startInfoVo);
        self->m_detailBannerVo->dealDetailFrom = 3;
        self->notifyBannerDetailOpened();
    }));
}

// The tab follows the advert. Each drag step also posts the home-page notification and raises the
// window again.
void VelmoStartSingleton::startNewsViewTouchesMoved(double dx)
{
    if (m_buttonView) {
        auto frame = m_buttonView->frame();
        m_buttonView->setFrame(withX(frame, frame.x() + dx));
    }
    showUpdateNotify();
    raiseWindow();
}

void VelmoStartSingleton::startNewsViewClosed()
{
    // Set at the first close, whatever the path; imageViewDidFailLoadWithError() reads it.
    auto& defaults = base::UserDefaults::standard();
    if (!defaults.boolean(hasStartInfoFirstKey))
        defaults.set(hasStartInfoFirstKey, true);
    // When the advert isn't marked closed (or has no views), there is no slide: the notification
    // and the delegate call happen at once.
    if (!m_newsView || !m_newsView->isClosed()) {
        showUpdateNotify();
        return notifyBannerClosed();
    }
    std::weak_ptr<VelmoStartSingleton> weak = base::weakFrom(this);
    slideAside(base::bindWeak(weak, [](auto const& self) {
        self->restoreWindow();
        self->showUpdateNotify();
        self->notifyBannerClosed();
    }));
}

void VelmoStartSingleton::showUpdateNotify()
{
    // The instance itself is posted as the notification's object.
    base::NotificationCenter::defaultCenter().post(homePageFinishedNotification, base::sharedFrom(this));
}

void VelmoStartSingleton::notifyBannerClosed()
{
    if (auto delegate = m_delegate.lock())
        delegate->bigBannerClosed();
}

void VelmoStartSingleton::notifyBannerDetailOpened()
{
    if (auto delegate = m_delegate.lock())
        delegate->bigBannerDetailWillShow();
}

// The advert follows the tab by the same dx.
void VelmoStartSingleton::startButtonViewTouchesMoved(double dx)
{
    if (m_newsView) {
        auto frame = m_newsView->frame();
        m_newsView->setFrame(withX(frame, frame.x() + dx));
    }
    raiseWindow();
}

// The reverse of slideAside(): the advert returns to x = 0 and the tab to x = w, and the window is
// raised again when the animation ends.
void VelmoStartSingleton::startButtonViewOpen()
{
    auto news = m_newsView;
    auto tab = m_buttonView;
    if (!news || !tab)
        return;
    double const w = news->frame().width();
    std::weak_ptr<VelmoStartSingleton> weak = base::weakFrom(this);
    ui::View::animate(
        slideDuration,
        [news, tab, w] {
            news->setFrame(withX(news->frame(), 0));
            tab->setFrame(withX(tab->frame(), w));
        },
        base::bindWeak(weak, [](auto const& self, bool) {
            self->raiseWindow();
        }));
}

void VelmoStartSingleton::hide()
{
    if (m_newsView)
        m_newsView->setHidden(true);
    if (m_buttonView)
        m_buttonView->setHidden(true);
}

// Shows the advert with a fresh fade but leaves the tab hidden.
void VelmoStartSingleton::show()
{
    fadePicture();
    if (m_newsView)
        m_newsView->setHidden(false);
    if (m_buttonView)
        m_buttonView->setHidden(true);
}

void VelmoStartSingleton::delayHide()
{
    std::weak_ptr<VelmoStartSingleton> weak = base::weakFrom(this);
    // Five seconds later this closes the advert just as skip would, unless the instance is gone by
    // then.
    base::Timer::scheduled(delayHideSeconds, base::Timer::Repeat::Once, base::bindWeak(weak, [](auto const& self, base::Timer&) {
        self->startNewsViewClosed();
    }));
}

} // namespace app
