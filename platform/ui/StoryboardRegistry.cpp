/*
 * Maps storyboard names to an initial scene id and a factory per scene id, and builds view
 * controllers from them. Each factory receives the storyboard and scene names as a coder;
 * classScene, stubScene and navigationScene make the usual factories, and each runs prepare on
 * what it builds. Every instantiate call is recorded in order, marked found only when a controller
 * comes back.
 */
#include "platform/ui/StoryboardRegistry.h"

#include "platform/base/ClassRegistry.h"
#include "platform/base/Log.h"
#include "platform/ui/NavigationController.h"

namespace ui {

namespace {

// Stands in for a scene whose screen is not built yet; it answers the scene id as its class.
class StubViewController : public ViewController {
public:
    explicit StubViewController(std::string name)
        : m_name(std::move(name))
    {
    }
    std::string className() const override { return m_name; }

private:
    std::string m_name;
};

} // namespace

StoryboardRegistry& StoryboardRegistry::shared()
{
    static StoryboardRegistry registry;
    return registry;
}

void StoryboardRegistry::resetForTesting()
{
    m_storyboards.clear();
    m_instantiations.clear();
}

// Either registration may come first, since both create the storyboard entry on demand; a repeat
// replaces the earlier value.
void StoryboardRegistry::registerStoryboard(std::string const& name, std::string const& initialSceneId)
{
    m_storyboards[name].initialSceneId = initialSceneId;
}

void StoryboardRegistry::registerScene(std::string const& storyboard, std::string const& sceneId, Factory factory)
{
    m_storyboards[storyboard].scenes[sceneId] = std::move(factory);
}

bool StoryboardRegistry::hasScene(std::string const& storyboard, std::string const& sceneId) const
{
    auto it = m_storyboards.find(storyboard);
    return it != m_storyboards.end() && it->second.scenes.count(sceneId);
}

bool StoryboardRegistry::hasInitialScene(std::string const& storyboard) const
{
    auto it = m_storyboards.find(storyboard);
    // An initial scene id naming no registered scene counts as none.
    return it != m_storyboards.end() && it->second.scenes.count(it->second.initialSceneId);
}

std::optional<std::string> StoryboardRegistry::initialScene(std::string const& storyboard) const
{
    if (!hasInitialScene(storyboard))
        return std::nullopt;
    return m_storyboards.find(storyboard)->second.initialSceneId;
}

// Sorted by storyboard, then scene, as both are ordered maps.
std::vector<std::string> StoryboardRegistry::routes() const
{
    std::vector<std::string> names;
    for (auto const& [name, storyboard] : m_storyboards) {
        for (auto const& [sceneId, factory] : storyboard.scenes)
            names.push_back(name + "@" + sceneId);
    }
    return names;
}

std::shared_ptr<ViewController> StoryboardRegistry::instantiate(std::string const& storyboard, std::string const& sceneId)
{
    // Recorded before any lookup, so failed attempts appear with found false.
    m_instantiations.push_back({ storyboard, sceneId, false });
    auto board = m_storyboards.find(storyboard);
    if (board == m_storyboards.end()) {
        base::logLine("StoryboardRegistry: no storyboard named " + storyboard);
        return nullptr;
    }
    auto scene = board->second.scenes.find(sceneId);
    // An empty factory counts as a missing scene.
    if (scene == board->second.scenes.end() || !scene->second) {
        base::logLine("StoryboardRegistry: storyboard " + storyboard + " has no scene " + sceneId);
        return nullptr;
    }
    // The call runs on a copy rather than on the map's entry, which the factory can reach through
    // the registry.
    auto factory = scene->second;
    auto controller = factory({ storyboard, sceneId });
    if (!controller) {
        base::logLine("StoryboardRegistry: scene " + sceneId + " of " + storyboard + " could not be made");
        return nullptr;
    }
    m_instantiations.back().found = true;
    return controller;
}

std::shared_ptr<ViewController> StoryboardRegistry::instantiateInitial(std::string const& storyboard)
{
    auto board = m_storyboards.find(storyboard);
    if (board == m_storyboards.end()) {
        // Recorded here with an empty scene id, since instantiate is never reached.
        m_instantiations.push_back({ storyboard, {}, false });
        base::logLine("StoryboardRegistry: no storyboard named " + storyboard);
        return nullptr;
    }
    // A missing initial scene is logged and recorded by instantiate.
    return instantiate(storyboard, board->second.initialSceneId);
}

void StoryboardRegistry::prepare(ViewController& controller, SceneCoder const& coder, ViewController::ViewBuilder builder)
{
    // The coder is stored and given to initWithCoder; the view builder, if any, is set before
    // didInitialize and the awake-from-nib notice.
    controller.m_coder = coder;
    controller.initWithCoder(coder);
    if (builder)
        controller.setSceneViewBuilder(std::move(builder));
    controller.didInitialize();
    controller.notifyAwakeFromNib();
}

StoryboardRegistry::Factory StoryboardRegistry::classScene(std::string className, ViewController::ViewBuilder buildView)
{
    return [className, buildView](SceneCoder const& coder) -> std::shared_ptr<ViewController> {
        // Looked up when the scene is built, so the class may be registered after the factory is
        // made.
        auto controller = base::ClassRegistry::shared().allocateAs<ViewController>(className);
        if (!controller) {
            base::logLine("StoryboardRegistry: scene " + coder.sceneId + " of " + coder.storyboardName + " names the class " + className
                + ", which is not a registered view controller");
            return nullptr;
        }
        prepare(*controller, coder, buildView);
        return controller;
    };
}

StoryboardRegistry::Factory StoryboardRegistry::stubScene()
{
    return [](SceneCoder const& coder) -> std::shared_ptr<ViewController> {
        auto controller = base::allocate<StubViewController>(coder.sceneId);
        prepare(*controller, coder, {});
        return controller;
    };
}

StoryboardRegistry::Factory StoryboardRegistry::navigationScene(std::string rootSceneId)
{
    return [rootSceneId](SceneCoder const& coder) -> std::shared_ptr<ViewController> {
        // Built through the shared registry from the same storyboard, so it is recorded too;
        // without a root no navigation controller is made.
        auto root = shared().instantiate(coder.storyboardName, rootSceneId);
        if (!root)
            return nullptr;
        auto navigation = base::allocate<NavigationController>();
        prepare(*navigation, coder, {});
        navigation->setViewControllers({ root }, /*animated=*/false);
        return navigation;
    };
}

} // namespace ui
