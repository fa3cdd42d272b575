#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <functional>
#include <memory>

namespace app {

class VelmoWirelessService;
class VelmoDealService;
class VelmoConfigManage;

class VelmoStartFirstOrderChecker;

// Loads what the app takes from the servers at start-up: the remote configuration, the URL
// filter strategy of the outside marketplace's pages and the start adverts with their pictures.
// Each operation only starts its request; the replies land in the app state, the configuration
// store and the URL cache as they come, on the main thread. A failed request changes nothing.
class VelmoStartManage : public base::Object {
    BASE_CLASS(VelmoStartManage)
public:
    using FirstOrderCheckerFactory = std::function<std::shared_ptr<VelmoStartFirstOrderChecker>()>;

    // Each loader makes its own first-order checker with the registered factory; without one it
    // has none and checks nothing.
    VelmoStartManage();
    ~VelmoStartManage() override;
    static std::shared_ptr<VelmoStartManage> create() { return std::make_shared<VelmoStartManage>(); }

    // How loaders made from now on make their first-order checker; the orders feature registers it.
    static void setFirstOrderCheckerFactory(FirstOrderCheckerFactory factory);

    // Told after each configuration reply that was taken, once the app state holds it.
    void setRemoteConfigDidLoad(std::function<void()> done) { m_remoteConfigDidLoad = std::move(done); }
    // Told the start banners of each banner reply that had any, once they are stored.
    void setStartBannersDidLoad(std::function<void(base::Value const&)> done) { m_startBannersDidLoad = std::move(done); }

    // The configuration, the URL filter and the start banners; not the start images.
    void loadStartData();
    void loadRemoteConfig();
    void loadWapUrlStrategy();
    // The start images ("startType" 0): both pictures of the first one are fetched.
    void loadStartImage();
    // The start banners ("startType" 1): the first one's pictures are fetched unless cached.
    void loadStartBanner();

    std::shared_ptr<VelmoWirelessService> const& wirelessService() const { return m_wirelessService; }
    std::shared_ptr<VelmoDealService> const& dealService() const { return m_dealService; }
    std::shared_ptr<VelmoConfigManage> const& configManage() const { return m_configManage; }
    // Run after each configuration reply; a new check of this loader's ends the one before it.
    std::shared_ptr<VelmoStartFirstOrderChecker> const& firstOrderChecker() const { return m_firstOrderChecker; }

private:
    void loadStartAdverts(char const* startType, bool skipCached);

    std::shared_ptr<VelmoWirelessService> m_wirelessService;
    std::shared_ptr<VelmoDealService> m_dealService;
    std::shared_ptr<VelmoConfigManage> m_configManage;
    std::shared_ptr<VelmoStartFirstOrderChecker> m_firstOrderChecker;
    std::function<void()> m_remoteConfigDidLoad;
    std::function<void(base::Value const&)> m_startBannersDidLoad;
};

} // namespace app
