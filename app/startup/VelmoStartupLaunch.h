#pragma once

#include "app/startup/advert/VelmoStartSingleton.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace base {
class Timer;
}
namespace ui {
class Window;
}

namespace app {

class VelmoStartManage;
class KarvoUpdateUtil;
struct VelmoStartInfoVo;
struct VelmoBannerVo;

// The start-up loader run as start-up code would run it, ready for code that starts it (the app's
// own launch doesn't): it loads the start data, shows the start advert (a stored banner that may
// show now and whose picture is cached, in memory or on disk, else the first current banner this
// run loads; it closes by itself after five seconds, and its details open the banner's deal or web
// page), and offers an update the remote configuration announces once the advert is gone (or the
// run's banners brought none). A first run (no start banners stored yet) shows neither.
// A banner of this run whose picture isn't cached yet waits for the loader's prefetch of it, so
// the picture is fetched once; when it doesn't come within the advert's own five seconds the
// advert is left out. Main thread only.
class VelmoStartupLaunch : public base::Object
    , public VelmoStartSingletonDelegate {
    BASE_CLASS(VelmoStartupLaunch)
public:
    ~VelmoStartupLaunch() override;

    static std::shared_ptr<VelmoStartupLaunch> start(std::shared_ptr<ui::Window> const& window, bool firstRun);
    static bool isFirstRun();

    void bigBannerClosed() override;
    void bigBannerDetailWillShow() override;

    // Opens the page of the banner whose details the user asked for (by default the banner's deal
    // page or web page).
    using BannerOpener = std::function<void(std::shared_ptr<VelmoBannerVo> const&)>;
    void setBannerOpener(BannerOpener opener) { m_openBanner = std::move(opener); }

    std::shared_ptr<VelmoStartManage> const& loader() const { return m_loader; }
    std::shared_ptr<KarvoUpdateUtil> const& updateUtil() const { return m_updateUtil; }

private:
    void showAdvert(std::shared_ptr<ui::Window> const& window, std::shared_ptr<VelmoStartInfoVo> const& record);
    void showAdvertOnceCached(std::shared_ptr<VelmoStartInfoVo> const& record);
    void prefetchEnded();
    void stopWaitingForPicture();
    void configurationArrived();
    void offerUpdate();

    bool m_firstRun = false;
    bool m_advertOnScreen = false;
    bool m_updateWaiting = false;
    bool m_advertShown = false;
    bool m_bannersLoaded = false;
    std::shared_ptr<VelmoStartInfoVo> m_waitingAdvert; // its picture is being prefetched
    std::uint64_t m_prefetchObserver = 0;
    std::shared_ptr<base::Timer> m_waitLimit;
    std::weak_ptr<ui::Window> m_window;
    std::shared_ptr<VelmoStartManage> m_loader;
    std::shared_ptr<KarvoUpdateUtil> m_updateUtil;
    BannerOpener m_openBanner;
};

} // namespace app
