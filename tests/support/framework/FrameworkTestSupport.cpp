// The framework layer of the test support: its class registrations and the resets of its
// singletons. Nothing of the app is linked.

#include "tests/support/framework/FrameworkTestSupport.h"
#include "framework/Core/CoreClasses.h"
#include "framework/Core/KDCoreDao.h"
#include "framework/Core/KDURLCache.h"
#include "framework/Core/Utilities/ImageCache.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDNavigationViewCTL.h"
#include "framework/KDUI/KDPageChromeViews.h"
#include "framework/KDUI/KDProgressHud.h"
#include "framework/KDUI/KDUIClasses.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDBaseNetworkApi.h"
#include "framework/Network/KDNetworkApiAdapter.h"
#include "framework/Network/KDNetworkWrapperAdapter.h"
#include "framework/Network/NetworkClasses.h"
#include "framework/share/KDShareQQBaseModel.h"
#include "framework/share/ShareClasses.h"
#include "platform/base/FileManager.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"
#include "tests/support/TestMain.h"

#include <cstdlib>

namespace testing_support {

// Reset hook for both the framework and the app test programs; besides singleton resets, it closes
// database connections kept open and forgets refused pictures.
void resetFramework()
{
    kd::KDURLCache::resetForTesting();
    kd::KDFileUtil::resetForTesting();
    kd::ImageCache::resetForTesting();
    kd::HostTable::resetForTesting();
    kd::KDBaseNetworkApi::resetForTesting();
    kd::KDNetworkApiAdapter::resetForTesting();
    kd::KDNetworkWrapperAdapter::resetForTesting();
    kd::KDPageChromeViews::resetForTesting();
    kd::KDShareQQBaseModel::resetForTesting();
    kd::KDCoreDao::closeKeptConnections();
    kd::forgetRefusedPicturesForTesting();
}

// Platform classes are registered first, then the framework's core, network, UI and share groups.
void registerFrameworkClasses()
{
    registerPlatformClasses();
    kd::registerCoreClasses();
    kd::registerNetworkClasses();
    kd::registerKDUIClasses();
    kd::registerShareClasses();
}

// Writes json atomically to folder/hosts.json and points MIRELLE_HOSTS at it, replacing any
// earlier value. It resets HostTable so its next use starts fresh. When the write fails, it
// returns false and leaves the environment untouched.
bool useHosts(std::filesystem::path const& folder, std::string const& json)
{
    auto hosts = (folder / "hosts.json").string();
    if (!base::FileManager::writeAtomically(hosts, json))
        return false;
    ::setenv("MIRELLE_HOSTS", hosts.c_str(), 1);
    kd::HostTable::resetForTesting();
    return true;
}

// Undoes useHosts: clears the variable and resets HostTable again.
void dropHosts()
{
    ::unsetenv("MIRELLE_HOSTS");
    kd::HostTable::resetForTesting();
}

// Counts logged posts with an equal name; after posts "A", "B", "A", postCount("A") is 2. The
// fixture empties the log at each SetUp.
int postCount(char const* name)
{
    int count = 0;
    for (auto const& record : base::NotificationCenter::defaultCenter().postLog())
        count += record.name == name;
    return count;
}

// Finds the HUD tagged tipHudTag in window and joins its label and details text, for example
// "Saved" and "" give "Saved"; with no HUD it returns "".
std::string shownTip(ui::View& window)
{
    auto hud = std::dynamic_pointer_cast<kd::KDProgressHud>(window.viewWithTag(kd::tipHudTag));
    return hud ? hud->labelText() + hud->detailsLabelText() : "";
}

// The resource name of the image shown in the HUD's custom view; "" when there is no HUD, the
// custom view is not an ImageView, or it has no image.
std::string shownTipPicture(ui::View& window)
{
    auto hud = std::dynamic_pointer_cast<kd::KDProgressHud>(window.viewWithTag(kd::tipHudTag));
    auto picture = hud ? std::dynamic_pointer_cast<ui::ImageView>(hud->customView()) : nullptr;
    return picture && picture->image() ? picture->image()->resourceName() : "";
}

// Output goes through the references: a key, visible window the size of the main screen, rooted at
// a navigation controller around a fresh base controller.
void openNavigationWindow(std::shared_ptr<ui::Window>& window, std::shared_ptr<kd::KDNavigationViewCTL>& navigation)
{
    window = ui::Window::create(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    navigation = kd::KDNavigationViewCTL::create(kd::KDBaseViewCTL::create());
    window->setRootViewController(navigation);
}

void closeNavigationWindow(std::shared_ptr<ui::Window>& window, std::shared_ptr<kd::KDNavigationViewCTL>& navigation)
{
    // The root is cleared before the references are dropped, so the window no longer holds the
    // navigation controller.
    window->setRootViewController(nullptr);
    window.reset();
    navigation.reset();
}

} // namespace testing_support
