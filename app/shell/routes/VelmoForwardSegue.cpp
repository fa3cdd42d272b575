/*
 * Turns a route in page parameters into a loaded controller and shows it. parseRoute splits the
 * route text, and LoadViewControllerFromStoryboard asks the shared storyboard registry for the
 * named scene or the initial one. LoadViewController hands the parameters to the page, and
 * ForwardTo either presents it modally inside a navigation controller or pushes it on the source's
 * stack. perform() routes by the segue's own identifier and falls back to the plain segue
 * behaviour when no page loads.
 */
#include "app/shell/routes/VelmoForwardSegue.h"

#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardRegistry.h"

namespace app {

namespace {

// Strips spaces, tabs and line breaks from both ends; all-blank text gives an empty string, so "
// Main " gives "Main".
std::string trimmed(std::string const& text)
{
    auto const first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    auto const last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Only pages of the base screen class take parameters; any other controller is left as it is.
void giveParameters(std::shared_ptr<ui::ViewController> const& controller, base::Value const& params)
{
    if (auto page = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(controller))
        page->setParameters(params);
}

} // namespace

std::shared_ptr<VelmoForwardSegue> VelmoForwardSegue::create(std::string identifier, std::shared_ptr<ui::ViewController> source,
    std::shared_ptr<ui::ViewController> destination)
{
    return makeSegue<VelmoForwardSegue>(std::move(identifier), std::move(source), std::move(destination));
}

std::optional<VelmoForwardSegue::Route> VelmoForwardSegue::parseRoute(base::Value const& params)
{
    if (!params.isDictionary() || !params[routeKey].isText())
        return std::nullopt;
    std::string const route = params[routeKey].text();
    // A route starting with "inner" is never loaded here, so ForwardTo reports false for it.
    if (route.empty() || route.starts_with("inner"))
        return std::nullopt;
    auto const at = route.find('@');
    // With no "@" or more than one, the untrimmed text is the storyboard: "A@B@C" gives storyboard
    // "A@B@C" and no scene, while " Main @ Home " gives "Main" and "Home".
    if (at == std::string::npos || route.find('@', at + 1) != std::string::npos)
        return Route { route, std::nullopt };
    return Route { trimmed(route.substr(0, at)), trimmed(route.substr(at + 1)) };
}

std::shared_ptr<ui::ViewController> VelmoForwardSegue::LoadViewControllerFromStoryboard(std::string const& storyboard,
    std::optional<std::string> const& classIdentifier)
{
    auto& storyboards = ui::StoryboardRegistry::shared();
    return classIdentifier ? storyboards.instantiate(storyboard, *classIdentifier) : storyboards.instantiateInitial(storyboard);
}

std::shared_ptr<ui::ViewController> VelmoForwardSegue::LoadViewController(base::Value const& params)
{
    auto route = parseRoute(params);
    if (!route)
        return nullptr;
    auto controller = LoadViewControllerFromStoryboard(route->storyboard, route->scene);
    if (!controller)
        return nullptr;
    // A navigation scene's parameters go to its first page, but the navigation controller itself
    // is what gets returned.
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
        if (!navigation->viewControllers().empty())
            giveParameters(navigation->viewControllers().front(), params);
        return controller;
    }
    giveParameters(controller, params);
    return controller;
}

bool VelmoForwardSegue::ForwardTo(base::Value const& params, std::shared_ptr<ui::ViewController> const& source, bool animated)
{
    auto controller = LoadViewController(params);
    if (!controller)
        return false;
    // The page is modal only when the key is present and converts to true; otherwise it is pushed.
    bool const modal = params.contains(kd::KDBaseViewCTL::isModelKey) && params[kd::KDBaseViewCTL::isModelKey].toBool();
    if (modal) {
        if (auto page = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(controller))
            page->setIsModelViewCTL(true);
        // A page already inside a navigation controller is presented through it; a bare page is
        // wrapped in a new one.
        std::shared_ptr<ui::ViewController> navigation = controller->navigationController();
        if (!navigation)
            navigation = kd::KDUINavigationController::create(controller);
        // NOTE: a modal page is always presented with animation, whatever the caller asked.
        presentModelViewCTL(navigation, source);
        return true;
    }
    auto loadedNavigation = std::dynamic_pointer_cast<ui::NavigationController>(controller);
    // When the caller is itself a navigation controller, a loaded navigation scene gives up its
    // top page to be pushed there, so one stack is not nested in another.
    if (auto sourceNavigation = std::dynamic_pointer_cast<ui::NavigationController>(source)) {
        sourceNavigation->pushViewController(loadedNavigation ? loadedNavigation->topViewController() : controller, animated);
        return true;
    }
    std::shared_ptr<ui::ViewController> page = controller;
    // Otherwise a loaded navigation scene is unwrapped to its first page, which is given the
    // parameters again before the push.
    if (loadedNavigation && !loadedNavigation->viewControllers().empty()) {
        page = loadedNavigation->viewControllers().front();
        giveParameters(page, params);
    }
    // With no source, or no navigation controller above it, nothing is shown, yet true is still
    // returned because a page loaded.
    if (auto navigation = source ? source->navigationController() : nullptr)
        navigation->pushViewController(page, animated);
    return true;
}

void VelmoForwardSegue::perform()
{
    if (cancel())
        return;
    // Copies the forward parameters, or starts from an empty dictionary, and writes the segue
    // identifier as the route, replacing any route already there.
    base::Value params = forwardParams().isDictionary() ? forwardParams() : base::Value::emptyDictionary();
    params.set(routeKey, identifier());
    if (ForwardTo(params, source()))
        return;
    // Reached when the identifier names no loadable page; the destination is then handled by the
    // plain behaviour.
    performPlain();
}

} // namespace app
