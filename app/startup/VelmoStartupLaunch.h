#pragma once

#include "app/startup/advert/VelmoStartSingleton.h"
#include "platform/base/Object.h"

#include <memory>

namespace ui {
class Window;
}

namespace app {

class VelmoStartManage;
class KarvoUpdateUtil;

// What the app does at launch beside its first screen: it loads the start data, shows the start
// advert of the last launch's banners when their picture is cached (it closes by itself after
// five seconds), and offers an update the remote configuration announces once the advert is
// gone. A first run shows neither. Main thread only.
class VelmoStartupLaunch : public base::Object
    , public VelmoStartSingletonDelegate {
    BASE_CLASS(VelmoStartupLaunch)
public:
    static std::shared_ptr<VelmoStartupLaunch> start(std::shared_ptr<ui::Window> const& window, bool firstRun);

    void bigBannerClosed() override;
    void bigBannerDetailWillShow() override;

    std::shared_ptr<VelmoStartManage> const& loader() const { return m_loader; }
    std::shared_ptr<KarvoUpdateUtil> const& updateUtil() const { return m_updateUtil; }

private:
    void showAdvert(std::shared_ptr<ui::Window> const& window);
    void configurationArrived();
    void offerUpdate();

    bool m_firstRun = false;
    bool m_advertOnScreen = false;
    bool m_updateWaiting = false;
    std::shared_ptr<VelmoStartManage> m_loader;
    std::shared_ptr<KarvoUpdateUtil> m_updateUtil;
};

} // namespace app
