/*
 * Registers the app's storyboards and scenes from one static table. Each row names a storyboard, a
 * scene and the class that builds it, and a storyboard is registered once, from its first row
 * marked initial. A scene whose class cannot be created, or is not a ViewController subclass, is
 * registered with a PlaceholderScreen instead, so every listed scene can still be opened.
 */
#include "app/shell/routes/AppStoryboards.h"

#include "app/shell/routes/PlaceholderScreen.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/StoryboardRegistry.h"

#include <set>

namespace app {

std::vector<AppScene> const& AppStoryboards::scenes()
{
    // The first scene of a storyboard marked initial is the one a route without "@" opens.
    static std::vector<AppScene> const all {
        { "Main", "QNHomeTabVCL", "QNHomeTabVCL", true },
        { "Main", "QNHomeCenterVCL", "QNHomeCenterVCL" },
        { "Main", "QNHomeLeftVCL", "QNHomeLeftVCL" },
        { "QNAreaContainer", "QNAreaMainVCL", "QNAreaMainVCL", true },
        { "QNPersonalCenter", "QNPersonalCenterVCL", "QNPersonalCenterVCL", true },
        { "QNBrand", "QNBrandDealListVCL", "QNBrandDealListVCL", true },
        { "VelmoDealDetail", "VelmoDealDetailWebVCL", "VelmoDealDetailWebVCL", true },
        { "VelmoDealDetail", "VelmoDealDetailOurWebVCL", "VelmoDealDetailOurWebVCL" },
        { "VelmoDealDetail", "VelmoDealDetailLocalWebVCL", "VelmoDealDetailLocalWebVCL" },
        { "VelmoDealDetail", "VelmoDealDetailVCL", "VelmoDealDetailVCL" },
        { "VelmoDealDetail", "VelmoDealDetailTaoBaoWebVCL", "VelmoDealDetailTaoBaoWebVCL" },
        { "VelmoDealDetail", "VelmoDealDetailGivePointVCL", "VelmoDealDetailGivePointVCL" },
        { "VelmoShopDetail", "VelmoShopDetailWebVCL", "VelmoShopDetailWebVCL", true },
        { "VelmoShare", "VelmoShareVCL", "VelmoShareVCL", true },
        { "VelmoShare", "VelmoShareSelectVCL", "VelmoShareSelectVCL" },
        { "VelmoShare", "VelmoHomeShareSelectVCL", "VelmoHomeShareSelectVCL" },
        { "VelmoShare", "VelmoShareBindAlertVCL", "VelmoShareBindAlertVCL" },
        { "KDBWebViewCTL", "QNInteractionWapWebVCL", "QNInteractionWapWebVCL", true },
        { "KDBWebViewCTL", "QNSimpleWebVCL", "QNSimpleWebVCL" },
        { "KDBWebViewCTL", "QNWebVCL", "QNWebVCL" },
        // NOTE: this scene has no class of its own name; it holds the interaction page.
        { "KDBWebViewCTL", "VelmoInteractionWapWebVCL", "QNInteractionWapWebVCL" },
        { "VelmoAddress", "VelmoAddressListVCL", "VelmoAddressListVCL", true },
        { "VelmoAddress", "VelmoAddressDetailCTL", "VelmoPersonalAddressViewCTL" },
        { "QNCouponRule", "QNCouponRuleVCL", "QNCouponRuleVCL", true },
        { "QNAboutApp", "QNAboutAppCTL", "QNAboutAppCTL", true },
        { "MyFendra", "QNMyFendraVCL", "QNMyFendraVCL", true },
        { "QNMyCoupon", "QNMyCouponVCL", "QNMyCouponVCL", true },
    };
    // The table is built once, on the first call, and shared by reference after that.
    return all;
}

void AppStoryboards::install()
{
    auto& storyboards = ui::StoryboardRegistry::shared();
    auto const& classes = base::ClassRegistry::shared();
    // Storyboards already registered; a later initial row for the same storyboard does not
    // register it again.
    std::set<std::string> named;
    for (auto const& scene : scenes()) {
        if (scene.initial && named.insert(scene.storyboard).second)
            storyboards.registerStoryboard(scene.storyboard, scene.scene);
        // Example: the VelmoInteractionWapWebVCL scene is built by QNInteractionWapWebVCL, so if
        // that class were missing from the registry, the scene would open a placeholder.
        bool const built = classes.canCreate(scene.controllerClass)
            && classes.isSubclass(scene.controllerClass, "ViewController");
        // Every row registers its scene, initial or not; only the storyboard entry depends on the
        // initial flag.
        storyboards.registerScene(scene.storyboard, scene.scene,
            built ? ui::StoryboardRegistry::classScene(scene.controllerClass)
                  : ui::StoryboardRegistry::scene<PlaceholderScreen>());
    }
}

} // namespace app
