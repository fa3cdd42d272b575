/*
 * Runs the launch sequence for the start advert and the update offer. start() creates the loader
 * and wires its two callbacks. On a run that is not the first, a cached current advert shows at
 * once; otherwise this launch's banners bring one, possibly after waiting for its picture from the
 * background prefetch, for no longer than the advert's hide delay. The update offer waits behind
 * the advert: configurationArrived marks it as waiting, and it is made when the advert closes, the
 * picture wait ends, or banners arrive with nothing on screen. On a first run neither appears.
 */
#include "app/startup/VelmoStartupLaunch.h"

#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/QNForwardSingleton.h"
#include "app/navigation/QNForwarders.h"
#include "app/records/catalogue/VelmoBannerVo.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoSoftVo.h"
#include "app/records/startup/VelmoStartInfoVo.h"
#include "app/startup/services/VelmoBackgroundServiceManage.h"
#include "app/startup/services/VelmoStartManage.h"
#include "app/startup/update/KarvoUpdateUtil.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Timer.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

constexpr int dealBannerType = 22;

// The page a start advert's details open: a deal's page for a deal banner, else the banner's web
// page (http or https only).
void openStartBanner(std::shared_ptr<VelmoBannerVo> const& banner)
{
    auto router = QNForwardSingleton::sharedInstance();
    // A deal banner opens the deal page only when its value is non-empty; one without a value
    // falls through to the web link.
    if (banner->getBannerType() == dealBannerType && banner->value && !banner->value->empty()) {
        router->openDealDetailPage(base::Dictionary { { "dealId", *banner->value } });
        return;
    }
    auto url = net::Url::parse(banner->wapUrl.value_or(""));
    // Any other scheme, or a missing or unparsable link, only logs the banner's kind.
    if (url && (url->scheme() == "http" || url->scheme() == "https")) {
        router->open()->openPage(base::Dictionary { { "url", base::Value(std::static_pointer_cast<base::Object>(url)) },
                                     { "title", banner->title ? base::Value(*banner->title) : base::Value() } },
            {});
        return;
    }
    base::logLine("Start advert: no page for banner kind " + banner->bannerType.toText());
}

// The picture a banner shows on this screen.
std::optional<std::string> pictureUrl(VelmoStartInfoVo const& record)
{
    // Tall phone screens use the big picture URL and others the normal one; either may be missing.
    return kd::isTallPhoneScreen() ? record.bigImageUrl : record.normalImageUrl;
}

// Whether the picture is at hand without the network: in memory or, as a large picture and
// every picture of an earlier process is, in the disk level.
bool isCached(std::string const& url)
{
    auto cache = kd::KDURLCache::sharedCache();
    // Gives false when there is no shared cache.
    return cache && cache->hasStoredImageForURL(url);
}

// The first stored banner that may show now and whose picture for this screen is cached.
std::shared_ptr<VelmoStartInfoVo> cachedAdvert()
{
    // Read from stored configuration, so it works before the network answers; records that fail to
    // convert or lack a picture for this screen are skipped.
    auto const stored = VelmoConfigManage().getStartBigBannerData();
    if (!stored.isArray())
        return nullptr;
    auto const now = base::Date::now();
    for (auto const& item : stored.array()) {
        auto record = item.objectAs<VelmoStartInfoVo>();
        auto const url = record ? pictureUrl(*record) : std::nullopt;
        if (url && record->isCurrent(now) && isCached(*url))
            return record;
    }
    return nullptr;
}

// The first banner of this launch's list that may show now.
std::shared_ptr<VelmoStartInfoVo> currentAdvert(base::Value const& items)
{
    auto const now = base::Date::now();
    // Input that is not an array is read as an empty list, which gives null.
    for (auto const& item : items.isArray() ? items.array() : base::Array {}) {
        if (auto record = item.objectAs<VelmoStartInfoVo>(); record && record->isCurrent(now))
            return record;
    }
    return nullptr;
}

} // namespace

VelmoStartupLaunch::~VelmoStartupLaunch()
{
    stopWaitingForPicture();
}

std::shared_ptr<VelmoStartupLaunch> VelmoStartupLaunch::start(std::shared_ptr<ui::Window> const& window, bool firstRun)
{
    auto launch = std::make_shared<VelmoStartupLaunch>();
    launch->m_firstRun = firstRun;
    launch->m_openBanner = openStartBanner;
    launch->m_loader = VelmoStartManage::create();
    // The callbacks capture only a weak pointer, so they do not keep the launch alive; the caller
    // must hold the returned object.
    std::weak_ptr<VelmoStartupLaunch> weak = launch;
    launch->m_loader->setRemoteConfigDidLoad(base::bindWeak(weak, [](auto const& self) {
        self->configurationArrived();
    }));
    launch->m_window = window;
    launch->m_loader->setStartBannersDidLoad(base::bindWeak(weak, [](auto const& self, base::Value const& items) {
        // On a first run the banners are ignored, so neither an advert nor an update offer follows
        // from them.
        if (self->m_firstRun)
            return;
        self->m_bannersLoaded = true;
        // An advert already shown from the cache keeps this list from showing a second one.
        if (!self->m_advertShown)
            self->showAdvertOnceCached(currentAdvert(items));
        // If the configuration came first and nothing is on screen or pending, the update is
        // offered now.
        if (self->m_updateWaiting && !self->m_advertOnScreen && !self->m_waitingAdvert)
            self->offerUpdate();
    }));
    // Shows a cached advert before any loading starts; with none cached the flags stay unset and
    // the banner callback decides.
    if (!firstRun)
        launch->showAdvert(window, cachedAdvert());
    launch->m_loader->loadStartData();
    return launch;
}

bool VelmoStartupLaunch::isFirstRun()
{
    // A first run means no start banner data has ever been stored.
    return VelmoConfigManage().getStartBigBannerData().isNil();
}

void VelmoStartupLaunch::showAdvert(std::shared_ptr<ui::Window> const& window, std::shared_ptr<VelmoStartInfoVo> const& record)
{
    if (!record || !window)
        return;
    // Marked as shown before the singleton is asked, so later banners do not replace it;
    // m_advertOnScreen stays true until bigBannerClosed.
    m_advertShown = true;
    auto advert = VelmoStartSingleton::sharedInstance(window, record);
    advert->setDelegate(base::weakFrom(this));
    advert->setNavController(std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController()));
    m_advertOnScreen = true;
    advert->delayHide();
}

void VelmoStartupLaunch::showAdvertOnceCached(std::shared_ptr<VelmoStartInfoVo> const& record)
{
    // The loader has just handed the banner's pictures to the background prefetch: showing the
    // advert now would fetch its picture a second time alongside.
    auto const url = record ? pictureUrl(*record) : std::nullopt;
    // Shows at once when there is no picture, when it is cached, or when the prefetch is not
    // fetching it; only a picture still being prefetched is waited for.
    if (!url || isCached(*url) || !VelmoBackgroundServiceManage::sharedInstance()->imageDict().contains(*url)) {
        showAdvert(m_window.lock(), record);
        return;
    }
    m_waitingAdvert = record;
    std::weak_ptr<VelmoStartupLaunch> weak = base::weakFrom(this);
    m_prefetchObserver = base::NotificationCenter::defaultCenter().addObserver(
        VelmoBackgroundServiceManage::downImageFinishNotification, nullptr, base::bindWeak(weak, [](auto const& self, base::Notification const&) {
            self->prefetchEnded();
        }));
    // If the picture has not come within the advert's hide delay, the advert is dropped and a
    // waiting update is offered.
    m_waitLimit = base::Timer::scheduled(VelmoStartSingleton::delayHideSeconds, base::Timer::Repeat::Once, base::bindWeak(weak, [](auto const& self, base::Timer&) {
        self->stopWaitingForPicture();
        if (self->m_updateWaiting && !self->m_advertOnScreen)
            self->offerUpdate();
    }));
}

void VelmoStartupLaunch::prefetchEnded()
{
    // Ignores prefetch notifications that arrive after the wait has ended.
    if (!m_waitingAdvert)
        return;
    auto const url = pictureUrl(*m_waitingAdvert).value_or("");
    if (isCached(url)) {
        // Copied first, because stopWaitingForPicture clears m_waitingAdvert.
        auto record = m_waitingAdvert;
        stopWaitingForPicture();
        showAdvert(m_window.lock(), record);
    } else if (!VelmoBackgroundServiceManage::sharedInstance()->imageDict().contains(url)) {
        // Its download ended without a picture.
        stopWaitingForPicture();
        if (m_updateWaiting && !m_advertOnScreen)
            offerUpdate();
    }
}

void VelmoStartupLaunch::stopWaitingForPicture()
{
    m_waitingAdvert.reset();
    if (m_prefetchObserver)
        base::NotificationCenter::defaultCenter().removeObserver(m_prefetchObserver);
    // Zero marks that no observer is registered, so a later call, such as the destructor's,
    // removes nothing.
    m_prefetchObserver = 0;
    if (m_waitLimit)
        m_waitLimit->invalidate();
    // Invalidating before the reset keeps a pending timer from firing after the wait has ended.
    m_waitLimit.reset();
}

void VelmoStartupLaunch::bigBannerClosed()
{
    m_advertOnScreen = false;
    if (m_updateWaiting)
        offerUpdate();
}

void VelmoStartupLaunch::bigBannerDetailWillShow()
{
    // Opening the details counts as closing the advert, so a waiting update is offered before the
    // banner's page opens.
    bigBannerClosed();
    auto banner = VelmoStartSingleton::sharedInstance(nullptr, nullptr)->detailBannerVo();
    if (banner && m_openBanner)
        m_openBanner(banner);
}

void VelmoStartupLaunch::configurationArrived()
{
    if (m_firstRun)
        return;
    // Remembered even when the update cannot be offered yet, so the advert's close or the end of
    // the wait offers it later.
    m_updateWaiting = true;
    // The advert comes first: a cached one is up already, else this launch's banners bring it.
    if (!m_advertOnScreen && !m_waitingAdvert && (m_advertShown || m_bannersLoaded))
        offerUpdate();
}

void VelmoStartupLaunch::offerUpdate()
{
    // Cleared first, so each waiting update is offered at most once, even when the remote config
    // holds no soft version record.
    m_updateWaiting = false;
    auto config = VelmoDataModelSingleton::sharedInstance()->remote().configBVO;
    auto soft = config ? config->softVo : nullptr;
    if (!soft)
        return;
    // The update helper is created on first use and kept for later offers.
    if (!m_updateUtil)
        m_updateUtil = KarvoUpdateUtil::create();
    auto const url = soft->url.value_or("");
    // The callback captures only the URL; a never-ask choice is stored, and an update choice opens
    // the URL externally only when isOpenableUpdateUrl accepts it.
    m_updateUtil->checkUpdate(soft, VelmoConfigManage().getUpdateNeverAsk(), [url](int choice) {
        if (choice == KarvoUpdateUtil::NeverAsk) {
            VelmoConfigManage().saveUpdateNeverAsk(true);
        } else if (choice == KarvoUpdateUtil::Update) {
            if (KarvoUpdateUtil::isOpenableUpdateUrl(url))
                ui::Application::shared().openExternal(url);
            else
                base::logLine("Update: not opening " + url + " (only https or the store)");
        }
    });
}

} // namespace app
