#pragma once

#include "platform/base/Value.h"
#include "platform/ui/Segue.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace app {

// A storyboard segue that hands its parameters to the destination and pushes it, or presents it
// in a new drag-back navigation controller when the parameters carry the modal key. `cancel`
// makes perform do nothing.
class VelmoSimpleSegue : public ui::Segue {
    BASE_CLASS(VelmoSimpleSegue)
public:
    static std::shared_ptr<VelmoSimpleSegue> create(std::string identifier, std::shared_ptr<ui::ViewController> source,
        std::shared_ptr<ui::ViewController> destination);

    // Presents animated from the presenting controller.
    static void presentModelViewCTL(std::shared_ptr<ui::ViewController> const& controller,
        std::shared_ptr<ui::ViewController> const& current);

    void perform() override;

    base::Value const& forwardParams() const { return m_forwardParams; }
    void setForwardParams(base::Value params) { m_forwardParams = std::move(params); }
    bool cancel() const { return m_cancel; }
    void setCancel(bool cancel) { m_cancel = cancel; }

protected:
    void performPlain();

private:
    base::Value m_forwardParams;
    bool m_cancel = false;
};

// Opens pages by route string: "Storyboard@Scene" (or a storyboard name alone, for its initial
// scene) under "_standard_identifier" in the page parameters. The page gets the parameters and
// is pushed on the source's navigation, or presented modally (animated, in a new drag-back
// navigation controller) when "KDNavigationCTLIsModelKey" reads as true. A route that is
// missing, empty, begins with "inner" or names no scene opens nothing.
class VelmoForwardSegue : public VelmoSimpleSegue {
    BASE_CLASS(VelmoForwardSegue)
public:
    static constexpr char const* routeKey = "_standard_identifier";
    static constexpr char const* modalKey = "KDNavigationCTLIsModelKey";

    static std::shared_ptr<VelmoForwardSegue> create(std::string identifier, std::shared_ptr<ui::ViewController> source,
        std::shared_ptr<ui::ViewController> destination);

    // The storyboard and scene a route names (no scene: the initial one); nothing for no page.
    struct Route {
        std::string storyboard;
        std::optional<std::string> scene;
    };
    static std::optional<Route> parseRoute(base::Value const& route);

    // The page the parameters name, given the parameters (for a navigation controller, its first
    // child gets them); null when the route names none.
    static std::shared_ptr<ui::ViewController> LoadViewController(base::Value const& params);
    // A new controller of the scene, or the storyboard's initial one; no parameters set.
    static std::shared_ptr<ui::ViewController> LoadViewControllerFromStoryboard(std::string const& storyboard,
        std::optional<std::string> const& scene);
    static bool ForwardTo(base::Value const& params, std::shared_ptr<ui::ViewController> const& source, bool animated = true);

    // The segue's identifier as the route; a route that opens nothing falls back to the plain
    // segue's behaviour.
    void perform() override;
};

} // namespace app
