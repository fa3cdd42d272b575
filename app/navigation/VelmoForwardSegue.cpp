/*
 * Opens pages from route strings and storyboard segues. parseRoute splits the route,
 * LoadViewController instantiates the scene and hands it the parameters, and ForwardTo either
 * presents the page modally, wrapped in a navigation controller, or pushes it.
 * VelmoForwardSegue::perform uses its identifier as the route and falls back to the plain segue's
 * own destination only when nothing loads.
 */
#include "app/navigation/VelmoForwardSegue.h"

#include "framework/Core/Utilities/KDCoreFunctions.h"
#include "framework/KDUI/KDBaseViewCTL.h"
#include "framework/KDUI/KDUINavigationController.h"
#include "platform/base/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardRegistry.h"

namespace app {

namespace {

void giveParameters(std::shared_ptr<ui::ViewController> const& controller, base::Value const& params)
{
    // Only framework pages take parameters; any other controller is passed over without them.
    if (auto page = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(controller))
        page->setParameters(params);
}

void markModal(std::shared_ptr<ui::ViewController> const& controller)
{
    if (auto page = std::dynamic_pointer_cast<kd::KDBaseViewCTL>(controller))
        page->setIsModelViewCTL(true);
}

bool asksForModal(base::Value const& params)
{
    // The key must be present and read as true; if it is absent or false, the page is pushed.
    return params.contains(VelmoForwardSegue::modalKey) && params[VelmoForwardSegue::modalKey].toBool();
}

// The controller itself inside its navigation controller, or a new drag-back one around it.
std::shared_ptr<ui::ViewController> sheetFor(std::shared_ptr<ui::ViewController> const& controller)
{
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller))
        return navigation;
    // A controller already inside a navigation controller is presented as that navigation
    // controller, not wrapped again.
    if (auto navigation = controller->navigationController())
        return navigation;
    return kd::KDUINavigationController::create(controller);
}

} // namespace

std::shared_ptr<VelmoSimpleSegue> VelmoSimpleSegue::create(std::string identifier, std::shared_ptr<ui::ViewController> source,
    std::shared_ptr<ui::ViewController> destination)
{
    auto segue = std::make_shared<VelmoSimpleSegue>();
    segue->m_identifier = std::move(identifier);
    // The source is held weakly: performPlain locks it and does nothing once it is gone.
    segue->m_source = source;
    segue->m_destination = std::move(destination);
    return segue;
}

void VelmoSimpleSegue::presentModelViewCTL(std::shared_ptr<ui::ViewController> const& controller,
    std::shared_ptr<ui::ViewController> const& current)
{
    if (!controller || !current)
        return;
    current->presentViewController(controller, /*animated=*/true, [] {});
}

void VelmoSimpleSegue::performPlain()
{
    auto source = m_source.lock();
    if (!source || !m_destination)
        return;
    // Parameters reach the destination before the push-or-present choice, so both paths see them.
    giveParameters(m_destination, m_forwardParams);
    if (asksForModal(m_forwardParams)) {
        markModal(m_destination);
        presentModelViewCTL(sheetFor(m_destination), source);
        return;
    }
    if (auto navigation = source->navigationController())
        navigation->pushViewController(m_destination, /*animated=*/true);
}

void VelmoSimpleSegue::perform()
{
    if (m_cancel)
        return;
    performPlain();
}

std::shared_ptr<VelmoForwardSegue> VelmoForwardSegue::create(std::string identifier, std::shared_ptr<ui::ViewController> source,
    std::shared_ptr<ui::ViewController> destination)
{
    auto segue = std::make_shared<VelmoForwardSegue>();
    segue->m_identifier = std::move(identifier);
    segue->m_source = source;
    segue->m_destination = std::move(destination);
    return segue;
}

std::optional<VelmoForwardSegue::Route> VelmoForwardSegue::parseRoute(base::Value const& route)
{
    if (!route.isText())
        return std::nullopt;
    auto const& text = route.text();
    if (text.empty() || text.rfind("inner", 0) == 0)
        return std::nullopt;
    // Worked routes: "Main@Detail" gives Main and Detail, and " Main @ Detail " gives the same
    // after trimming. "Main" gives Main with its initial scene. "a@b@c" keeps the whole text as
    // the storyboard, with no scene. Non-text, empty or "inner"-prefixed routes give nothing.
    if (text.find('@') == std::string::npos)
        return Route { text, std::nullopt };
    auto parts = base::split(text, "@");
    if (parts.size() != 2)
        return Route { text, std::nullopt };
    return Route { base::trim(parts[0]), base::trim(parts[1]) };
}

std::shared_ptr<ui::ViewController> VelmoForwardSegue::LoadViewControllerFromStoryboard(std::string const& storyboard,
    std::optional<std::string> const& scene)
{
    auto& storyboards = ui::StoryboardRegistry::shared();
    return scene ? storyboards.instantiate(storyboard, *scene) : storyboards.instantiateInitial(storyboard);
}

std::shared_ptr<ui::ViewController> VelmoForwardSegue::LoadViewController(base::Value const& params)
{
    auto route = parseRoute(params[routeKey]);
    if (!route)
        return nullptr;
    auto controller = LoadViewControllerFromStoryboard(route->storyboard, route->scene);
    if (!controller)
        return nullptr;
    // A loaded navigation controller passes the parameters to its first child; an empty stack gets
    // none.
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
        if (!navigation->viewControllers().empty())
            giveParameters(navigation->viewControllers().front(), params);
    } else {
        giveParameters(controller, params);
    }
    return controller;
}

bool VelmoForwardSegue::ForwardTo(base::Value const& params, std::shared_ptr<ui::ViewController> const& source, bool animated)
{
    auto controller = LoadViewController(params);
    if (!controller)
        return false;
    if (asksForModal(params)) {
        // The first child of a loaded navigation controller is marked modal, while sheetFor
        // presents the navigation controller itself.
        auto page = controller;
        if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller); navigation && !navigation->viewControllers().empty())
            page = navigation->viewControllers().front();
        markModal(page);
        // Always animated, whatever the caller asked.
        presentModelViewCTL(sheetFor(controller), source);
        return true;
    }
    // Without a source the page is loaded but neither presented nor pushed; the result still reads
    // as handled, so perform won't fall back.
    if (!source)
        return true;
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(source)) {
        auto pushed = controller;
        // When the source is itself a navigation controller, it gets the loaded stack's top
        // controller pushed, not the stack.
        if (auto loaded = std::dynamic_pointer_cast<ui::NavigationController>(controller))
            pushed = loaded->topViewController();
        if (pushed)
            navigation->pushViewController(pushed, animated);
        return true;
    }
    auto pushed = controller;
    // Otherwise a loaded stack gives up its first child, which gets the parameters again before
    // the push.
    if (auto loaded = std::dynamic_pointer_cast<ui::NavigationController>(controller); loaded && !loaded->viewControllers().empty()) {
        pushed = loaded->viewControllers().front();
        giveParameters(pushed, params);
    }
    if (auto navigation = source->navigationController())
        navigation->pushViewController(pushed, animated);
    return true;
}

void VelmoForwardSegue::perform()
{
    if (cancel())
        return;
    // Non-dictionary parameters are replaced by an empty dictionary, so the route can be set on
    // them.
    auto params = forwardParams().isDictionary() ? forwardParams() : base::Value::emptyDictionary();
    params.set(routeKey, identifier());
    // Only a route that loads no controller falls back to the plain push or present of the
    // destination.
    if (!ForwardTo(params, source()))
        performPlain();
}

} // namespace app
