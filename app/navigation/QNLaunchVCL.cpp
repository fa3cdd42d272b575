/*
 * Runs the two first-run intros: a paged scroll over three help pictures, and a wheel turned by
 * swipes. Both end through recordIntroSeen, which stores the running version as seen, and then
 * hand control back through their callbacks. The picture pager notices a pull past its last page
 * in scrollViewDidScroll and finishes once the scroll settles in scrollViewDidEndDecelerating; its
 * last page also carries a full-size finish button. The wheel takes one swipe at a time:
 * m_rotateSwitch stays set from a swipe until that animation's completion clears it.
 */
#include "app/navigation/QNLaunchVCL.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/views/Picture.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/UIColorHex.h"
#include "platform/base/BindWeak.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGesture.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/Window.h"

#include <numbers>

namespace app {

namespace {

// pullToFinish is how many points past the last page's offset a pull must reach to count as
// finishing; bounceFrom is the offset from which bouncing is allowed; wheelEnd is the wheel state
// that ends the intro.
constexpr double pullToFinish = 5;
constexpr double bounceFrom = 320;
constexpr int wheelEnd = 3;

} // namespace

void recordIntroSeen()
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto const& current = state->versions().currentVersion;
    auto const& seen = state->versions().oldCurrVersion;
    // Writes and archives only when needed; a repeat call with the same version stores nothing.
    if (!seen || seen->empty() || seen != current) {
        state->versions().oldCurrVersion = current;
        state->archive();
    }
}

QNLaunchVCL::~QNLaunchVCL()
{
    // The delegate is cleared so the scroll view does not call back into a destroyed screen.
    if (m_scrollView)
        m_scrollView->setDelegate({});
}

void QNLaunchVCL::viewDidLoad()
{
    QNBaseVCL::viewDidLoad();
    m_canForward = false;
    // Screens taller than 480 points get the -568h pictures.
    bool const tall = view()->frame().height() > 480;
    m_imageArray.clear();
    for (char const* name : { "help1", "help2", "help3" })
        m_imageArray.push_back(std::string("bundle://") + name + (tall ? "-568h@2x.jpg" : "@2x.jpg"));
    ui::Application::shared().setStatusBarHidden(true);

    ui::Rect frame = ui::Screen::main().bounds();
    if (auto delegate = ui::Application::shared().delegate(); delegate && delegate->window())
        frame = delegate->window()->frame();
    // The view is replaced by one the size of the window, or the size of the screen when there is
    // no window.
    setView(ui::View::create(frame));
    auto const count = static_cast<double>(m_imageArray.size());
    m_scrollView = ui::ScrollView::create(frame);
    m_scrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(std::static_pointer_cast<QNLaunchVCL>(shared_from_this())));
    m_scrollView->setBackgroundColor(ui::Color::whiteColor());
    m_scrollView->setContentSize({ count * frame.width(), frame.height() });
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setBounces(false);
    view()->addSubview(m_scrollView);
    // The offset of the last page: with three pictures on a 320-point frame, this is 640.
    m_contentoffset = (count - 1) * frame.width();

    auto const application = ui::Screen::main().applicationFrame();
    for (std::size_t i = 0; i < m_imageArray.size(); ++i) {
        auto page = ui::View::create({ static_cast<double>(i) * application.width(), 0, application.width(), application.height() });
        page->setUserInteractionEnabled(true);
        page->setBackgroundColor(ui::Color::clear());
        // Only the last page gets the finish button; a tap on it runs goAction.
        if (i + 1 == m_imageArray.size()) {
            auto finish = ui::Button::create(ui::ButtonType::Custom, view()->bounds());
            finish->setBackgroundColor(ui::Color::clear());
            finish->addTarget(base::sharedFrom(this), &QNLaunchVCL::goAction, ui::ControlEvent::TouchUpInside);
            page->addSubview(finish);
        }
        auto image = ui::ImageView::create(application);
        image->setImage(picture(m_imageArray[i]));
        page->addSubview(image);
        m_scrollView->addSubview(page);
    }
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void QNLaunchVCL::viewDidUnload()
{
    if (m_scrollView)
        m_scrollView->setDelegate({});
    m_scrollView.reset();
    QNBaseVCL::viewDidUnload();
}

void QNLaunchVCL::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    double const x = scrollView.contentOffset().x;
    // In the example above, passing offset 645 marks the pull. Bouncing is off on the first page
    // (offset below 320) and on from the second page, so the last page can be pulled past its
    // edge.
    if (x > m_contentoffset + pullToFinish)
        m_canForward = true;
    scrollView.setBounces(x >= bounceFrom);
}

void QNLaunchVCL::scrollViewDidEndDecelerating(ui::ScrollView&)
{
    bool const finish = m_canForward;
    // The flag is cleared before goAction, so a second settling does not finish again.
    m_canForward = false;
    if (finish)
        goAction();
}

void QNLaunchVCL::goAction()
{
    auto protector = base::sharedFrom(this);
    recordIntroSeen();
    ui::Application::shared().setStatusBarHidden(false);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    // The close callback runs after the dismissal ends, and only while this screen still exists.
    dismissViewController(true, base::bindWeak(this, [](auto const& self) {
        if (self->m_closeCallBack)
            self->m_closeCallBack();
    }));
}

void QNLauchRotateVCL::viewDidLoad()
{
    QNBaseVCL::viewDidLoad();
    ui::Application::shared().setStatusBarHidden(true);
    // The shade lies over the base screen's red: once presented, the page is all the window
    // shows (the presenting screen's view leaves it).
    auto shade = ui::View::create(view()->bounds());
    shade->setBackgroundColor(ui::Color::black());
    shade->setAlpha(0.6);
    // The page loads smaller than it shows once presented: the shade keeps covering all of it.
    shade->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view()->addSubview(shade);
    m_imageView = ui::ImageView::create(picture("bundle://home_wheel@2x.png"));
    auto size = m_imageView->frame().size;
    // The wheel is centred horizontally at the top of the view.
    m_imageView->setFrame({ (view()->frame().width() - size.width) / 2, 0, size.width, size.height });
    view()->addSubview(m_imageView);
    m_rotateState = 0;
    m_rotateSwitch = false;
    auto self = std::static_pointer_cast<QNLauchRotateVCL>(shared_from_this());
    m_swipeRecognizer = ui::SwipeGesture::create(ui::SwipeDirection::Left);
    m_swipeRecognizer->addTarget(self, &QNLauchRotateVCL::roateImageView);
    view()->addGestureRecognizer(m_swipeRecognizer);
    m_swipeBackRecognizer = ui::SwipeGesture::create(ui::SwipeDirection::Right);
    m_swipeBackRecognizer->addTarget(self, &QNLauchRotateVCL::roateBackImageView);
    view()->addGestureRecognizer(m_swipeBackRecognizer);
    view()->setUserInteractionEnabled(true);
}

void QNLauchRotateVCL::viewWillAppear(bool)
{
    ui::Application::shared().setStatusBarHidden(true);
}

void QNLauchRotateVCL::viewWillDisappear(bool)
{
    ui::Application::shared().setStatusBarHidden(false);
}

void QNLauchRotateVCL::qnResetStyleForIOS7()
{
    QNBaseVCL::qnResetStyleForIOS7();
    // A status-bar view found by its tag, such as the one the base call may just have added, is
    // recoloured; a new view is added only when there is none.
    if (auto status = view()->viewWithTag(qnchrome::statusBarTag)) {
        status->setBackgroundColor(kd::colorWithHex(0xF05044));
        return;
    }
    auto status = ui::View::create({ 0, 0, view()->frame().width(), 20 });
    status->setBackgroundColor(kd::colorWithHex(0xF05044));
    status->setTag(qnchrome::statusBarTag);
    view()->addSubview(status);
}

void QNLauchRotateVCL::turnTo(int state, void (QNLauchRotateVCL::*end)())
{
    ui::AnimationOptions options;
    options.curve = ui::AnimationCurve::EaseInOut;
    ui::View::animate(
        0.5, 0, options,
        [&] {
            // States 1 and 2 turn the wheel a quarter turn and a half turn counter-clockwise. At
            // wheelEnd the wheel keeps its place, but the completion still runs after the half
            // second.
            if (state < wheelEnd)
                m_imageView->setTransform(ui::Transform::rotation(state * -std::numbers::pi / 2));
        },
        base::bindWeak(this, [end](auto const& self, bool) {
            ((*self).*end)();
        }));
}

void QNLauchRotateVCL::roateImageView()
{
    // A swipe during an animation is dropped; that animation's end method clears the switch.
    if (m_rotateSwitch)
        return;
    m_rotateSwitch = true;
    ++m_rotateState;
    turnTo(m_rotateState, &QNLauchRotateVCL::endRotateAnmation);
}

void QNLauchRotateVCL::roateBackImageView()
{
    // A right swipe at the starting position does nothing.
    if (m_rotateSwitch || m_rotateState == 0)
        return;
    m_rotateSwitch = true;
    --m_rotateState;
    turnTo(m_rotateState, &QNLauchRotateVCL::endBackRotateAnmation);
}

void QNLauchRotateVCL::endBackRotateAnmation()
{
    m_rotateSwitch = false;
}

void QNLauchRotateVCL::endRotateAnmation()
{
    m_rotateSwitch = false;
    // Only reaching wheelEnd, which takes three more left swipes than right ones, ends the intro.
    if (m_rotateState < wheelEnd)
        return;
    recordIntroSeen();
    if (m_callBack)
        m_callBack();
}

} // namespace app
