#include "app/startup/VelmoStartupLaunch.h"

#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/startup/records/VelmoConfigBVO.h"
#include "app/startup/records/VelmoSoftVo.h"
#include "app/startup/records/VelmoStartInfoVo.h"
#include "app/startup/services/VelmoStartManage.h"
#include "app/startup/update/KarvoUpdateUtil.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "platform/base/Log.h"
#include "platform/ui/Application.h"

namespace app {

namespace {

// The first stored banner whose picture for this screen is cached.
std::shared_ptr<VelmoStartInfoVo> cachedAdvert()
{
    auto const stored = VelmoConfigManage().getStartBigBannerData();
    auto cache = kd::KDURLCache::sharedCache();
    if (!stored.isArray() || !cache)
        return nullptr;
    bool const tall = kd::isTallPhoneScreen();
    for (auto const& item : stored.array()) {
        auto record = item.objectAs<VelmoStartInfoVo>();
        auto const& url = record ? (tall ? record->bigImageUrl : record->normalImageUrl) : std::nullopt;
        if (url && cache->hasImageForURL(*url, true))
            return record;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<VelmoStartupLaunch> VelmoStartupLaunch::start(std::shared_ptr<ui::Window> const& window, bool firstRun)
{
    auto launch = std::make_shared<VelmoStartupLaunch>();
    launch->m_firstRun = firstRun;
    launch->m_loader = VelmoStartManage::create();
    std::weak_ptr<VelmoStartupLaunch> weak = launch;
    launch->m_loader->setRemoteConfigDidLoad([weak] {
        if (auto self = weak.lock())
            self->configurationArrived();
    });
    launch->m_window = window;
    launch->m_loader->setStartBannersDidLoad([weak](base::Value const& items) {
        auto self = weak.lock();
        if (!self || self->m_firstRun)
            return;
        self->m_bannersLoaded = true;
        if (!self->m_advertShown)
            self->showAdvert(self->m_window.lock(), items.array().front().objectAs<VelmoStartInfoVo>());
        if (self->m_updateWaiting && !self->m_advertOnScreen)
            self->offerUpdate();
    });
    if (!firstRun)
        launch->showAdvert(window, cachedAdvert());
    launch->m_loader->loadStartData();
    return launch;
}

bool VelmoStartupLaunch::isFirstRun()
{
    return VelmoConfigManage().getStartBigBannerData().isNil();
}

void VelmoStartupLaunch::showAdvert(std::shared_ptr<ui::Window> const& window, std::shared_ptr<VelmoStartInfoVo> const& record)
{
    if (!record || !window)
        return;
    m_advertShown = true;
    auto advert = VelmoStartSingleton::sharedInstance(window, record);
    advert->setDelegate(base::weakFrom(this));
    m_advertOnScreen = true;
    advert->delayHide();
}

void VelmoStartupLaunch::bigBannerClosed()
{
    m_advertOnScreen = false;
    if (m_updateWaiting)
        offerUpdate();
}

void VelmoStartupLaunch::bigBannerDetailWillShow()
{
    bigBannerClosed();
}

void VelmoStartupLaunch::configurationArrived()
{
    if (m_firstRun)
        return;
    m_updateWaiting = true;
    // The advert comes first: a cached one is up already, else this launch's banners bring it.
    if (!m_advertOnScreen && (m_advertShown || m_bannersLoaded))
        offerUpdate();
}

void VelmoStartupLaunch::offerUpdate()
{
    m_updateWaiting = false;
    auto config = VelmoDataModelSingleton::sharedInstance()->configBVO();
    auto soft = config ? config->softVo : nullptr;
    if (!soft)
        return;
    if (!m_updateUtil)
        m_updateUtil = KarvoUpdateUtil::create();
    auto const url = soft->url.value_or("");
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
