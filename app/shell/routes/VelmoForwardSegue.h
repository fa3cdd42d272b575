#pragma once

#include "app/shell/routes/VelmoSimpleSegue.h"

#include <optional>
#include <string>

namespace app {

// Opens pages by route string: "Storyboard@Scene" (or a storyboard name alone, for its initial
// scene) under "_standard_identifier" in the page parameters. The page gets the parameters and
// is pushed on the caller's navigation stack, or presented modally when "KDNavigationCTLIsModelKey"
// is true. As a storyboard segue it routes by its own identifier and falls back to the plain
// segue when that names no page. Main thread only.
class VelmoForwardSegue : public VelmoSimpleSegue {
    BASE_CLASS(VelmoForwardSegue)
public:
    static constexpr char const* routeKey = "_standard_identifier";

    static std::shared_ptr<VelmoForwardSegue> create(std::string identifier, std::shared_ptr<ui::ViewController> source,
        std::shared_ptr<ui::ViewController> destination);

    // The storyboard and scene a route names; none for a missing or empty route or one that
    // begins with "inner". Exactly one "@" splits it (both sides trimmed); any other count of "@"
    // leaves the whole text as a storyboard name.
    struct Route {
        std::string storyboard;
        std::optional<std::string> scene;
    };
    static std::optional<Route> parseRoute(base::Value const& params);

    // The page the parameters name, given the parameters (a navigation scene gives them to its
    // first child); null when the route names none.
    static std::shared_ptr<ui::ViewController> LoadViewController(base::Value const& params);
    // A new controller of the scene, or the storyboard's initial one; no parameters set.
    static std::shared_ptr<ui::ViewController> LoadViewControllerFromStoryboard(std::string const& storyboard,
        std::optional<std::string> const& classIdentifier);
    // Loads and shows the page: true when a page was loaded. A modal page is always animated.
    static bool ForwardTo(base::Value const& params, std::shared_ptr<ui::ViewController> const& source, bool animated = true);

    void perform() override;
};

} // namespace app
