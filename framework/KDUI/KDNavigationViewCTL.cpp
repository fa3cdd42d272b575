/*
 * Lets screens be opened by class name. forwardTo checks the name with the class registry, builds
 * a key from the name and the current time, and records the key with its class. It then pushes a
 * screen made from a storyboard scene or through makeNamedWithParams. initWithNibName adds the two
 * notification observers and the destructor removes them.
 */
#include "framework/KDUI/KDNavigationViewCTL.h"

#include "framework/KDUI/KDBaseViewCTL.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Log.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/StoryboardRegistry.h"

namespace kd {

KDNavigationViewCTL::~KDNavigationViewCTL()
{
    // The handlers capture this, so they are dropped before the controller goes away.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void KDNavigationViewCTL::initWithNibName(std::optional<std::string> nibName)
{
    KDUINavigationController::initWithNibName(std::move(nibName));
    auto& center = base::NotificationCenter::defaultCenter();
    auto self = base::weakFrom(this);
    center.addObserver(self, KDBaseViewCTL::didAppearNotification, nullptr,
        [this](base::Notification const& notification) { viewDidAppearFromNotification(notification); });
    center.addObserver(self, KDBaseViewCTL::didDisappearNotification, nullptr,
        [this](base::Notification const& notification) { viewDidDisappearFromNotification(notification); });
    // Keys recorded before this init are forgotten.
    m_forwordDict.clear();
}

bool KDNavigationViewCTL::canDealForward(base::Notification const& notification) const
{
    auto const& key = notification.userInfo[forwardKey];
    // A missing or non-text forward key gives false.
    return key.isText() && m_forwordDict.contains(key.text());
}

std::string KDNavigationViewCTL::keyFromName(std::string const& name) const
{
    // Keys change only once a second, so two opens of one class within the same second share a
    // key.
    return name + base::DateFormatter("yyMMddHHmmss").format(base::Date::now());
}

void KDNavigationViewCTL::forwardTo(std::string const& className, base::Value const& params)
{
    auto& classes = base::ClassRegistry::shared();
    if (!classes.isSubclass(className, KDBaseViewCTL::staticClassName()))
        return;
    auto key = keyFromName(className);
    // Parameters that are not a dictionary are replaced by an empty one, so their content is not
    // passed on.
    base::Value parameters = params.isDictionary() ? params : base::Value::emptyDictionary();
    parameters.set(forwardKey, key);
    // The key is recorded before the screen is made, so it stays in the map even when nothing is
    // pushed.
    m_forwordDict[key] = className;

    if (parameters.contains(loadFromStoryboardKey)) {
        // The value under loadFromStoryboardKey names the storyboard, and the class name is the
        // scene id.
        auto const storyboard = parameters[loadFromStoryboardKey].toText();
        auto screen = std::dynamic_pointer_cast<KDBaseViewCTL>(ui::StoryboardRegistry::shared().instantiate(storyboard, className));
        if (!screen) {
            base::logLine("KDNavigationViewCTL: no screen " + className + " in storyboard " + storyboard + "; nothing pushed");
            return;
        }
        screen->setParameters(parameters);
        pushViewController(screen, /*animated=*/true);
        return;
    }

    // The registry logs a class it can't make; nothing is pushed then.
    auto screen = KDBaseViewCTL::makeNamedWithParams(className, parameters);
    if (!screen)
        return;
    // Both ways of making the screen run the class's own reading of its parameters.
    screen->setParameters(parameters);
    pushViewController(screen, /*animated=*/true);
}

} // namespace kd
