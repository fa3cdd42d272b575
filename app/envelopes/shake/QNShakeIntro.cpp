/*
 * Presents the shake screen's first-run intro and its help mask. resetLaunchView compares the seen
 * version with the current one. On a change it presents either the rotating intro on the
 * navigation controller or the launch intro over the result mask, and both log their close.
 * showMaskView builds the dimmed help overlay on the tab container at most once per run.
 * tapHomeMaskView records the tap in the user defaults so later runs skip the overlay.
 */
#include "app/envelopes/shake/QNShakeIntro.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/envelopes/shake/QNShakeFlowHost.h"
#include "app/navigation/QNLaunchVCL.h"
#include "app/startup/usagelog/QNUGCSingleton.h"
#include "framework/Core/KDURLCache.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGesture.h"

namespace app {

namespace {

// Set when the help mask is first made, so it is made at most once per run.
bool helpMaskMade = false;
// Fixed height of the help picture, the same whatever the screen's size.
constexpr double helpPictureHeight = 578;

} // namespace

std::shared_ptr<QNShakeIntro> QNShakeIntro::create(std::weak_ptr<QNShakeFlowHost> host)
{
    return std::shared_ptr<QNShakeIntro>(new QNShakeIntro(std::move(host)));
}

void QNShakeIntro::resetForTesting()
{
    helpMaskMade = false;
}

void QNShakeIntro::resetLaunchView(bool tallScreen)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    auto const& seen = state->versions().oldCurrVersion;
    // A missing or empty seen version always shows the intro; only an exact match with the current
    // version skips it.
    if (seen && !seen->empty() && seen == state->versions().currentVersion)
        return;
    auto host = m_host.lock();
    if (!host)
        return;
    auto& screen = host->flowScreen();
    if (tallScreen) {
        m_lRotateVCL = ui::ViewController::make<QNLauchRotateVCL>();
        // The page holds this callback and m_lRotateVCL holds the page, so the callback captures
        // the page weakly to avoid a cycle.
        std::weak_ptr<QNLauchRotateVCL> intro = m_lRotateVCL;
        m_lRotateVCL->setCallBack([intro] {
            if (auto page = intro.lock())
                page->dismissViewController(true);
            QNUGCSingleton::sharedInstance()->paramsLog("oobe");
        });
        if (auto navigation = screen.navigationController())
            navigation->presentViewController(m_lRotateVCL, false);
        return;
    }
    // The mask goes up before the presentation and comes down in the completion given to
    // presentViewController, with the host held weakly.
    host->showResultMaskView();
    auto intro = ui::ViewController::make<QNLaunchVCL>();
    intro->setCloseCallBack([] { QNUGCSingleton::sharedInstance()->paramsLog("oobe"); });
    screen.presentViewController(intro, false, [weakHost = m_host] {
        if (auto host = weakHost.lock())
            host->hideResultMaskView();
    });
}

void QNShakeIntro::showMaskView()
{
    // Skipped when the tap is recorded, a mask is still alive, or one was made this run. The flag
    // is set before the container check, so a missing container also uses up this run's chance.
    if (base::UserDefaults::standard().contains(helpTipKey) || m_maskView.lock() || helpMaskMade)
        return;
    helpMaskMade = true;
    auto host = m_host.lock();
    auto container = host ? host->tabContainerView() : nullptr;
    if (!container)
        return;
    // Twice the screen's height, so it reaches past the tab bar below whatever the phone; the
    // picture keeps its own height (cut at the bottom of a short phone, never squeezed).
    auto const size = host->flowScreen().view()->bounds().size;
    auto mask = ui::View::create({ 0, 0, size.width, 2 * size.height });
    container->addSubview(mask);
    auto help = ui::ImageView::create({ 0, 0, size.width, helpPictureHeight });
    help->setImage(kd::KDURLCache::sharedCache()->imageForURL("bundle://home_mask@2x.png"));
    help->setBackgroundColor(ui::Color::clear());
    mask->addSubview(help);
    auto tap = ui::TapGesture::create();
    // The gesture targets this intro through shared_from_this, which needs an object made by
    // create.
    tap->addTarget(std::static_pointer_cast<QNShakeIntro>(shared_from_this()), &QNShakeIntro::tapHomeMaskView);
    mask->addGestureRecognizer(tap);
    mask->setBackgroundColor(ui::Color::black().withAlpha(0.6));
    // Held weakly: the container owns the mask, and the tap removes it.
    m_maskView = mask;
}

void QNShakeIntro::tapHomeMaskView()
{
    auto& defaults = base::UserDefaults::standard();
    // showMaskView checks only that the key exists.
    defaults.set(helpTipKey, std::string());
    defaults.synchronize();
    if (auto mask = m_maskView.lock())
        mask->removeFromSuperview();
    m_maskView.reset();
}

} // namespace app
