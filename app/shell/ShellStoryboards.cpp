/*
 * Declares the app's storyboards and their scenes in one table and registers them. Each board is
 * registered with its initial scene, and each scene with a factory: the home tab's own scene
 * builder, or else one that opens its screen class by name. shellSceneNames derives from the same
 * table a list of board names and "board@scene" names, built once.
 */
#include "app/shell/ShellStoryboards.h"

#include "app/shell/tabs/QNHomeTabVCL.h"
#include "platform/base/Text.h"
#include "platform/ui/StoryboardRegistry.h"

namespace app {

namespace {

// One table row holds the board, the scene it opens first, and all the scenes it contains; in
// every row the initial scene also heads the scene list.
struct Storyboard {
    char const* name;
    char const* initialScene;
    std::vector<char const*> scenes;
};

// The storyboards and scenes the app opens by route or loads by name. Each scene's screen class
// has the scene's name.
std::vector<Storyboard> const& storyboards()
{
    // Built on the first call and kept for the rest of the program; the pointers refer to string
    // literals.
    static std::vector<Storyboard> const all {
        { "Main", "QNHomeTabVCL", { "QNHomeTabVCL", "QNHomeCenterVCL", "QNHomeLeftVCL" } },
        { "QNAreaContainer", "QNAreaMainVCL", { "QNAreaMainVCL" } },
        { "QNPersonalCenter", "QNPersonalCenterVCL", { "QNPersonalCenterVCL" } },
        { "QNBrand", "QNBrandDealListVCL", { "QNBrandDealListVCL" } },
        { "VelmoDealDetail", "VelmoDealDetailWebVCL",
            { "VelmoDealDetailWebVCL", "VelmoDealDetailOurWebVCL", "VelmoDealDetailLocalWebVCL", "VelmoDealDetailVCL",
                "VelmoDealDetailTaoBaoWebVCL", "VelmoDealDetailGivePointVCL" } },
        { "VelmoShopDetail", "VelmoShopDetailWebVCL", { "VelmoShopDetailWebVCL" } },
        { "VelmoShare", "VelmoShareVCL", { "VelmoShareVCL", "VelmoShareSelectVCL", "VelmoHomeShareSelectVCL", "VelmoShareBindAlertVCL" } },
        { "KDBWebViewCTL", "QNInteractionWapWebVCL",
            { "QNInteractionWapWebVCL", "QNSimpleWebVCL", "QNWebVCL", "VelmoInteractionWapWebVCL", "QNFirstOrderRewardVCL",
                "QNTaobaoWebVCL" } },
        { "VelmoAddress", "VelmoAddressListVCL", { "VelmoAddressListVCL", "VelmoAddressDetailCTL" } },
        { "QNCouponRule", "QNCouponRuleVCL", { "QNCouponRuleVCL" } },
        { "QNAboutApp", "QNAboutAppVCL", { "QNAboutAppVCL" } },
        { "MyFendra", "QNMyFendraVCL", { "QNMyFendraVCL" } },
        { "QNMyCoupon", "QNMyCouponVCL", { "QNMyCouponVCL" } },
        { "VelmoPaymentCreateOrder", "VelmoPaymentCreateOrderVCL", { "VelmoPaymentCreateOrderVCL" } },
    };
    return all;
}

// The class a scene holds where its name differs from the scene's.
std::string classOfScene(std::string const& scene)
{
    // For example, the VelmoAddressDetailCTL scene opens a VelmoPersonalAddressViewCTL; every
    // scene not listed opens the class of its own name.
    if (scene == "VelmoAddressDetailCTL")
        return "VelmoPersonalAddressViewCTL";
    if (scene == "VelmoInteractionWapWebVCL")
        return "QNInteractionWapWebVCL";
    if (scene == "QNAboutAppVCL")
        return "QNAboutAppCTL";
    return scene;
}

ui::StoryboardRegistry::Factory factoryFor(std::string const& scene)
{
    // Only the home tab is built through its own scene builder rather than by class name.
    if (scene == "QNHomeTabVCL")
        return ui::StoryboardRegistry::scene<QNHomeTabVCL>(&QNHomeTabVCL::buildSceneView);
    // A scene whose class nobody registered fails to open (with a log line) rather than showing
    // a page that stands in for it.
    return ui::StoryboardRegistry::classScene(classOfScene(scene));
}

} // namespace

void registerShellStoryboards()
{
    auto& registry = ui::StoryboardRegistry::shared();
    for (auto const& board : storyboards()) {
        registry.registerStoryboard(board.name, board.initialScene);
        // Every listed scene gets its own factory, the initial one included.
        for (char const* scene : board.scenes)
            registry.registerScene(board.name, scene, factoryFor(scene));
    }
}

std::vector<std::string> const& shellSceneNames()
{
    // Built once from the table; for the VelmoShare board it holds "VelmoShare", then
    // "VelmoShare@VelmoShareVCL" and the board's other three scenes in the same form.
    static std::vector<std::string> const names = [] {
        std::vector<std::string> all;
        for (auto const& board : storyboards()) {
            all.push_back(board.name);
            for (char const* scene : board.scenes)
                all.push_back(std::string(board.name) + "@" + scene);
        }
        return all;
    }();
    return names;
}

} // namespace app
