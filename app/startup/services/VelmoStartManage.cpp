/*
 * Starts the start-up requests through the wireless service and handles their replies, each on its
 * own. Handlers that write the app state or the URL filter run even after the loader is gone.
 * Those that store adverts, run the first-order check or tell the owner first lock the loader's
 * weak pointer and stop without it. The checker factory lives in a function-local static, so one
 * registration serves every loader built after it. Every failure goes to a handler that does
 * nothing.
 */
#include "app/startup/services/VelmoStartManage.h"

#include "app/catalogue/services/VelmoDealService.h"
#include "app/catalogue/services/VelmoWirelessService.h"
#include "app/core/VelmoConfigManage.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/startup/VelmoConfigBVO.h"
#include "app/records/startup/VelmoConfigTipBVO.h"
#include "app/records/startup/VelmoStartInfoVo.h"
#include "app/startup/services/VelmoBackgroundServiceManage.h"
#include "app/startup/services/VelmoStartFirstOrderChecker.h"
#include "framework/Core/KDCityVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Network/KDErrorDescription.h"

namespace app {

namespace {

VelmoStartManage::FirstOrderCheckerFactory& firstOrderCheckerFactory()
{
    // Built on first use, so the factory can be registered before or after the first loader
    // exists.
    static VelmoStartManage::FirstOrderCheckerFactory factory;
    return factory;
}

// A missing value becomes "", so every key is always set.
std::string startHeaderText(std::optional<std::string> const& value)
{
    return value.value_or(std::string());
}

// The same values go under different keys per request: the configuration request uses product,
// platform and trackid, and the adverts request uses productkey, platform and channelid. cityid is
// "" when no city is set.
base::Dictionary commonParams(char const* productKey, char const* platformKey, char const* partnerKey)
{
    auto state = VelmoDataModelSingleton::sharedInstance();
    return {
        { productKey, startHeaderText(state->versions().product) },
        { platformKey, startHeaderText(state->versions().platform) },
        { partnerKey, startHeaderText(state->versions().partner) },
        { "cityid", state->place().city ? startHeaderText(state->place().city->cityId) : std::string() },
    };
}

void ignoreFailure(kd::KDErrorDescription const&) { }

} // namespace

// The factory is called once per loader; with none registered the checker stays null and the
// configuration handler skips the check.
VelmoStartManage::VelmoStartManage()
    : m_wirelessService(std::make_shared<VelmoWirelessService>())
    , m_dealService(std::make_shared<VelmoDealService>())
    , m_configManage(std::make_shared<VelmoConfigManage>())
    , m_firstOrderChecker(firstOrderCheckerFactory() ? firstOrderCheckerFactory()() : nullptr)
{
}

VelmoStartManage::~VelmoStartManage() = default;

void VelmoStartManage::setFirstOrderCheckerFactory(FirstOrderCheckerFactory factory)
{
    firstOrderCheckerFactory() = std::move(factory);
}

void VelmoStartManage::loadStartData()
{
    loadRemoteConfig();
    loadWapUrlStrategy();
    loadStartBanner();
}

void VelmoStartManage::loadRemoteConfig()
{
    std::weak_ptr<VelmoStartManage> weak = base::weakFrom(this);
    m_wirelessService->getConfigs(
        base::Value(commonParams("product", "platform", "trackid")),
        [weak](base::Value const& reply) {
            // Only a configuration record replaces the one the app has.
            auto config = reply["item"].objectAs<VelmoConfigBVO>();
            auto state = VelmoDataModelSingleton::sharedInstance();
            if (config) {
                state->remote().configBVO = config;
                // Without a tip record, the defaults of a fresh VelmoConfigTipBVO are copied, so
                // tip values from an earlier configuration are overwritten, not kept.
                auto tips = config->configTipBVO ? config->configTipBVO : std::make_shared<VelmoConfigTipBVO>();
                state->remote().velmoOutClose = tips->velmoOutClose;
                state->remote().velmoCloseLoginUrl = tips->velmoCloseLoginUrl;
                state->remote().velmoOutProtocol = tips->velmoOutProtocol;
                state->remote().isShowPreviewDealButton = tips->isShowPreviewDealButton;
                state->remote().showPreviewDealTime = tips->showPreviewDealTime;
                state->remote().weixinScore = tips->weixinScore;
                state->remote().isShowPhoneRechargeButton = tips->isShowPhoneRechargeButton;
                state->remote().showFirstOrderEntry = tips->showFirstOrderEntry;
                state->remote().firstOrderUrl = tips->firstOrderUrl;
            }
            auto self = weak.lock();
            // The check runs after every reply, taken or not, as long as the loader lives.
            if (self && self->m_firstOrderChecker)
                self->m_firstOrderChecker->checkFirstOrderState();
            // The owner is told only when a record was taken, so the callback finds the new
            // configuration already in the app state.
            if (config && self && self->m_remoteConfigDidLoad)
                self->m_remoteConfigDidLoad();
        },
        ignoreFailure);
}

void VelmoStartManage::loadWapUrlStrategy()
{
    // The handler captures nothing, so a strategy that arrives after the loader is gone is still
    // kept.
    m_wirelessService->getTaoBaoURLFilterStrategy(
        {},
        [](base::Value const& reply) {
            // A malformed strategy is logged and left out; the app keeps the one it has.
            if (!reply["sites"].isNil())
                VelmoWirelessService::keepURLFilterStrategy(reply);
        },
        ignoreFailure);
}

void VelmoStartManage::loadStartImage()
{
    loadStartAdverts("0", /*skipCached=*/false);
}

void VelmoStartManage::loadStartBanner()
{
    loadStartAdverts("1", /*skipCached=*/true);
}

void VelmoStartManage::loadStartAdverts(char const* startType, bool skipCached)
{
    // startType chooses the kind: "0" for start images, "1" for banners.
    auto params = commonParams("productkey", "platform", "channelid");
    params.set("startType", startType);
    std::weak_ptr<VelmoStartManage> weak = base::weakFrom(this);
    // The same flag decides both the cache check and the store: true means banners.
    bool const banner = skipCached;
    m_wirelessService->getBannersOfStart(
        base::Value(std::move(params)),
        [weak, skipCached, banner](base::Value const& reply) {
            auto const& items = reply["items"];
            // An empty or missing items array ends here, so nothing is downloaded or stored and
            // the banner callback is not called.
            if (!items.isArray() || items.array().empty())
                return;
            // Only the first advert's pictures are fetched. For example, a banner reply whose
            // first item has a cached normal image and an uncached big one starts one download.
            if (auto first = items.array().front().objectAs<VelmoStartInfoVo>()) {
                auto cache = kd::KDURLCache::sharedCache();
                for (auto const& url : { first->normalImageUrl, first->bigImageUrl }) {
                    // A missing URL is skipped; with no shared cache, every present URL is
                    // downloaded.
                    if (!url || (skipCached && cache && cache->hasStoredImageForURL(*url)))
                        continue;
                    VelmoBackgroundServiceManage::sharedInstance()->downloadImage(*url);
                }
            }
            auto self = weak.lock();
            if (!self)
                return;
            // Start images are stored without telling the owner.
            if (!banner) {
                self->m_configManage->saveStartImageDatas(items);
                return;
            }
            self->m_configManage->saveStartBigBannerData(items);
            if (self->m_startBannersDidLoad)
                self->m_startBannersDidLoad(items);
        },
        ignoreFailure);
}

} // namespace app
